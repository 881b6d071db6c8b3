#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>

#include "platform/Events.h"

class QPainter;

// An image list of PNG pictures with their alpha: each item keeps its PNG data as given (so it can be handed on
// unchanged) and the decoded picture. Controls that show the list's pictures listen to Changed (the class
// library's change link) or OnChange.
class TspPNGImageList : public QObject {
  Q_OBJECT
 public:
  explicit TspPNGImageList(QObject* owner = nullptr);

  // The size of the list's pictures; items of another size are drawn scaled to it.
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  void SetSize(int width, int height);

  int Count() const { return int(m_items.size()); }
  // Adds PNG data (any picture Qt reads is accepted and kept as given); -1 when it cannot be decoded.
  int AddPng(const QByteArray& data);
  // Adds a picture; its PNG data is encoded when first asked for.
  int Add(const QImage& image);
  bool Delete(int index);
  void Clear();

  QImage Image(int index) const;
  QByteArray PngData(int index) const;
  // Draws an item at (x, y) at the list's size; a disabled item is drawn grey and faint. Nothing for a bad index.
  void Draw(QPainter& painter, int x, int y, int index, bool enabled = true) const;
  // A picture as a disabled control shows it: grey and faint, its transparency kept.
  static QImage DisabledLook(const QImage& image);

  TNotifyEvent OnChange;

 signals:
  void Changed();

 private:
  struct Item {
    mutable QByteArray png;  // as given, or encoded from the picture when first asked for
    QImage image;
  };
  void NotifyChange();

  QList<Item> m_items;
  int m_width = 16, m_height = 16;
};
