#include "controls/files/TJIXListViewer.h"
#include "controls/files/TJIXTBItem.h"
#include "controls/files/TJIXThumbnailBrowser.h"
#include "controls/skindata/ControlSkinDataTypes.h"
#include "platform/skin/SkinFont.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinData.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QColor kNormal(200, 0, 0), kHot(0, 200, 0), kSelected(0, 0, 200);
const QColor kNormalText(200, 200, 0), kHotText(0, 200, 200), kSelectedText(200, 0, 200);
const QColor kSurround(128, 128, 128), kMark(255, 128, 0);

// A skin whose cell frames are flat colours, one per state, 20 x 20 each: picture frames in the row at y 20,
// caption frames in the row at y 40, the browser's surround (2-pixel margins) at the top right, an orange
// insertion mark 6 wide beside it. Left-caption
// frames keep a picture margin of 4 left, 3 top, 4 right and 3 bottom, caption frames 2 left and right, 3 top
// and bottom; top-caption picture frames 4, 3, 4 and 5, their caption frames 2, 2, 2 and 4.
class CellSkinFolder {
 public:
  CellSkinFolder() {
    QImage picture(80, 60, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.fillRect(60, 0, 16, 16, kSurround);
    p.fillRect(60, 20, 6, 20, kMark);
    const QColor frames[] = {kNormal, kHot, kSelected}, texts[] = {kNormalText, kHotText, kSelectedText};
    for (int state = 0; state < 3; ++state) {
      p.fillRect(state * 20, 20, 20, 20, frames[state]);
      p.fillRect(state * 20, 40, 20, 20, texts[state]);
    }
    p.end();
    picture.save(m_dir.filePath("cells.png"));
    QString ini = R"([PICTURES]
count=1
0=cells.png
[SKINCONTROLS]
count=1
0=JIXThumbnailItems:thumbnailbrowser
[JIXThumbnailItems]
pictureindex=0
skinrect=60,0,76,16
lefttoppoint=2,2
righttoppoint=14,2
leftbottompoint=2,14
rightbottompoint=14,14
clientrect=2,2,14,14
PLFontColor=16777215
PLFontHeight=12
PLFontHeight1=12
FirstTextInterval=4
ToInsertItemRect=60,20,66,40
TIILTPoint=0,2
TIIRBPoint=6,18
LeftButtonSkinDataName=leftbig
RightButtonSkinDataName=rightbig
)";
    const char* itemKeys[3][3] = {{"PLItemRect", "PLLTIPoint", "PLRBIPoint"},
                                  {"PLActiveItemRect", "PLLTSAPoint", "PLRBSAPoint"},
                                  {"PLSelectItemRect", "PLLTSIPoint", "PLRBSIPoint"}};
    const char* textKeys[3][3] = {{"PLTextRect", "PLLTTPoint", "PLRBTPoint"},
                                  {"PLActiveTextRect", "PLLTATPoint", "PLRBATPoint"},
                                  {"PLSelectTextRect", "PLLTSTPoint", "PLRBSTPoint"}};
    for (int state = 0; state < 3; ++state) {
      const int x = state * 20;
      ini += QString("%1=%2,20,%3,40\n%4=4,3\n%5=16,17\n")
                 .arg(itemKeys[state][0]).arg(x).arg(x + 20).arg(itemKeys[state][1], itemKeys[state][2]);
      ini += QString("%1=%2,40,%3,60\n%4=2,3\n%5=18,17\n")
                 .arg(textKeys[state][0]).arg(x).arg(x + 20).arg(textKeys[state][1], textKeys[state][2]);
      QString top = QString(itemKeys[state][0]).replace("PL", "PT") + QString("=%1,20,%2,40\n").arg(x).arg(x + 20);
      top += QString(textKeys[state][0]).replace("PL", "PT") + QString("=%1,40,%2,60\n").arg(x).arg(x + 20);
      ini += top;
    }
    ini += "PTLTIPoint=4,3\nPTRBIPoint=16,15\nPTLTTPoint=2,2\nPTRBTPoint=18,16\n";
    QFile file(m_dir.filePath("skin.ini"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ini.toUtf8());
  }
  QString Ini() const { return m_dir.filePath("skin.ini"); }

 private:
  QTemporaryDir m_dir;
};

class ThumbnailCellSkin : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterControlSkinDataTypes();
    ASSERT_TRUE(skin.LoadFromFile(folder.Ini()));
    for (const char* name : {"alpha", "beta"}) QDir(dir.path()).mkdir(name);
    browser.resize(400, 300);
    browser.show();
    browser.SetDirectory(dir.path());  // "..", alpha, beta
    browser.SetSkinData(&skin);
  }
  // The top-left corner of a cell in the strip's picture: the skin's 2-pixel margin and the 10-pixel intervals.
  QPoint CellOrigin(int index) const {
    const QSize cell = browser.CellSize();
    return QPoint(2 + 10 + index * (cell.width() + 10), 2 + 10);
  }

  CellSkinFolder folder;
  TspSkinData skin;
  QTemporaryDir dir;
  TJIXThumbnailBrowser browser;
};

TEST_F(ThumbnailCellSkin, CellsGrowByTheFixedPartsOfTheirFrames) {
  const int text = QFontMetrics(browser.font()).height();
  struct Case { TBBView style; QSize skinned, plain; };
  const Case cases[] = {
      {tbbIconLeft, {40 + 8 + 4 + 40, 40 + 6}, {84, 42}},     // picture frame 8 x 6, caption frame 4 wide
      {tbbIconTop, {40 + 8, 40 + 8 + 6 + text}, {42, 44 + text}},  // picture frame 8 x 8, caption frame 6 high
  };
  for (const Case& c : cases) {
    browser.SetViewStyle(c.style);
    EXPECT_EQ(browser.CellSize(), c.skinned) << c.style;
    EXPECT_EQ(browser.CellSkin().size(), QSize(3 * c.skinned.width(), c.skinned.height())) << c.style;
    browser.SetSkinData(nullptr);
    EXPECT_EQ(browser.CellSize(), c.plain) << c.style;
    EXPECT_TRUE(browser.CellSkin().isNull()) << c.style;
    browser.SetSkinData(&skin);
  }
}

TEST_F(ThumbnailCellSkin, EachCellIsCopiedFromTheColumnOfItsState) {
  browser.Strip()->Items(1)->Hot = true;
  browser.Strip()->Items(2)->SetSelected(true);
  const QImage image = browser.Strip()->RenderToImage();
  EXPECT_EQ(image.pixelColor(1, 1), kSurround);
  const QColor frames[] = {kNormal, kHot, kSelected}, texts[] = {kNormalText, kHotText, kSelectedText};
  for (int i = 0; i < 3; ++i) {
    const QPoint cell = CellOrigin(i);
    EXPECT_EQ(image.pixelColor(cell + QPoint(1, 1)), frames[i]) << i;
    EXPECT_EQ(image.pixelColor(cell + QPoint(47, 45)), frames[i]) << i;  // the picture frame is 48 wide
    EXPECT_EQ(image.pixelColor(cell + QPoint(48, 1)), texts[i]) << i;
    EXPECT_EQ(image.pixelColor(cell + QPoint(91, 45)), texts[i]) << i;
    EXPECT_NE(image.pixelColor(cell + QPoint(92, 20)), texts[i]) << i;
  }
}

TEST_F(ThumbnailCellSkin, PicturesSitInsideTheFrameAndCaptionsUseTheSkinFont) {
  browser.SetViewStyle(tbbPreviewLeft);
  TJIXTBItem* alpha = browser.Entry(1);
  alpha->Thumbnail = QImage(40, 40, QImage::Format_ARGB32_Premultiplied);
  alpha->Thumbnail.fill(Qt::black);
  alpha->SourceWidth = alpha->SourceHeight = 40;
  const QImage image = browser.Strip()->RenderToImage();
  const QPoint cell = CellOrigin(1);
  // The picture area starts at the frame's left-top point (4, 3) and is the thumbnail size.
  EXPECT_EQ(image.pixelColor(cell + QPoint(4, 3)), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(cell + QPoint(43, 42)), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(cell + QPoint(3, 3)), kNormal);
  EXPECT_EQ(image.pixelColor(cell + QPoint(44, 43)), kNormal);
  // The name line in white fills part of the caption column: 40 wide at the right, 3 below the top.
  const int line = QFontMetrics(MakeSkinFont("Arial", 12, {})).height();
  int white = 0, elsewhere = 0;
  for (int y = 0; y < 46; ++y)
    for (int x = 0; x < 92; ++x) {
      const QColor c = image.pixelColor(cell + QPoint(x, y));
      if (c.red() < 150 || c.green() < 150 || c.blue() < 150) continue;
      const bool inName = x >= 92 - 2 - 40 && x < 90 && y >= 3 && y < 3 + line;
      (inName ? white : elsewhere) += 1;
    }
  EXPECT_GT(white, 10);
  EXPECT_EQ(elsewhere, 0);
}

// The item strip alone on the same entry: its insertion mark and big buttons come from the entry too.
TEST(ItemStripSkin, InsertionMarkAndBigButtonsComeFromTheBrowserEntry) {
  RegisterControlSkinDataTypes();
  CellSkinFolder folder;
  TspSkinData skin;
  ASSERT_TRUE(skin.LoadFromFile(folder.Ini()));
  TJIXListViewer strip;
  strip.SetSkinDataName("JIXThumbnailItems");
  strip.SetSkinData(&skin);
  strip.resize(400, 200);
  strip.SetItemWidth(40);
  strip.SetItemHeight(40);
  strip.SetItemCount(6);
  strip.CanMoveItem = true;
  strip.Items(3)->SetSelected(true);
  strip.Items(4)->SetSelected(true);
  // Items sit at x = 12, 62, 112, ... behind the 2-pixel margin; drag items 3 and 4 before item 1.
  auto mouse = [&strip](QEvent::Type type, int x) {
    QMouseEvent event(type, QPointF(x, 32), QPointF(x, 32), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&strip, &event);
  };
  mouse(QEvent::MouseButtonPress, 182);  // on a selected item: the selection stays
  mouse(QEvent::MouseMove, 188);
  mouse(QEvent::MouseMove, 57);
  ASSERT_EQ(strip.MoveState(), 1);
  // The mark stands between items 0 and 1: centred on x 57, from the client's top 2 plus the row's 10.
  const QImage image = strip.RenderToImage();
  EXPECT_EQ(image.pixelColor(56, 30), kMark);
  EXPECT_EQ(image.pixelColor(54, 12), kMark);
  EXPECT_NE(image.pixelColor(53, 30), kMark);
  EXPECT_NE(image.pixelColor(60, 30), kMark);
  EXPECT_NE(image.pixelColor(56, 53), kMark);

  strip.SetOrientation(TJIXOrientation::Horizontal);
  ASSERT_NE(strip.LeftButton(), nullptr);
  EXPECT_EQ(strip.LeftButton()->SkinDataName(), "leftbig");
  EXPECT_EQ(strip.RightButton()->SkinDataName(), "rightbig");
}

}  // namespace
