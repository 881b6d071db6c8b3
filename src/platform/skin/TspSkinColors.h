#pragma once

#include <QColor>
#include <QPalette>

class TspSkinData;

// The colours of the default look: the skin's colour table where it names them ("cBtnFace", "cBtnText",
// "cWindow", ...), so a control without an entry of its own still matches the skin around it, else the widget's
// palette.
struct TspSkinColors {
  QColor Face, Text, Window, WindowText, Shadow, Light, Highlight, HighlightText, GrayText, InfoBack, InfoText;

  static TspSkinColors Of(const TspSkinData* skin, const QPalette& palette);
};
