#pragma once

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/skin/IniText.h"
#include "platform/skin/TspSkinData.h"

// A small skin for the widget tests: one 64 x 64 picture of 8 x 8 cells, each filled with its own colour, so a
// widget drawn from a cell shows that cell's colour and a test can tell which picture part was used. Entries
// are given as ini text; NineSlice(n) writes the keys that cut cell n with one-pixel corners.
class FixtureSkin {
 public:
  static constexpr int kCell = 8;

  static QColor Cell(int index) { return QColor(index * 4, 255 - index * 4, (index % 8) * 32); }
  static TRect CellRect(int index) {
    return TRect::FromBounds((index % 8) * kCell, (index / 8) * kCell, kCell, kCell);
  }
  static QString Rect(const TRect& r) { return IniText::FormatRect(r); }
  static QString CellKey(const char* key, int index) { return QLatin1String(key) + QLatin1Char('=') + Rect(CellRect(index)) + QLatin1Char('\n'); }
  static QString NineSlice(int index) {
    return CellKey("skinrect", index) +
           QStringLiteral("lefttoppoint=1,1\nrighttoppoint=7,1\nleftbottompoint=1,7\nrightbottompoint=7,7\n"
                          "clientrect=1,1,7,7\nleftstretch=1\ntopstretch=1\nrightstretch=1\nbottomstretch=1\n"
                          "stretcheffect=1\n");
  }

  // entries: "name:type" list; sections: the ini text of their sections (and any global section).
  FixtureSkin(const QStringList& entries, const QString& sections, const QString& colors = {}) {
    QImage picture(64, 64, QImage::Format_ARGB32);
    for (int i = 0; i < 64; ++i) {
      const TRect r = CellRect(i);
      for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) picture.setPixelColor(x, y, Cell(i));
    }
    EXPECT_TRUE(picture.save(m_dir.filePath(QStringLiteral("cells.png"))));
    QString ini = QStringLiteral("[PICTURES]\ncount=1\n0=cells.png\n[COLORS]\n") + colors +
                  QStringLiteral("[SKINCONTROLS]\ncount=%1\n").arg(entries.size());
    for (int i = 0; i < entries.size(); ++i) ini += QStringLiteral("%1=%2\n").arg(i).arg(entries[i]);
    ini += sections;
    IniText text;
    text.SetText(ini);
    EXPECT_TRUE(text.SaveToFile(IniFile()));
    EXPECT_TRUE(Skin.LoadFromFile(IniFile()));
  }

  QString IniFile() const { return m_dir.filePath(QStringLiteral("skin.ini")); }

  TspSkinData Skin;

 private:
  QTemporaryDir m_dir;
};

// The widget as it would appear on screen, at its current size.
inline QImage Shot(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }
inline QColor Pixel(QWidget& widget, int x, int y) { return Shot(widget).pixelColor(x, y); }
inline QColor Centre(QWidget& widget) { return Pixel(widget, widget.width() / 2, widget.height() / 2); }
