/*
 * Declares the skin pack's entry types as plain holders of values, with fields for the keys that
 * DescribeOwnFields lists. Constructors run base first, and each sets its own level's fields
 * through InitialiseOwnFields. Loading and saving later go through the inherited virtual
 * DescribeFields, which walks the same levels in the same order. Groups of fields shared by
 * unrelated types are mixed in as further bases and take part only where a type calls their
 * Describe. The types at the end add no fields and instead turn on the keeping of unmodelled keys.
 */
#pragma once

// The skin pack's own entry types besides the bases (their keys are listed in README.md beside this file). They
// are small tables of keys, grouped here. The hierarchy stays flat on purpose: the control-list writer names an
// object by the first type whose class it is, testing "panel" before "expanel", "edit" before "spinedit", and so
// on, so a type may only derive from another type that the writer tests after it (memo from edit, check-list box
// from list box, menu button from button).

#include "platform/skin/TspDataSkinCustomControl.h"
#include "platform/skin/TspDataSkinEditControl.h"
#include "platform/skin/TspSkinPackFontFields.h"

// The item look that list boxes and combo boxes share: an item in three states, its stretch corners and the
// place of its text.
struct TspSkinItemFields {
  // The normal, active and focused looks of an item share the corner points and text rectangle
  // below.
  TRect ItemRect, ActiveItemRect, FocusItemRect;
  // Two points describe the item's corners, where the entry's own frame uses four.
  TPoint ItemLTPoint, ItemRBPoint;
  TRect ItemTextRect;

  // Not virtual and not reached by DescribeFields: a class that mixes this in must call it from
  // its DescribeOwnFields, or the item keys are neither loaded nor saved.
  void Describe(SkinFieldVisitor& v);
};

// A track with a movable thumb and a progress part; the inherited SkinRect is the slider's normal
// frame.
class TspDataSkinSlider : public TspSkinDataFields<TspDataSkinSlider, TspDataSkinCustomControl>,
                          public TspSkinPackFontFields {
 public:
  // The name goes to the entry base alone. All the bases, the font fields included, are built
  // before the body runs, so InitialiseOwnFields can set them too.
  explicit TspDataSkinSlider(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  // Must be public, because the TspSkinDataFields base calls it through a cast to this class and
  // is not a friend.
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect DisabledSkinRect, TrackArea;
  TRect ThumbRect, ActiveThumbRect, DownThumbRect, DisabledThumbRect;
  bool ThumbTransparent = false;
  TColor ThumbTransparentColor = clBlack;
  TRect ProgressRect;
  TPoint ProgressLTPoint, ProgressRBPoint;
  bool Vertical = false;
  TColor DisabledFontColor = clBlack;
};

// Bevel lines given either as two plain colours or as divider pictures, with separate rectangles
// for horizontal and vertical use.
class TspDataSkinBevel : public TspSkinDataFields<TspDataSkinBevel, TspDataSkinCustomControl> {
 public:
  explicit TspDataSkinBevel(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TColor LightColor = clWhite, DarkColor = clGray;
  TRect DividerRect, VertDividerRect;
};

// A panel with a caption that can be rolled up. The roll and restore buttons are separate
// pictures, each with a normal and an active rectangle.
class TspDataSkinExPanelControl : public TspSkinDataFields<TspDataSkinExPanelControl, TspDataSkinCustomControl>,
                                  public TspSkinPackFontFields {
 public:
  explicit TspDataSkinExPanelControl(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect CaptionRect;
  TPoint CaptionLTPoint, CaptionRBPoint;
  TRect RolledSkinRect;
  TRect RollButtonRect, ActiveRollButtonRect, RestoreButtonRect, ActiveRestoreButtonRect;
  bool ButtonsTransparent = false;
  TColor ButtonsTransparentColor = clBlack;
  // Stays 0 when the skin gives no height; it is a key of its own and is not worked out from
  // CaptionRect here.
  int CaptionHeight = 0;
  TColor DisabledFontColor = clBlack;
};

// A push button. Its normal look is the inherited SkinRect, and four more rectangles with matching
// font colours cover the active, down, disabled and focused states.
class TspDataSkinButtonControl : public TspSkinDataFields<TspDataSkinButtonControl, TspDataSkinCustomControl>,
                                 public TspSkinPackFontFields {
 public:
  explicit TspDataSkinButtonControl(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect ActiveSkinRect, DownSkinRect, DisabledSkinRect, FocusedSkinRect;
  TColor ActiveFontColor = clBlack, DownFontColor = clBlack, DisabledFontColor = clBlack,
         FocusedFontColor = clBlack;
};

// A button with a drop-down arrow part.
class TspDataSkinMenuButtonControl
    : public TspSkinDataFields<TspDataSkinMenuButtonControl, TspDataSkinButtonControl> {
 public:
  explicit TspDataSkinMenuButtonControl(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  // Hides the button's function instead of overriding it. Without this declaration the cast in
  // TspSkinDataFields would find the button's list, and its keys would be described twice; if the
  // function were virtual, the button level would run this list instead of its own.
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect TrackButtonRect, ActiveTrackButtonRect, DownTrackButtonRect;
};

// One type for both check boxes and radio buttons: a frame with text and an image for the check
// state.
class TspDataSkinCheckRadioControl
    : public TspSkinDataFields<TspDataSkinCheckRadioControl, TspDataSkinCustomControl>,
      public TspSkinPackFontFields {
 public:
  explicit TspDataSkinCheckRadioControl(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect ActiveSkinRect;
  TColor ActiveFontColor = clBlack, DisabledFontColor = clBlack;
  // The frame has only an active variant, but the images also have disabled ones, so a disabled
  // control differs by its image and font colour.
  TRect CheckImageRect, UnCheckImageRect, ActiveCheckImageRect, ActiveUnCheckImageRect;
  TRect DisabledCheckImageRect, DisabledUnCheckImageRect;
  bool ImagesTransparent = false;
  TColor ImagesTransparentColor = clBlack;
};

// A progress display: ProgressArea is the place within the frame, and ProgressRect the picture of
// the filled part with its own two corner points.
class TspDataSkinGaugeControl : public TspSkinDataFields<TspDataSkinGaugeControl, TspDataSkinCustomControl>,
                                public TspSkinPackFontFields {
 public:
  explicit TspDataSkinGaugeControl(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect ProgressArea, ProgressRect;
  TPoint ProgressLTPoint, ProgressRBPoint;
  // Both offsets are 0 unless the skin sets them, and they are stored as read, with no range check
  // in this class.
  int BeginOffset = 0, EndOffset = 0;
  bool Vertical = false;
};

// A splitter bar drawn as a nine-slice frame with one gripper picture; it has no text, so it does
// not mix in the font fields.
class TspDataSkinSplitterControl : public TspSkinDataFields<TspDataSkinSplitterControl, TspDataSkinCustomControl> {
 public:
  explicit TspDataSkinSplitterControl(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect GripperRect;
  bool GripperTransparent = false;
  TColor GripperTransparentColor = clBlack;
};

// A label with a nine-slice frame of its own, unlike the standard label below, which has no slice
// fields.
class TspDataSkinLabelControl : public TspSkinDataFields<TspDataSkinLabelControl, TspDataSkinCustomControl>,
                                public TspSkinPackFontFields {
 public:
  explicit TspDataSkinLabelControl(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TColor DisabledFontColor = clBlack;
};

// A plain text label that takes only its font and colours from the skin.
class TspDataSkinStdLabelControl : public TspSkinDataFields<TspDataSkinStdLabelControl, TspDataSkinControl>,
                                   public TspSkinPackFontFields {
 public:
  explicit TspDataSkinStdLabelControl(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TColor ActiveFontColor = clBlack, DisabledFontColor = clBlack;
};

// A pair of buttons in one frame. The tab and spin-edit types each hold an UpDownSkin text instead
// of such button fields.
class TspDataSkinUpDownControl : public TspSkinDataFields<TspDataSkinUpDownControl, TspDataSkinCustomControl> {
 public:
  explicit TspDataSkinUpDownControl(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect UpButtonRect, ActiveUpButtonRect, PressedUpButtonRect, DisabledUpButtonRect;
  TRect DownButtonRect, ActiveDownButtonRect, PressedDownButtonRect, DisabledDownButtonRect;
  // One switch and one colour serve both buttons in all their states.
  bool ButtonsTransparent = false;
  TColor ButtonsTransparentColor = clBlack;
};

// The tabs of a tab control over an inherited frame. The four tab looks share one pair of corner
// points, so their pictures need matching borders.
class TspDataSkinTabControl : public TspSkinDataFields<TspDataSkinTabControl, TspDataSkinCustomControl>,
                              public TspSkinPackFontFields {
 public:
  explicit TspDataSkinTabControl(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect TabRect, ActiveTabRect, FocusTabRect, MouseInTabRect;
  TPoint TabLTPoint, TabRBPoint;
  TColor ActiveFontColor = clBlack, FocusFontColor = clBlack, MouseInFontColor = clBlack;
  // Has no initialiser here; the constructor gives it its default "tabupdown" through
  // DescribeOwnFields.
  QString UpDownSkin;
};

// A multi-line edit: an edit with background colours of its own.
class TspDataSkinMemoControl : public TspSkinDataFields<TspDataSkinMemoControl, TspDataSkinEditControl> {
 public:
  explicit TspDataSkinMemoControl(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  // All three start white, so a skin that sets only BGColor leaves the active and disabled
  // backgrounds white.
  TColor BGColor = clWhite, ActiveBGColor = clWhite, DisabledBGColor = clWhite;
};

// Combines three parts: the nine-slice frame from the entry base, the item look and the text font,
// the last two as mixed-in groups.
class TspDataSkinListBox : public TspSkinDataFields<TspDataSkinListBox, TspDataSkinCustomControl>,
                           public TspSkinItemFields,
                           public TspSkinPackFontFields {
 public:
  explicit TspDataSkinListBox(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TColor ActiveFontColor = clBlack, FocusFontColor = clBlack, BGColor = clWhite;
  // Plain texts set to "vscrollbar" and "hscrollbar" by the constructor; nothing in this class
  // checks that they name an existing entry.
  QString VScrollBarSkin, HScrollBarSkin;
};

// Adds check images to the list box. The single pair serves items in every state, whereas the
// check and radio type has a pair for each look.
class TspDataSkinCheckListBox : public TspSkinDataFields<TspDataSkinCheckListBox, TspDataSkinListBox> {
 public:
  explicit TspDataSkinCheckListBox(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect CheckImageRect, UnCheckImageRect;
};

// A closed field with a drop-down button, plus the item look. The drop-down list is named by
// ListBoxSkin and defaults to "listboxcombo", not to the list box's own fields.
class TspDataSkinComboBox : public TspSkinDataFields<TspDataSkinComboBox, TspDataSkinCustomControl>,
                            public TspSkinItemFields,
                            public TspSkinPackFontFields {
 public:
  explicit TspDataSkinComboBox(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect ActiveSkinRect;
  TColor ActiveFontColor = clBlack, FocusFontColor = clBlack, DisabledFontColor = clBlack;
  TRect ButtonRect, ActiveButtonRect, DownButtonRect, UnEnabledButtonRect;
  QString ListBoxSkin;
};

// A scroll bar of a track, two end buttons and a thumb. There is no direction field; list boxes
// name separate entries for the vertical and horizontal bars.
class TspDataSkinScrollBarControl
    : public TspSkinDataFields<TspDataSkinScrollBarControl, TspDataSkinCustomControl> {
 public:
  explicit TspDataSkinScrollBarControl(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect TrackArea;
  TRect UpButtonRect, ActiveUpButtonRect, PressedUpButtonRect;
  TRect DownButtonRect, ActiveDownButtonRect, PressedDownButtonRect;
  TRect ThumbRect, ActiveThumbRect, PressedThumbRect;
  // Two separate offsets for the thumb, so its two ends can differ.
  int ThumbOffset1 = 0, ThumbOffset2 = 0;
  bool ThumbTransparent = false;
  TColor ThumbTransparentColor = clBlack;
};

// An edit frame whose buttons are not described here: UpDownSkin holds a text that starts as
// "vupdown".
class TspDataSkinSpinEditControl
    : public TspSkinDataFields<TspDataSkinSpinEditControl, TspDataSkinCustomControl>,
      public TspSkinPackFontFields {
 public:
  explicit TspDataSkinSpinEditControl(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect ActiveSkinRect;
  TColor ActiveFontColor = clBlack, DisabledFontColor = clBlack;
  QString UpDownSkin;
};

// Takes colours and a font but no frame, since it is built on the plain entry; the inherited
// SkinRect key is still read and written.
class TspDataSkinListView : public TspSkinDataFields<TspDataSkinListView, TspDataSkinControl>,
                            public TspSkinPackFontFields {
 public:
  explicit TspDataSkinListView(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TColor BGColor = clWhite, SelectedColor = clNavy, SelectedFontColor = clWhite;
  QString HeaderSkin;
};

// A framed text area. Unlike the memo it does not derive from the edit, so it has no button fields
// and no colours per state.
class TspDataSkinRichEdit : public TspSkinDataFields<TspDataSkinRichEdit, TspDataSkinCustomControl>,
                            public TspSkinPackFontFields {
 public:
  explicit TspDataSkinRichEdit(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TColor BGColor = clWhite, LinkColor = clBlue;
};

// Entry types the program does not draw. They model the nine-slice keys and keep every other key as it stands.
class TspDataSkinKeptKeysControl : public TspDataSkinCustomControl {
 public:
  using TspDataSkinCustomControl::TspDataSkinCustomControl;
  // Makes loading collect the keys that were not asked for and saving write them after the
  // modelled ones. A section with "skinrect" and an unmodelled key "frames" fills SkinRect from
  // the first and puts the second in UnknownKeys.
  bool KeepsUnknownKeys() const override { return true; }
};

// Adds no fields, so the inherited constructor is enough and InitialiseOwnFields is not called
// again. The type exists to give the entry a class of its own, by which the control-list writer
// can tell it from the others.
class TspDataSkinBitLabelControl : public TspDataSkinKeptKeysControl {
 public:
  using TspDataSkinKeptKeysControl::TspDataSkinKeptKeysControl;
};
class TspDataSkinFrameRegulator : public TspDataSkinKeptKeysControl {
 public:
  using TspDataSkinKeptKeysControl::TspDataSkinKeptKeysControl;
};
class TspDataSkinFrameGauge : public TspDataSkinKeptKeysControl {
 public:
  using TspDataSkinKeptKeysControl::TspDataSkinKeptKeysControl;
};
class TspDataSkinAnimateControl : public TspDataSkinKeptKeysControl {
 public:
  using TspDataSkinKeptKeysControl::TspDataSkinKeptKeysControl;
};
// Corner points and stretch switches are still parsed for this type, so they are written back from
// the fields and not from the original text.
class TspDataSkinSwitchControl : public TspDataSkinKeptKeysControl {
 public:
  using TspDataSkinKeptKeysControl::TspDataSkinKeptKeysControl;
};
class TspDataSkinGridControl : public TspDataSkinKeptKeysControl {
 public:
  using TspDataSkinKeptKeysControl::TspDataSkinKeptKeysControl;
};
class TspDataSkinMainMenuBar : public TspDataSkinKeptKeysControl {
 public:
  using TspDataSkinKeptKeysControl::TspDataSkinKeptKeysControl;
};
class TspDataSkinControlBar : public TspDataSkinKeptKeysControl {
 public:
  using TspDataSkinKeptKeysControl::TspDataSkinKeptKeysControl;
};
// If a type of this group gains modelled keys, they leave UnknownKeys by themselves, because the
// reader has then been asked for them, and a save does not write them twice.
class TspDataSkinScrollBoxControl : public TspDataSkinKeptKeysControl {
 public:
  using TspDataSkinKeptKeysControl::TspDataSkinKeptKeysControl;
};
