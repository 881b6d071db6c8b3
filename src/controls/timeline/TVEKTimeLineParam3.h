#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "platform/Color.h"
#include "platform/Geometry.h"

class QObject;
class QPainter;
class TspSkinControl;
class TVEKDrawItem3;
class TVEKBaseLine3;
class TVEKEnvelope3;
class TVEKSelection3;

// Question codes of the parameter hub (answered by the timeline control) and of its colour callback.
using TVEKTLIntParam3 = int;
using TVEKTLIntColorParam3 = int;

// How the canvas shows row heads.
enum TVEKTLLineHeadType : std::uint8_t { lhtNone = 0, lhtMouse = 1, lhtAuto = 2, lhtAll = 3 };

// The hover targets an item asks the host about before it changes the cursor.
enum TVEKTLTryChangeCursor : std::uint8_t {
  tcHeadWidth = 0,
  tcLineHeight = 1,
  tcGroupHeight = 2,
  tcSelectionStart = 3,
  tcSelectionEnd = 4,
  tcFadeIn = 5,
  tcFadeOut = 6,
  tcEnvelopeLine = 7,
  tcEnvelopePoint = 8,
  tcSelectionBody = 9,
};

// What a hover question is about: a row or clip, or, for the two envelope targets, the envelope under the mouse.
using TVEKTLCursorItem = std::variant<TVEKDrawItem3*, TVEKEnvelope3*>;

using TVEKTLParentParametr = std::function<double(TVEKTLIntParam3 code, double value)>;
using TVEKTLParentColor = std::function<TColor(TVEKTLIntColorParam3 code, int value)>;
using TVEKTLItemEvent = std::function<void(TVEKDrawItem3* Item)>;
using TVEKTLSelectItemEvent = std::function<void(QObject* Sender, TVEKDrawItem3* Item)>;
using TVEKTLDblClickEvent = std::function<void(QObject* Sender, TVEKDrawItem3* Item, int Value)>;
using TVEKTLBeginDrawEvent =
    std::function<void(QObject* Sender, TVEKDrawItem3* Item, QPainter* Canvas, const TRect& Rect, bool& DefaultDraw)>;
using TVEKTLEndDrawEvent = std::function<void(QObject* Sender, TVEKDrawItem3* Item, QPainter* Canvas, const TRect& Rect)>;
using TVEKTLCheckAlignEvent = std::function<bool(double& First, double& Second, int Key, short Kind, bool StartFirst,
                                                 TVEKSelection3* Selection)>;
using TVEKTLTryChangeCursorEvent =
    std::function<void(QObject* Sender, TVEKTLCursorItem Item, TVEKTLTryChangeCursor Kind, bool& Accept)>;

// The block of settings and host callbacks that a track canvas shares with every row, clip and envelope on it.
// The canvas creates and owns it; items hold a pointer. Numeric questions go to the hub: without a bound hub it
// answers every code with its argument, as the timeline does without a linked ruler.
struct TVEKTimeLineParam3 {
  TspSkinControl* Owner = nullptr;
  QObject* Sender = nullptr;
  std::vector<TVEKBaseLine3*> Items;
  TVEKTLParentParametr GetParentParametr;
  TVEKTLParentColor GetParentColor;
  TVEKTLItemEvent OnItemVisibleChange;
  TVEKTLCheckAlignEvent OnCheckAlign;
  TVEKTLSelectItemEvent OnSelectItem;
  TVEKTLDblClickEvent OnDblClick;
  TVEKTLBeginDrawEvent OnBeginDraw;
  TVEKTLEndDrawEvent OnEndDraw;
  double MoveStart = -1;
  double MoveEnd = -1;
  bool DrawMoveRectIfSelectChange = false;
  bool UseLBoundWhenMoveSelection = true;
  bool UseRBoundWhenMoveSelection = true;
  bool AlignToCursor = false;
  bool ViewChangeDone = true;
  int LineHeight = 60;
  int GroupHeight = 20;
  int HeadWidth = 81;
  int GroupButtonWidth = 20;
  int LeftParagraph = 5;
  bool EnvelopeBorderInPixel = false;
  int TopEnvelopeBorder = 100;
  int BottomEnvelopeBorder = 0;
  TVEKTLLineHeadType HeadStyle = lhtNone;

  bool HubBound() const { return bool(GetParentParametr); }
  double Hub(TVEKTLIntParam3 code, double value) const {
    return GetParentParametr ? GetParentParametr(code, value) : value;
  }
};
