/*
 * Sends mouse events to the link areas of a laid-out label and checks what it reports, opens and
 * paints. A press and release on the same link calls the click handler, whose last argument
 * decides whether the label may go on to open the target; the fixture's opener records each
 * request in a list. Links are addressed by their index in the markup: 0 is the web address and 1
 * the file.
 */
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "controls/media/TJIXRichEdit.h"
#include "platform/UrlOpener.h"

namespace {

struct RichEditTest : ::testing::Test {
  RichEditTest() : opener([this](const QString& url) {
    opened << url;
    return true;
  }) {
    host.resize(420, 80);
    label = new TJIXRichEdit(&host);
    label->setGeometry(0, 0, 400, 60);
    label->SetText("Visit <l=https://example.org>our site<~l> or <l=file:///etc/passwd>this file<~l> today");
    label->OnLinkClick = [this](QObject*, const QString& link, const QString& text, bool& defaul) {
      clicks << link + "|" + text;
      // Passing false back keeps the label from opening the link, though the click itself has been
      // reported.
      defaul = openByDefault;
    };
    label->OnLinkEnter = [this](QObject*, const QString& link, const QString&) { hovers << "enter " + link; };
    label->OnLinkLeave = [this](QObject*, const QString& link, const QString&) { hovers << "leave " + link; };
  }

  QPoint AreaCentre(int link) {
    for (const MarkupLinkArea& area : label->Layout().Areas())
      if (area.Link == link) return area.Rect.ToQRect().center();
    // The function returns a value, so a fatal assertion would not compile here; the failure is
    // recorded and the null point returned.
    ADD_FAILURE() << "no area for link " << link;
    return {};
  }
  void Mouse(QEvent::Type type, QPoint p) {
    // The buttons argument is the state after the event, hence none held on release.
    QMouseEvent e(type, QPointF(p), label->mapToGlobal(QPointF(p)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton),
                  Qt::NoModifier);
    QApplication::sendEvent(label, &e);
  }
  void Click(QPoint press, QPoint release) {
    Mouse(QEvent::MouseButtonPress, press);
    Mouse(QEvent::MouseButtonRelease, release);
  }
  void Hover(QPoint p) {
    QMouseEvent e(QEvent::MouseMove, QPointF(p), label->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(label, &e);
  }
  // Pixels of the picture in a link's first area drawn in a colour.
  int PixelsOf(int link, QColor colour) {
    const QImage& picture = label->Picture();
    // The default rectangle is empty, so a link without an area counts 0 pixels.
    QRect area;
    for (const MarkupLinkArea& a : label->Layout().Areas())
      if (a.Link == link) area = a.Rect.ToQRect();
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, so both loops
    // include them.
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (QColor(picture.pixel(x, y)) == colour && qAlpha(picture.pixel(x, y)) == 255) ++count;
    return count;
  }

  ScopedUrlOpener opener;
  QStringList opened, clicks, hovers;
  bool openByDefault = true;
  // Declared after the lists, so it is destroyed first and takes its child label along while
  // everything the handlers write to still exists.
  QWidget host;
  TJIXRichEdit* label = nullptr;
};

}  // namespace

TEST_F(RichEditTest, ClickOpensOnlyWebAndMailTargetsTheHandlerLeavesAlone) {
  Click(AreaCentre(0), AreaCentre(0));
  EXPECT_EQ(clicks, QStringList{"https://example.org|our site"});
  EXPECT_EQ(opened, QStringList{"https://example.org"});

  Click(AreaCentre(1), AreaCentre(1));  // a file is never opened by the label itself
  EXPECT_EQ(clicks.size(), 2);
  EXPECT_EQ(opened.size(), 1);

  openByDefault = false;
  Click(AreaCentre(0), AreaCentre(0));
  EXPECT_EQ(opened.size(), 1);

  Click(AreaCentre(0), AreaCentre(1));  // pressed on one link, released on another
  Click(AreaCentre(0), QPoint(395, 55));
  // The third click is the one the handler declined to open; neither press that ended off its link
  // added another.
  EXPECT_EQ(clicks.size(), 3);
}

TEST_F(RichEditTest, HoverShowsTheActiveLookAndLeavingReportsIt) {
  const QColor blue(0, 0, 255), red(255, 0, 0);
  EXPECT_GT(PixelsOf(0, blue), 0);
  EXPECT_EQ(PixelsOf(0, red), 0);

  Hover(AreaCentre(0));
  EXPECT_EQ(label->HoveredLink(), 0);
  EXPECT_GT(PixelsOf(0, red), 0);
  EXPECT_EQ(PixelsOf(0, blue), 0);
  // Only the link under the pointer changes colour.
  EXPECT_GT(PixelsOf(1, blue), 0);

  // Going straight from one link to the other must report leaving the first before entering the
  // second, as the list below shows.
  Hover(AreaCentre(1));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(label, &leave);
  EXPECT_EQ(label->HoveredLink(), -1);
  EXPECT_EQ(hovers, (QStringList{"enter https://example.org", "leave https://example.org",
                                 "enter file:///etc/passwd", "leave file:///etc/passwd"}));
}

TEST_F(RichEditTest, WhiteTextShowsOnTheSeeThroughPicture) {
  label->SetText("<c=$FFFFFF>white words");
  const QImage& picture = label->Picture();
  int white = 0, clear = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb p = picture.pixel(x, y);
      if (p == qRgba(255, 255, 255, 255)) ++white;
      if (qAlpha(p) == 0) ++clear;
    }
  EXPECT_GT(white, 0);
  // Counting clear pixels as well proves that the white ones are text and not a filled background.
  EXPECT_GT(clear, picture.width() * picture.height() / 2);
}

TEST_F(RichEditTest, AutoSizeFitsTheTextOnOneLine) {
  label->SetText("one two three four five six seven eight nine ten eleven twelve");
  label->SetAutoSize(true);
  EXPECT_EQ(label->Layout().LineCount(), 1);
  EXPECT_GT(label->width(), 200);
  // The label started 60 high, so a height below 40 shows that it shrank to its single line.
  EXPECT_LT(label->height(), 40);
}
