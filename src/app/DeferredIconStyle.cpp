/*
 * Hands out icons whose engine remembers only the style, the icon's number and the widget. The
 * first call that needs pictures, sizes or a name goes through Made, which asks the base style for
 * the real icon and keeps it for later calls. A request with a style option goes straight to the
 * base class.
 */
#include "app/DeferredIconStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

#include <optional>

namespace {

// Stands for one standard icon of a style until something needs its pictures.
class DeferredStandardIcon : public QIconEngine {
 public:
  // QPointer needs non-const pointers, hence the casts; both pointers turn null when their object
  // is destroyed before the icon is first used.
  DeferredStandardIcon(const QStyle* style, QStyle::StandardPixmap standard, const QWidget* widget)
      : m_style(const_cast<QStyle*>(style)), m_standard(standard), m_widget(const_cast<QWidget*>(widget)),
        m_hadWidget(widget != nullptr) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Made().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Made().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Made().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Made().pixmap(size, scale, mode, state);
  }
  void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
    Made().addPixmap(pixmap, mode, state);
  }
  void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    Made().addFile(fileName, size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Made().availableSizes(mode, state);
  }
  QString iconName() override { return Made().name(); }
  // Only the real icon can tell whether it is null, so even this question makes it.
  bool isNull() override { return Made().isNull(); }
  QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
  // The copy takes along an icon already made; a copy taken earlier makes its own on first use.
  QIconEngine* clone() const override { return new DeferredStandardIcon(*this); }

 private:
  QIcon& Made() {
    if (!m_icon) {
      // A widget that asked and is gone since is asked for no more: its icon is the style's plain one.
      const QWidget* widget = m_hadWidget ? m_widget.data() : nullptr;
      // If the style is gone, an empty icon is stored, and the style is not asked again.
      m_icon = m_style ? m_style->standardIcon(m_standard, nullptr, widget) : QIcon();
    }
    return *m_icon;
  }

  QPointer<QStyle> m_style;
  QStyle::StandardPixmap m_standard;
  QPointer<QWidget> m_widget;
  bool m_hadWidget;
  std::optional<QIcon> m_icon;
};

}  // namespace

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                      const QWidget* widget) const {
  if (option) return QProxyStyle::standardIcon(standardIcon, option, widget);
  // The engine gets the base style, not this one: asking this one again would only return another
  // deferred icon and never reach a picture. The QIcon owns the engine.
  return QIcon(new DeferredStandardIcon(baseStyle(), standardIcon, widget));
}
