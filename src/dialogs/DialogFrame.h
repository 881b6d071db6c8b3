#pragma once

class QDialog;
class TJIXFormShadow;
class TspDynamicSkinForm;
class TspSkinData;

// The frame the message and About boxes share: skinned, fixed in size, without caption buttons, with an opaque
// shadow, in the 11-pixel Tahoma their layouts were measured in.
struct DialogFrame {
  TspDynamicSkinForm* SkinForm;
  TJIXFormShadow* Shadow;

  static DialogFrame Build(QDialog* dialog, TspSkinData* skin);
};
