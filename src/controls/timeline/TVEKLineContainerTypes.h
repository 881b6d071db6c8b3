/*
 * Defines the vocabulary the track canvas shares with its host: codes for the running mouse
 * operation and for what a point hits, small records, and the signatures of the callbacks for
 * dragging, resizing, expanding, drawing and input. A handler answers through reference
 * parameters: Accept allows or refuses a step, and startpos, endpos or the height of a running
 * resize can be changed in place. Parameters passed by value, such as an old group and index, only
 * inform. Calling an empty std::function throws, so a caller has to test each callback first.
 */
#pragma once

#include <functional>

#include "controls/timeline/TVEKLine3.h"
#include "controls/timeline/TVEKLineGroup3.h"
#include "platform/Geometry.h"
#include "platform/VirtualKeys.h"

// Both classes appear here only behind pointers, so their full definitions are not needed.
class QObject;
class QPainter;

// The mouse operation the track canvas is running.
enum TVEKTLMouseMode : int {
  mmNone = 0,
  mmRowPressed = 1,
  mmTrackPressed = 2,
  mmExpandButton = 3,
  mmSelectionPressed = 4,
  mmRowResize = 5,
  mmHeadResize = 6,
  mmRightPress = 7,
  mmRefused = 8,
  mmMoving = 9,
  mmRowDrag = 1000,
  mmSelectionDrag = 1001,
};

// What a canvas point hits on one row.
enum TVEKTLHitCode : int {
  htOutside = 0,
  htNone = 1,
  htHead = 2,
  htTrack = 3,
  // TVEKLineGroup3::HitTest returns 4, 5 and 6 as plain numbers, so the three group codes must
  // keep these values.
  htGroupGrip = 4,
  htGroupButton = 5,
  htGroupHeader = 6,
  htBottomEdge = 7,
  htHeadEdge = 8,
};

// The kind a finished drag moved (written for callers, read by nobody inside the canvas).
enum TVEKTLItemMoveType : int { imtGroup = 5, imtLine = 6, imtLineInGroup = 7 };

// The check a host makes before dropping an outside clip on the canvas.
struct TVEKDragDrop3 {
  int X = 0;
  int Y = 0;
  double Length = 0;
  // The line pointers start as null and the positions at -1, which keeps a field that was not
  // filled in apart from a real position 0.
  TVEKBaseLine3* AltLine = nullptr;
  double AltStart = -1;
  double AltEnd = -1;
  TVEKBaseLine3* Target = nullptr;
  double TargetStart = -1;
  double TargetEnd = -1;
  int Key = -1;
};

// What a kind of object lies under a point: 0 line, 1 group, 2 clip, 5 envelope curve, 6 envelope point.
struct TVEKObjectRecord {
  // Untyped and not owned: Kind decides which class the pointer may be cast to, so the two fields
  // must be set together. A default record already has Kind 0, the code of a line, so test Object
  // for null before trusting Kind.
  void* Object = nullptr;
  int Kind = 0;
};

// A key message passed to OnWMChar; a handler that sets Result keeps the canvas from handling the key.
struct TVEKTLKeyMessage {
  int CharCode = 0;
  TShiftState Shift = 0;
  int Result = 0;
};

using TVEKTLMoveSelDragEvent = std::function<void(QObject* Sender, TVEKSelection3* Selection, TVEKBaseLine3* NewLine,
                                                  double& startpos, double& endpos, bool& Accept)>;
using TVEKTLStartSelDragEvent =
    std::function<void(QObject* Sender, TVEKLine3* Line, TVEKSelection3* Selection, bool& Accept)>;
using TVEKTLEndSelDragEvent =
    std::function<void(QObject* Sender, TVEKLine3* Line, TVEKSelection3* Selection, TVEKLine3* OldLine)>;
using TVEKTLMoveLineDragEvent = std::function<void(QObject* Sender, TVEKLine3* Line, TVEKLineGroup3* Group,
                                                   int NewIndex, int IndexInGroup, int GlobalIndex, bool& Accept)>;
using TVEKTLStartLineDragEvent = std::function<void(QObject* Sender, TVEKLine3* Line, bool& Accept)>;
using TVEKTLEndLineDragEvent =
    std::function<void(QObject* Sender, TVEKLine3* Line, TVEKLineGroup3* OldGroup, int OldIndexInGroup)>;
using TVEKTLLineResizeingEvent = std::function<void(QObject* Sender, TVEKBaseLine3* Line, int& height)>;
using TVEKTLLineResizeEvent = std::function<void(QObject* Sender, TVEKBaseLine3* Line, int height)>;
using TVEKTLGroupExpandEvent = std::function<void(QObject* Sender, TVEKLineGroup3* Group, bool Expand)>;
using TVEKTLGroupExpandingEvent =
    std::function<void(QObject* Sender, TVEKLineGroup3* Group, bool Expand, bool& Accept)>;
using TVEKTLMoveGroupDragEvent =
    std::function<void(QObject* Sender, TVEKLineGroup3* Group, int NewIndex, int NewGlobalIndex, bool& Accept)>;
using TVEKTLStartGroupDragEvent = std::function<void(QObject* Sender, TVEKLineGroup3* Group, bool& Accept)>;
using TVEKTLEndGroupDragEvent =
    std::function<void(QObject* Sender, TVEKLineGroup3* Group, int OldIndex, int OldGlobalIndex)>;
using TVEKTLDragDropEvent = std::function<void(QObject* Sender, QObject* Source, int X, int Y)>;
using TVEKTLDragOverEvent =
    std::function<void(QObject* Sender, QObject* Source, int X, int Y, int State, bool& Accept)>;
using TVEKTLEndDragEvent = std::function<void(QObject* Sender, QObject* Target, int X, int Y)>;
using TVEKTLMouseEvent = std::function<void(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y,
                                            TVEKDrawItem3* Item)>;
using TVEKTLMouseMoveEvent =
    std::function<void(QObject* Sender, TShiftState Shift, int X, int Y, TVEKDrawItem3* Item)>;
using TVEKTLRectDrawEvent =
    std::function<void(QObject* Sender, QPainter* Canvas, const TRect& rc, bool& DefaultDraw)>;
using TVEKTLContextPopupEvent = std::function<void(QObject* Sender, TPoint MousePos)>;
using TVEKTLKeyMessageEvent = std::function<void(QObject* Sender, TVEKTLKeyMessage& Message)>;
using TVEKTLLayoutChangeEvent = std::function<void(QObject* Sender)>;
using TVEKTLHeadWidthEvent = std::function<void(QObject* Sender, int NewWidth)>;
