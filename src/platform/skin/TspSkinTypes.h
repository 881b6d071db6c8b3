#pragma once

// The small enumerations of the skin pack's widgets, with the class library's names and orders.

enum TAlignment : int { taLeftJustify, taRightJustify, taCenter };
enum TspSkinBorderStyle : int { bvFrame, bvRaised, bvLowered, bvNone };
enum TButtonLayout : int { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TScrollBarKind : int { sbHorizontal, sbVertical };
enum TBevelShape : int { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle : int { bsLowered, bsRaised };
enum TspRollKind : int { rkRollVertical, rkRollHorizontal };
enum TspComboBoxStyle : int { spcbEditStyle, spcbFixedStyle };
enum TResizeStyle : int { rsNone, rsLine, rsUpdate, rsPattern };
enum TViewStyle : int { vsIcon, vsSmallIcon, vsList, vsReport };
enum TspValueType : int { vtInteger, vtFloat };
enum TUDOrientation : int { udVertical, udHorizontal };
enum TWindowState : int { wsNormal, wsMinimized, wsMaximized };
enum TTabPosition : int { tpTop, tpBottom };

// Owner-draw state of an item: a set of flags.
enum TOwnerDrawStateFlag : unsigned { odSelected = 1u << 0, odFocused = 1u << 1, odDisabled = 1u << 2, odComboBoxEdit = 1u << 3 };
using TOwnerDrawState = unsigned;

// The caption buttons of a skinned form: a set of flags.
enum TBorderIconFlag : unsigned { biSystemMenu = 1u << 0, biMinimize = 1u << 1, biMaximize = 1u << 2 };
using TBorderIcons = unsigned;
