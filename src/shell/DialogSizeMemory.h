#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QDialog;

// The size a file or folder dialog had when it was last closed, kept between uses and between runs in the program's
// settings, one key per dialog; a file dialog's view (details or list) and the width of its name column come back
// too. A dialog never closed before opens at a share of the screen's free area, large enough for long file names.
// A remembered size larger than the screen the dialog opens on is cut to that screen.
class DialogSizeMemory {
 public:
  // The share of the screen's free area a dialog takes the first time.
  struct Share {
    double width = 0.6;
    double height = 0.6;
  };

  static const QString kSettingsKey;

  explicit DialogSizeMemory(const QString& dialogName);
  DialogSizeMemory(const QString& dialogName, Share firstShare);

  // Before the dialog is shown.
  void Restore(QDialog& dialog) const;
  // When the dialog has closed, whatever its answer.
  void Remember(const QDialog& dialog) const;
  // Restores, runs the dialog and remembers: the dialog's answer.
  int Exec(QDialog& dialog) const;

  // The first size on a screen whose free area is `available`: the share of it, at least a size that shows a
  // column of long names where the screen has room for it.
  static QSize FirstSize(const QRect& available, Share share);

 private:
  QString m_key;
  Share m_share;
};
