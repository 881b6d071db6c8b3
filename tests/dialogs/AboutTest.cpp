/*
 * Checks the about boxes against documents that each fixture test writes into its own temporary
 * folder: which buttons are enabled, which text scrolls, how the black box draws it and which
 * paths a box keeps. The fixture supplies the three paths and a writer, and resets the help file
 * afterwards because that path is set through a static call. The two mail tests need no documents
 * and so use no fixture; one compares the built link, the other catches the URL that the button
 * hands to the opener.
 */
#include "controls/TJIXDocumentView.h"
#include "dialogs/TFormAbout.h"
#include "dialogs/TFormAboutBlack.h"
#include "platform/UrlOpener.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinStdLabel.h"
#include "shell/VEKHelp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AboutTest : public ::testing::Test {
 protected:
  // The paths below are initialised from this folder, so it has to stay declared before them. Its
  // destructor removes the folder with whatever the test wrote into it.
  QTemporaryDir folder;
  QString credits = folder.filePath("About.rtf");
  QString license = folder.filePath("License Agreement.rtf");
  QString help = folder.filePath("VEKKandra.chm");

  // The help path is set statically and would outlive the test, pointing into a folder that is
  // gone by then.
  void TearDown() override { VEKHelp::Initialize(QString(), VEKHelp::htFile); }
  void Write(const QString& path) {
    QFile file(path);
    // A failed assertion returns from this function only: the write is skipped, but the calling
    // test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi Thanks to everyone.\\par}");
  }
};

TEST_F(AboutTest, ButtonsFollowWhichDocumentsExistAndTheFirstOneScrolls) {
  const struct {
    bool credits, license, help;
    QString scrolling;  // empty: the view is disabled
  } cases[] = {{true, true, true, "About.rtf"},
               {false, true, false, "License Agreement.rtf"},
               {true, false, true, "About.rtf"},
               {false, false, false, ""}};
  for (const auto& c : cases) {
    // Files left by the previous case would enable buttons in this one. Removing a file that does
    // not exist merely returns false.
    for (const QString& path : {credits, license, help}) QFile::remove(path);
    if (c.credits) Write(credits);
    if (c.license) Write(license);
    if (c.help) Write(help);
    VEKHelp::Initialize(help, VEKHelp::htOnline);
    TFormAboutBlack box;
    box.SetDocumentPaths(credits, license);
    box.show();
    EXPECT_EQ(box.btnCredits->isEnabled(), c.credits);
    EXPECT_EQ(box.btnLicense->isEnabled(), c.license);
    EXPECT_EQ(box.btnHelp->isEnabled(), c.help);
    EXPECT_EQ(box.JIXDocumentView->isEnabled(), !c.scrolling.isEmpty());
    if (!c.scrolling.isEmpty()) {
      EXPECT_TRUE(box.JIXDocumentView->Scrolling());
      EXPECT_TRUE(box.JIXDocumentView->FileName.endsWith(c.scrolling));
    }
    box.close();
    EXPECT_FALSE(box.JIXDocumentView->Scrolling()) << "closing stops the scrolling";
  }
}

// The credits were drawn black over the black box's dark picture, where nobody could read them.
TEST_F(AboutTest, TheBlackBoxDrawsItsCreditsInSilverOverItsDarkPicture) {
  Write(credits);
  TFormAboutBlack box;
  box.SetDocumentPaths(credits, license);
  box.show();
  TJIXDocumentView& view = *box.JIXDocumentView;
  ASSERT_TRUE(view.Scrolling());
  view.SetScrollOffset(-1.5);
  view.ScrollSpeed = 40;
  view.TimerEvent();  // to row 0: the first line at the top
  const QImage& frame = view.Composite();
  int silver = 0, dark = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < frame.width(); ++x) {
      // The mask drops the alpha byte, so that the comparison looks at red, green and blue alone.
      const QRgb pixel = frame.pixel(x, y) & 0xFFFFFF;
      silver += pixel == 0xC0C0C0;
      dark += qGray(pixel) < 60;
    }
  EXPECT_GT(silver, 10) << "the letters";
  EXPECT_GT(dark, silver) << "the picture around them";
}

TEST_F(AboutTest, APathThatNamesNoFileKeepsThePreviousOne) {
  Write(credits);
  Write(license);
  TFormAbout box;
  box.SetDocumentPaths(credits, license);
  // The first path exists but is a folder, the second does not exist at all. Neither may replace
  // the path set just before.
  box.SetDocumentPaths(folder.path(), folder.filePath("missing.rtf"));
  EXPECT_EQ(box.CreditsPath(), credits);
  EXPECT_EQ(box.LicensePath(), license);
}

TEST_F(AboutTest, TextsComeFromTheVersionBlock) {
  TFormAbout box;
  box.UpdateTexts();
  EXPECT_EQ(box.windowTitle(), "About VEKKandra");
  EXPECT_EQ(box.labVersion->Caption(), "Version  1.30.0.0");
  EXPECT_EQ(box.btnHelp->Caption(), "Help");
  EXPECT_EQ(box.btnMail->Caption(), "E-mail");
}

TEST(SupportMailTest, EveryCharacterAUrlCannotCarryIsEscaped) {
  // A raw ampersand in the body would begin a new field and a raw hash a fragment, so they travel
  // as %26 and %23. The percent sign itself becomes %25 and the line break %0A.
  EXPECT_EQ(TFormAbout::SupportMailLink("help@example.com", "VEKKandra 1.30.0.0", "Why & how?\nThanks #1 100%"),
            "mailto:MORVANE%20Support%3Chelp@example.com%3E?Subject=question%20Morvane%20VEKKandra%201.30.0.0%20"
            "&body=Why%20%26%20how%3F%0AThanks%20%231%20100%25");
}

TEST(SupportMailTest, TheMailButtonOpensTheSupportMail) {
  QStringList opened;
  ScopedUrlOpener opener([&](const QString& url) {
    opened.append(url);
    return true;
  });
  TFormAbout box;
  box.btnMailClick();
  // This has to be an ASSERT: with an empty list the lines below would index past its end.
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(opened[0].startsWith("mailto:MORVANE%20Support%3C"));
  EXPECT_TRUE(opened[0].contains("Subject=question%20Morvane%20VEKKandra%201.30.0.0%20&body=Please%20do%20not"));
}

}  // namespace
