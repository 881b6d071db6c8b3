/*
 * Checks the table that links file extensions to the save dialog's filters, and the dialog that
 * completes a typed name from it. An extension gives a filter number and the number gives the
 * extension to write, with 0 for an extension that has no filter. No person is needed for the
 * dialog: a scoped answerer plays the user, and the type-change handler copies the chosen filter's
 * extension into the default one before the name is completed.
 */
#include "mainwindow/SaveImageFilters.h"
#include "mainwindow/TSaveDialog.h"

#include <gtest/gtest.h>

// Filter numbers count from 1, while the list of dialog filters counts from 0: JPEG is number 5
// here and stands at place 4 in the list.
TEST(SaveImageFilters, ExtensionsSelectTheirFilterAndFiltersSetTheirExtension) {
  struct Case {
    const char* extension;
    int index;
    const char* written;
  };
  // The way back need not return the extension that went in: .jpeg gives 5, which gives .jpg, and
  // .tif gives 8, which gives .tiff. Letter case is ignored on the way in and the result is lower
  // case.
  const Case cases[] = {{".bmp", 2, ".bmp"},  {".WMF", 3, ".wmf"},  {".emf", 4, ".emf"}, {".jpg", 5, ".jpg"},
                        {".jpeg", 5, ".jpg"}, {".gif", 6, ".gif"},  {".png", 7, ".png"}, {".tif", 8, ".tiff"},
                        {".tiff", 8, ".tiff"}, {".pcx", 9, ".pcx"}, {".tga", 10, ".tga"}, {".ras", 11, ".ras"},
                        {".nef", 0, ""},      {"", 0, ""}};
  for (const Case& c : cases) {
    const int index = SaveImageFilters::IndexForExtension(QString::fromLatin1(c.extension));
    EXPECT_EQ(index, c.index) << c.extension;
    EXPECT_EQ(SaveImageFilters::ExtensionForIndex(index), QString::fromLatin1(c.written)) << c.extension;
  }
  // Numbers 1 (all supported images) and 12 (all files) stand for no single format, and 13 and -1
  // lie outside the list. All four must give an empty extension.
  for (int index : {1, 12, 13, -1}) EXPECT_TRUE(SaveImageFilters::ExtensionForIndex(index).isEmpty()) << index;
}

TEST(SaveImageFilters, TwelveDialogFiltersWithTheirMasks) {
  const QStringList filters = SaveImageFilters::DialogFilters();
  ASSERT_EQ(filters.size(), 12);
  EXPECT_EQ(filters.first(),
            "All Supported Images (*.bmp *.wmf *.emf *.jpg *.jpeg *.gif *.png *.tif *.tiff *.pcx *.tga *.ras)");
  EXPECT_EQ(filters.at(4), "JPEG (Joint Photographic Expert Group file format) (*.jpg *.jpeg)");
  EXPECT_EQ(filters.last(), "All Files (*.*)");
  // Translated descriptions take the place of the English ones.
  EXPECT_TRUE(SaveImageFilters::DialogFilters({"Alle Bilder"}).first().startsWith("Alle Bilder (*.bmp"));
}

TEST(SaveImageFilters, IconsCameraFilesAndPhoneAndWebPicturesAreNotWritten) {
  EXPECT_EQ(SaveImageFilters::ReadOnlyFormats().size(), 25);
  for (const char* extension : {".ico", ".NEF", ".cr2", ".x3f", ".erf", ".webp", ".HEIC", ".heif", ".avif"})
    EXPECT_TRUE(SaveImageFilters::IsReadOnlyFormat(QString::fromLatin1(extension))) << extension;
  // The first two are formats that can be written. The last two show that the leading dot is part
  // of the match and that an empty extension is not read-only.
  for (const char* extension : {".jpg", ".tif", "ico", ""})
    EXPECT_FALSE(SaveImageFilters::IsReadOnlyFormat(QString::fromLatin1(extension))) << extension;
}

TEST(SaveImageFilters, TheProposedNameIsTheBaseNameWithTheCopySuffix) {
  // Only the part from the last dot is dropped, so the 2009 stays in the name.
  EXPECT_EQ(SaveImageFilters::ProposedName("holiday.2009.jpeg", "_Copy"), "holiday.2009_Copy");
  EXPECT_EQ(SaveImageFilters::ProposedName("scan", "_Copy"), "scan_Copy");
}

TEST(TSaveDialog, AnAnswererChoosesAndATypedNameGetsTheDefaultExtension) {
  TSaveDialog dialog;
  dialog.DefaultExt = ".jpeg";
  int typeChanges = 0;
  // Set before Execute, because the answerer's ChangeType call is what triggers it. The handler
  // then replaces .jpeg with the extension of filter 7, .png.
  dialog.OnTypeChange = [&](QObject*) {
    ++typeChanges;
    dialog.DefaultExt = SaveImageFilters::ExtensionForIndex(dialog.FilterIndex);
  };
  {
    ScopedSaveDialogAnswerer answer([](TSaveDialog& d) {
      d.ChangeType(7);
      d.FileName = "/out/picture";
      return true;
    });
    EXPECT_TRUE(dialog.Execute(nullptr));
  }
  EXPECT_EQ(typeChanges, 1);
  EXPECT_EQ(dialog.FileName, "/out/picture.png");
  {
    ScopedSaveDialogAnswerer cancel([](TSaveDialog&) { return false; });
    EXPECT_FALSE(dialog.Execute(nullptr));
  }
  // Both answerers have left their scopes by now, so none may stay installed for later tests.
  EXPECT_FALSE(bool(TSaveDialog::InstalledAnswerer()));
}

// Only an extension that a filter offers counts as one: a dot inside the name leaves the default extension wanted.
TEST(TSaveDialog, ANameWhoseDotStartsNoOfferedExtensionGetsTheDefaultOne) {
  TSaveDialog dialog;
  dialog.Filters = SaveImageFilters::DialogFilters();
  dialog.DefaultExt = ".jpg";
  const struct {
    const char* typed;
    const char* chosen;
  } cases[] = {
      {"/out/2024.05.06 party_Copy", "/out/2024.05.06 party_Copy.jpg"},
      {"/out/v1.2", "/out/v1.2.jpg"},
      {"/out/scan", "/out/scan.jpg"},
      {"/out/trip.png", "/out/trip.png"},
      {"/out/trip.TIF", "/out/trip.TIF"},
      {"/out/my.trip.jpeg", "/out/my.trip.jpeg"},
  };
  // What counts is the text from the last dot: .2 in v1.2 is no offered extension, so .jpg is
  // added. .TIF matches whatever its case and keeps the letters as typed.
  for (const auto& c : cases) EXPECT_EQ(dialog.WithDefaultExtension(c.typed), c.chosen) << c.typed;
  dialog.DefaultExt.clear();  // "All Files": the name stays as typed
  EXPECT_EQ(dialog.WithDefaultExtension("/out/v1.2"), "/out/v1.2");
}
