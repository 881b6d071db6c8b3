// The "File Info" rollout, its metadata list and the information bar, on the real engine.

#include "SavingFormHost.h"
#include "controls/TSkinData.h"
#include "controls/jix/TJIXRollout.h"
#include "mainwindow/FileInfoTexts.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinListView.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinStdLabel.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStandardItemModel>
#include <gtest/gtest.h>

// Where a text depends on the machine or the file, only its shape is checked: the dimensions up to
// the opening bracket, the resolution by its unit, the date by not being the dash.
TEST(FileInformation, ThePanelDescribesTheOpenPicture) {
  SavingFormHost host;
  TViewEditForm& form = *host.form;
  const QString a = host.Picture("harbour.png", 64, 48);
  host.Open(a);
  EXPECT_EQ(form.lbName->Caption(), "harbour.png");
  EXPECT_EQ(form.lbSizeR->Caption(), FileInfoTexts::SizeText(QFileInfo(a).size()));
  EXPECT_TRUE(form.lbDimensionsR->Caption().startsWith("64 x 48 ("));
  EXPECT_TRUE(form.lbResolutionR->Caption().endsWith(" dpi"));
  EXPECT_NE(form.lbDateR->Caption(), "-");
  EXPECT_EQ(form.lbImageSize->Caption(), "64x48");
  // The path label may show a shortened path that no longer ends in the file name; a tooltip must
  // then be there.
  EXPECT_TRUE(form.lbPath->Caption().endsWith("harbour.png") || !form.lbPath->toolTip().isEmpty());

  // Fatal on purpose: item() returns null for a row that is not there, and the lines below
  // dereference it.
  ASSERT_EQ(form.lvFileInfo->Count(), 28);
  const int author = FileInfoTexts::RowOfTag("Author");
  EXPECT_EQ(form.lvFileInfo->Items()->item(author, 0)->text(), form.Text("IDS_29"));
  EXPECT_EQ(form.lvFileInfo->Items()->item(author, 1)->text(), "A. Keeper");
  EXPECT_EQ(form.lvFileInfo->Items()->item(FileInfoTexts::RowOfTag("Title"), 1)->text(), "-");
}

// The file name heads the panel in a font of its own, larger than the rows', also under the program's skin.
TEST(FileInformation, TheNameStandsOutAboveTheRows) {
  // Declared before the host, so the skin is there when the form is built and is destroyed after
  // it.
  TSkinData builtIn;  // the program's skin, as at start-up
  SavingFormHost host;
  TViewEditForm& form = *host.form;
  host.Open(host.Picture("harbour.png", 64, 48));
  EXPECT_EQ(QFontInfo(form.lbName->font()).pixelSize(), 20);
  EXPECT_GT(QFontMetrics(form.lbName->font()).height(), QFontMetrics(form.lbSizeR->font()).height());
}

TEST(FileInformation, TheMultiPageFlagBelongsToOnePicture) {
  SavingFormHost host;
  TViewEditForm& form = *host.form;
  host.Open(host.Picture("a.png"));
  // The metadata goes straight to the form, so a.png need not be multi-page itself; opening b.png
  // must then clear the flag.
  form.UpdatePhotoInfo("<MetaData><MultiPageImage>true</MultiPageImage></MetaData>");
  EXPECT_TRUE(form.FMultiPage);
  host.Open(host.Picture("b.png"));
  EXPECT_FALSE(form.FMultiPage);
  // Metadata that is no XML changes nothing.
  form.UpdatePhotoInfo("<MetaData><Title>x");
  // The Title element above is never closed, so the text fails to parse and the row keeps the
  // author it had.
  EXPECT_EQ(form.lvFileInfo->Items()->item(FileInfoTexts::RowOfTag("Author"), 1)->text(), "A. Keeper");
}

TEST(FileInformation, MoreInfoFitsTheListIntoAShortWindow) {
  SavingFormHost host;
  TViewEditForm& form = *host.form;
  // The heights expected below are absolute, so the panel and its rollouts get fixed sizes before
  // the first click.
  form.pnlBrowse->resize(form.pnlBrowse->width(), 700);
  form.roFolders->resize(form.roFolders->width(), 300);
  form.roBrowseNavigator->resize(form.roBrowseNavigator->width(), 200);
  form.sbMoreInfoClick();
  // isHidden() reads the panel's own flag, whereas isVisible() would also need every parent to be
  // on screen.
  EXPECT_FALSE(form.pnlListInfo->isHidden());
  EXPECT_EQ(form.roInfo->height(), 400);
  EXPECT_EQ(form.pnlListInfo->height(), 230);
  EXPECT_EQ(form.sbMoreInfo->Caption(), form.Text("IDS_77"));
  form.sbMoreInfoClick();
  EXPECT_TRUE(form.pnlListInfo->isHidden());
  EXPECT_EQ(form.roInfo->height(), 165);
  EXPECT_EQ(form.sbMoreInfo->Caption(), form.Text("IDS_78"));
}
