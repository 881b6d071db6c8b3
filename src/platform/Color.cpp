/*
 * Resolves TColor values to plain colours and converts them to and from QColor. ToQColor goes
 * through ColorToRGB first, so special and system colours work there too; FromQColor drops the
 * alpha.
 */
#include "platform/Color.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// The palette is fetched on each call, so a changed palette takes effect with the next conversion.
// Numbers without a case, such as 25, get the window colour.
QColor SystemQColor(int index) {
  const QPalette palette = QGuiApplication::palette();
  switch (index) {
    case 0: case 15: case 22: return palette.color(QPalette::Button);
    case 1: case 12: return palette.color(QPalette::Window);
    case 2: case 13: case 26: return palette.color(QPalette::Highlight);
    case 3: case 10: case 11: case 17: return palette.color(QPalette::Disabled, QPalette::WindowText);
    case 4: case 5: return palette.color(QPalette::Base);
    case 6: case 21: return palette.color(QPalette::Shadow);
    case 7: case 8: case 19: return palette.color(QPalette::Text);
    case 9: case 14: return palette.color(QPalette::HighlightedText);
    case 16: return palette.color(QPalette::Dark);
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    default: return palette.color(QPalette::Window);
  }
}

}  // namespace

TColor ColorToRGB(TColor color) {
  // Must be tested before the mask at the end, which would turn clNone, 0x1FFFFFFF, into white.
  if (color == clNone) return clBlack;
  if (color == clDefault) return FromQColor(SystemQColor(5));
  // A top byte of 0xFF marks a system colour: 0xFF00000F is number 15, the button colour.
  if ((std::uint32_t(color) & 0xFF000000u) == 0xFF000000u) return FromQColor(SystemQColor(color & 0xFF));
  return color & 0x00FFFFFF;
}

QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor FromQColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }
