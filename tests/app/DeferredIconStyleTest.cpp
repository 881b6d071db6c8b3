#include "app/DeferredIconStyle.h"

#include <gtest/gtest.h>

#include <QCommonStyle>
#include <QPixmap>
#include <QStyleOption>
#include <QWidget>

#include <memory>

namespace {

// A base style that counts how often its icons are made: a red square, or nothing for SP_TitleBarMenuButton.
class CountingStyle : public QCommonStyle {
 public:
  QIcon standardIcon(StandardPixmap standard, const QStyleOption*, const QWidget* widget) const override {
    ++made;
    lastWidget = widget;
    if (standard == SP_TitleBarMenuButton) return QIcon();
    QPixmap square(16, 16);
    square.fill(Qt::red);
    return QIcon(square);
  }
  mutable int made = 0;
  mutable const QWidget* lastWidget = nullptr;
};

struct Styles {
  Styles() : base(new CountingStyle), style(base) {}
  CountingStyle* base;  // owned by the proxy
  DeferredIconStyle style;
};

}  // namespace

// The icon is made once, on the first use of its pictures, and shows what the base style makes.
TEST(DeferredIconStyleTest, MakesTheIconOnceOnFirstUseWithTheBaseStylesPictures) {
  Styles styles;
  const QIcon icon = styles.style.standardIcon(QStyle::SP_DirIcon);
  EXPECT_EQ(styles.base->made, 0);

  const QImage picture = icon.pixmap(16, 16).toImage();
  EXPECT_EQ(styles.base->made, 1);
  EXPECT_EQ(picture.pixelColor(8, 8), QColor(Qt::red));
  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(icon.actualSize(QSize(32, 32)), QSize(16, 16));
  EXPECT_EQ(styles.base->made, 1);
}

// A null icon of the base style stays null; an icon asked for with a style option is made at once.
TEST(DeferredIconStyleTest, KeepsNullIconsNullAndMakesIconsWithAnOptionAtOnce) {
  Styles styles;
  EXPECT_TRUE(styles.style.standardIcon(QStyle::SP_TitleBarMenuButton).isNull());

  const int before = styles.base->made;
  QStyleOption option;
  EXPECT_FALSE(styles.style.standardIcon(QStyle::SP_DirIcon, &option).isNull());
  EXPECT_EQ(styles.base->made, before + 1);
}

// The widget that asked is passed on while it lives; once it is gone the icon is still made, without it.
TEST(DeferredIconStyleTest, PassesTheAskingWidgetOnlyWhileItLives) {
  Styles styles;
  auto widget = std::make_unique<QWidget>();
  const QIcon living = styles.style.standardIcon(QStyle::SP_DirIcon, nullptr, widget.get());
  const QIcon orphan = styles.style.standardIcon(QStyle::SP_FileIcon, nullptr, widget.get());
  living.pixmap(16, 16);
  EXPECT_EQ(styles.base->lastWidget, widget.get());

  widget.reset();
  EXPECT_FALSE(orphan.pixmap(16, 16).isNull());
  EXPECT_EQ(styles.base->lastWidget, nullptr);
}
