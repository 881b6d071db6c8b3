// The image viewer frame's parts as the skin pack's widgets drawn from the built-in skin, and its captions from
// its translator.

#include "editing/ImageViewer.h"
#include "editing/ViewerScrollBar.h"
#include "editing/ViewerSplitter.h"
#include "platform/i18n/TsiLang.h"
#include "platform/i18n/TsiLangDispatcher.h"
#include "platform/skin/TspCompressedStoredSkin.h"
#include "platform/skin/TspSkinData.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinStdLabel.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cmath>

namespace {

// Each sRGB channel, taken from 0 to 1, is made linear before the weights are applied; the weights
// add up to 1, so black gives 0 and white gives 1. Alpha plays no part.
double RelativeLuminance(QColor colour) {
  auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// The order of the two colours does not matter. The 0.05 keeps the divisor above zero for black:
// white on black gives 1.05 / 0.05 = 21, equal colours give 1.
double Contrast(QColor a, QColor b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a caption as drawn in its frame: its commonest colour is the background, the text the colour
// that stands out most from it.
double DrawnContrast(QWidget* frame, QWidget* label) {
  // Grabbing through the frame, not the label, includes whatever the parents paint behind a
  // see-through caption. mapTo needs the label to be a descendant of the frame.
  const QImage drawn = frame->grab(QRect(label->mapTo(frame, QPoint(0, 0)), label->size())).toImage();
  QHash<QRgb, int> counts;
  // Alpha is forced to opaque so that pixels differing in nothing but alpha count as one colour.
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) ++counts[drawn.pixel(x, y) | 0xFF000000u];
  QRgb background = 0;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) most = it.value(), background = it.key();
  // A caption drawn in a single colour, with no text showing, keeps this 1.0 and so misses the 4.5
  // the test asks for.
  double best = 1.0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    best = std::max(best, Contrast(QColor(it.key()), QColor(background)));
  return best;
}

class ImageViewerSkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stored.LoadBuiltIn());
    ASSERT_TRUE(skin.LoadFromCompressedStoredSkin(stored));
    frame.resize(500, 360);
    frame.show();
  }

  // The frame is declared last and so destroyed first: its widgets hold a pointer to the skin
  // data, which has to outlive them.
  TspCompressedStoredSkin stored;
  TspSkinData skin;
  TImageViewer frame;
};

}  // namespace

TEST_F(ImageViewerSkinTest, ThePartsDrawFromTheirEntriesOfTheSkin) {
  TspSkinnable::SetSkinDataOfTree(&frame, &skin);
  struct Part {
    QWidget* widget;
    const char* entry;
  };
  const Part parts[] = {
      {frame.pnlMain, "panel_medium"},        {frame.pnlView, "panel"},
      {frame.pnlImageEditor, "panel_medium"}, {frame.pnlImageView, "panel_medium"},
      {frame.sbXBoth, "bothhscrollbar"},      {frame.sbXScroll, "bothhscrollbar"},
      {frame.sbYBoth, "vscrollbar"},          {frame.sbYScroll, "vscrollbar"},
      {frame.splAB, "bevel"},                 {frame.lbAfter, "stdlabel"},
      {frame.lbBefore, "stdlabel"},
  };
  for (const Part& part : parts) {
    SCOPED_TRACE(part.widget->objectName().toStdString());
    TspSkinnable* skinned = TspSkinnable::Of(part.widget);
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(skinned->SkinData(), &skin);
    EXPECT_EQ(skinned->SkinDataName(), QLatin1String(part.entry));
    // A matching name does not show that the skin has such an entry; a non-negative index does.
    EXPECT_GE(skinned->SkinEntryIndex(), 0);
  }

  // The compare layouts switch the line between the views to the splitter entries, which it then draws.
  frame.SetBeforeAfterView(true, 2);
  EXPECT_EQ(frame.splAB->SkinDataName(), QStringLiteral("hsplitter"));
  frame.SetBeforeAfterView(true, 0);
  EXPECT_EQ(frame.splAB->SkinDataName(), QStringLiteral("vsplitter"));
  EXPECT_GE(frame.splAB->SkinEntryIndex(), 0);
  // The same widget is grabbed under two entry names. If the name were stored but not used for
  // painting, both pictures would be equal.
  const QImage splitter = frame.splAB->grab().toImage();
  frame.splAB->SetSkinDataName(QStringLiteral("bevel"));
  EXPECT_NE(frame.splAB->grab().toImage(), splitter);
}

TEST_F(ImageViewerSkinTest, TheCaptionsAreReadableWithTheSkinAndWithout) {
  frame.SetBeforeAfterView(true, 0);
  // The cast gives both list elements one type, which the braced list needs. The null round comes
  // second, so it also covers taking a skin away again.
  for (TspSkinData* data : {&skin, static_cast<TspSkinData*>(nullptr)}) {
    SCOPED_TRACE(data ? "skin" : "plain");
    TspSkinnable::SetSkinDataOfTree(&frame, data);
    EXPECT_GE(DrawnContrast(&frame, frame.lbAfter), 4.5);
    EXPECT_GE(DrawnContrast(&frame, frame.lbBefore), 4.5);
  }
}

TEST_F(ImageViewerSkinTest, TheCaptionsComeFromTheTranslatorAndFollowTheLanguage) {
  EXPECT_EQ(frame.lbAfter->text(), QStringLiteral("After"));
  EXPECT_EQ(frame.lbBefore->text(), QStringLiteral("Before"));
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("program.sil")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The columns of a caption follow the language numbers, so language 2 picks the text after the
  // bar.
  file.write("[Languages]\n1=English\n2=German\n[TImageViewer]\nlbAfter.Caption=After|Nachher\n"
             "lbBefore.Caption=Before|Vorher\n");
  // Closing writes out the buffered text before the dispatcher opens the file by its name.
  file.close();
  TsiLangDispatcher dispatcher({QStringLiteral("English"), QStringLiteral("German")});
  dispatcher.SetFileName(file.fileName());
  ASSERT_TRUE(dispatcher.LoadAllFromFile());
  frame.siLang1->SetLangDispatcher(&dispatcher);
  dispatcher.SetActiveLanguage(2);
  EXPECT_EQ(frame.lbAfter->text(), QStringLiteral("Nachher"));
  EXPECT_EQ(frame.lbBefore->text(), QStringLiteral("Vorher"));
  dispatcher.SetActiveLanguage(1);
  EXPECT_EQ(frame.lbAfter->text(), QStringLiteral("After"));
  // The dispatcher is a local and dies before the fixture's frame, so the link is cut first.
  frame.siLang1->SetLangDispatcher(nullptr);
}
