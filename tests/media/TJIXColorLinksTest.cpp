/*
 * Checks an editor of colour schemes that are stored as registry keys, one key for each scheme and
 * one value for each colour. Setting the registry path is what makes the editor read the schemes
 * and create the default one, so a test prepares the root and any stored keys first. Saving,
 * overwriting and deleting then go through dialogs that a hook answers in place of a user, and the
 * results are read back from the registry. The last test draws the preview picture directly and
 * checks its blending by numbers.
 */
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/media/ColorSchemePreview.h"
#include "controls/media/TJIXColorLinks.h"
#include "platform/RegistryStore.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinColorDialog.h"
#include "platform/skin/TspSkinColorDialogForm.h"
#include "platform/skin/TspSkinComboBox.h"
#include "platform/skin/TspSkinEdit.h"
#include "platform/skin/TspSkinListView.h"

#include <vector>

namespace {

const QString kPath = QStringLiteral("SOFTWARE\\VEK\\Sondrel\\Colors");
const QString kDefault = QStringLiteral("Default Color Scheme");

QString SchemeKey(const QString& name) { return kPath + QLatin1Char('\\') + name; }

std::optional<std::uint32_t> StoredColor(const QString& scheme, const QString& value, HKEY root = HKEY_CURRENT_USER) {
  const auto stored = RegistryStore(root).ReadValue(SchemeKey(scheme), value);
  // A missing value and one of another type both give an empty result, which equals no colour in a
  // comparison.
  if (!stored || stored->Type != RegistryStore::ValueType::DWord) return std::nullopt;
  return stored->DWord;
}

// A registry of its own in a temporary folder, and an editor whose dialogs answer as the test says.
struct ColorLinksTest : ::testing::Test {
  ColorLinksTest() {
    // The registry folder is shared by the whole process, so the former one is kept for the
    // destructor. The editor is a member and already exists when the folder changes, which is fine
    // only because it leaves the registry alone until it gets a path.
    previous = RegistryStore::Folder();
    RegistryStore::SetFolder(folder.path());
    // No dialog opens here: each one is noted in the order asked for and answered at once, the
    // overwrite question with the answer the test has set.
    links.ExecuteDialog = [this](QDialog* dialog) {
      shown.push_back(dialog);
      return dialog == links.OverwriteDialog() ? overwriteAnswer : int(QDialog::Accepted);
    };
  }
  // The body runs before the members are destroyed, so the store has left the temporary folder
  // when that is deleted.
  ~ColorLinksTest() override { RegistryStore::SetFolder(previous); }

  void SaveAs(const QString& name) {
    // The result is reset first, so an accepted result afterwards can come only from this save.
    links.SaveDialog()->setResult(QDialog::Rejected);
    links.NameEdit()->SetText(name);
    links.ConfirmSave();
  }

  QTemporaryDir folder;
  QString previous;
  TJIXColorLinks links;
  std::vector<QDialog*> shown;
  int overwriteAnswer = QDialog::Accepted;
};

TEST_F(ColorLinksTest, AFreshRegistryGetsTheDefaultSchemeWithTheBuiltInColours) {
  RegistryStore registry(HKEY_CURRENT_USER);
  EXPECT_FALSE(registry.KeyExists(kPath));  // nothing is read or written before the control is used
  links.SetRegistryPath(kPath);
  EXPECT_EQ(registry.SubKeyNames(kPath), QStringList{kDefault});
  EXPECT_EQ(registry.ValueNames(SchemeKey(kDefault))->size(), 14);
  EXPECT_EQ(StoredColor(kDefault, QStringLiteral("DigWaveform")), 0xABF01Cu);
  EXPECT_EQ(StoredColor(kDefault, QStringLiteral("MarkerBorder")), 0xFFBC24u);
  EXPECT_EQ(links.SchemeBox()->Items(), QStringList{kDefault});
  EXPECT_EQ(links.SchemeBox()->ItemIndex(), 0);
}

TEST_F(ColorLinksTest, RootKeyTakesOnlyTheTwoRootNames) {
  // Another root name is ignored and the current one stays.
  links.SetRootKey(QStringLiteral("HKEY_USERS"));
  EXPECT_EQ(links.RootKey(), QStringLiteral("HKEY_CURRENT_USER"));
  // The root is chosen before the path, because setting the path writes the default scheme under
  // the root in force.
  links.SetRootKey(QStringLiteral("HKEY_LOCAL_MACHINE"));
  links.SetRegistryPath(kPath);
  EXPECT_TRUE(RegistryStore(HKEY_LOCAL_MACHINE).KeyExists(SchemeKey(kDefault)));
  EXPECT_FALSE(RegistryStore(HKEY_CURRENT_USER).KeyExists(kPath));
}

TEST_F(ColorLinksTest, TheDefaultSchemeIsListedFirst) {
  RegistryStore registry(HKEY_CURRENT_USER);
  // The default is created between the others to show that it is moved to the front, while B and A
  // keep their order and are not sorted.
  for (const QString& name : {QStringLiteral("B"), kDefault, QStringLiteral("A")})
    registry.CreateKey(SchemeKey(name));
  links.SetRegistryPath(kPath);
  EXPECT_EQ(links.SchemeBox()->Items(), (QStringList{kDefault, QStringLiteral("B"), QStringLiteral("A")}));
}

TEST_F(ColorLinksTest, SchemeNamesBecomeSingleKeysUnderThePath) {
  links.SetRegistryPath(kPath);
  struct Case {
    QString typed;
    QString key;  // empty: refused
    QString warning;
  };
  // Backslashes separate registry keys, so in a name they become dashes and the name cannot lead
  // to another key. Control characters are dropped and blanks at the ends are cut. A name with
  // nothing left is refused, and so is the default's name in any mix of case.
  const Case cases[] = {
      {QStringLiteral("Night\\Day"), QStringLiteral("Night-Day"), {}},
      {QStringLiteral("..\\..\\..\\Evil"), QStringLiteral("..-..-..-Evil"), {}},
      {QStringLiteral(" \tStage\nLight\x7f "), QStringLiteral("StageLight"), {}},
      {QStringLiteral("   "), {}, TJIXColorLinks::kEmptyNameWarning},
      {QStringLiteral("\t\r\n"), {}, TJIXColorLinks::kEmptyNameWarning},
      {kDefault, {}, TJIXColorLinks::kDefaultOverwriteWarning},
      {QStringLiteral("default COLOR scheme"), {}, TJIXColorLinks::kDefaultOverwriteWarning},
  };
  RegistryStore registry(HKEY_CURRENT_USER);
  // The cases share one registry, so the counts after the loop cover all of them together.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    shown.clear();
    SaveAs(c.typed);
    if (c.key.isEmpty()) {
      // A refused name brings up the warning and nothing else.
      ASSERT_EQ(shown, std::vector<QDialog*>{links.WarningDialog()});
      EXPECT_EQ(links.WarningText(), c.warning);
      EXPECT_NE(links.SaveDialog()->result(), QDialog::Accepted);  // stays open
    } else {
      EXPECT_TRUE(registry.KeyExists(SchemeKey(c.key)));
      EXPECT_EQ(links.SchemeBox()->Text(), c.key);
      EXPECT_EQ(links.SaveDialog()->result(), QDialog::Accepted);
    }
  }
  // The default and the three accepted names make four.
  EXPECT_EQ(registry.SubKeyNames(kPath)->size(), 4);
  // Nothing appeared beside the path on the levels above it, so the name with the dots did not
  // climb out.
  EXPECT_EQ(registry.SubKeyNames(QStringLiteral("SOFTWARE")), QStringList{QStringLiteral("VEK")});
  EXPECT_EQ(registry.SubKeyNames(QStringLiteral("SOFTWARE\\VEK\\Sondrel")), QStringList{QStringLiteral("Colors")});
  // The refused saves left the default scheme's black background as it was.
  EXPECT_EQ(StoredColor(kDefault, QStringLiteral("Background")), 0u);
}

TEST_F(ColorLinksTest, AnExistingNameIsOverwrittenOnlyWhenConfirmed) {
  links.SetRegistryPath(kPath);
  SaveAs(QStringLiteral("Studio"));
  // A colour that the editor does not hold is written behind its back, so the test can see whether
  // a save has replaced it.
  RegistryStore(HKEY_CURRENT_USER).WriteValue(SchemeKey(QStringLiteral("Studio")), QStringLiteral("Background"),
                                              RegistryStore::Value::FromDWord(0x112233));
  shown.clear();
  overwriteAnswer = 2;  // Cancel
  // The name differs only in case and must still count as the existing scheme, or the save would
  // go ahead without asking.
  SaveAs(QStringLiteral("STUDIO"));  // the registry knows no case
  EXPECT_EQ(shown, std::vector<QDialog*>{links.OverwriteDialog()});
  EXPECT_EQ(StoredColor(QStringLiteral("Studio"), QStringLiteral("Background")), 0x112233u);
  EXPECT_NE(links.SaveDialog()->result(), QDialog::Accepted);

  overwriteAnswer = QDialog::Accepted;
  SaveAs(QStringLiteral("Studio"));
  // The confirmed save has written the editor's own black over the marker.
  EXPECT_EQ(StoredColor(QStringLiteral("Studio"), QStringLiteral("Background")), 0u);
  EXPECT_EQ(links.SaveDialog()->result(), QDialog::Accepted);
  // The default and one Studio: overwriting adds no second entry to the list.
  EXPECT_EQ(links.SchemeBox()->count(), 2);
}

TEST_F(ColorLinksTest, LoadingCreatesNothingAndFillsGapsWithBuiltInColours) {
  RegistryStore registry(HKEY_CURRENT_USER);
  const QString partial = SchemeKey(QStringLiteral("Partial"));
  // The three values cover a name in another case, a value of the wrong type and a colour with its
  // top byte set. The other colours are missing.
  registry.WriteValue(partial, QStringLiteral("background"), RegistryStore::Value::FromDWord(0x123456));
  registry.WriteValue(partial, QStringLiteral("Grid"), RegistryStore::Value::FromString(QStringLiteral("red")));
  registry.WriteValue(partial, QStringLiteral("Cursor"), RegistryStore::Value::FromDWord(0xFF000010));
  links.SetRegistryPath(kPath);
  links.SchemeBox()->SetItemIndex(links.SchemeBox()->findText(QStringLiteral("Partial")));
  links.LoadPreset();
  using S = ColorSchemeStore;
  // The value was stored as "background", so value names are matched without regard to case.
  EXPECT_EQ(links.Colors()[S::ceBackground], 0x123456);
  EXPECT_EQ(links.Colors()[S::ceGrid], 0x4F2C04);  // of another type
  // Of 0xFF000010 only the low 24 bits are kept.
  EXPECT_EQ(links.Colors()[S::ceCursor], 0x000010);  // never a system colour
  EXPECT_EQ(links.Colors()[S::ceSelect], 0xFFFFFF);  // missing
  // Still the three values written above: the colours filled in stay in memory and are not stored.
  EXPECT_EQ(registry.ValueNames(partial)->size(), 3);

  registry.DeleteKey(kPath, QStringLiteral("Partial"));  // gone behind the editor's back
  // The list still names the scheme, but loading it must not bring its key back.
  links.LoadPreset();
  EXPECT_FALSE(registry.KeyExists(partial));
}

TEST_F(ColorLinksTest, DeletingRemovesTheSchemeButNeverTheDefault) {
  links.SetRegistryPath(kPath);
  SaveAs(QStringLiteral("Mine"));
  // The default is listed first, so index 0 selects it and the next delete must end in a warning.
  links.SchemeBox()->SetItemIndex(0);
  links.DeletePreset();
  EXPECT_EQ(links.WarningText(), TJIXColorLinks::kDefaultDeleteWarning);
  EXPECT_TRUE(RegistryStore(HKEY_CURRENT_USER).KeyExists(SchemeKey(kDefault)));

  links.SchemeBox()->SetItemIndex(1);
  links.DeletePreset();
  EXPECT_FALSE(RegistryStore(HKEY_CURRENT_USER).KeyExists(SchemeKey(QStringLiteral("Mine"))));
  EXPECT_EQ(links.SchemeBox()->Items(), QStringList{kDefault});
  EXPECT_EQ(links.SchemeNames(), QStringList{kDefault});
  // After a deletion the selection falls back to the default.
  EXPECT_EQ(links.SchemeBox()->ItemIndex(), 0);
}

TEST_F(ColorLinksTest, AChangedColourShowsAtOnceAndAReloadRestoresTheStoredOne) {
  links.SetRegistryPath(kPath);
  const QPoint clear(239, 2);  // background only, outside every line of the preview
  ASSERT_EQ(links.PreviewPicture().size(), QSize(241, 185));
  EXPECT_EQ(links.PreviewPicture().pixel(clear), qRgb(0, 0, 0));

  links.ElementList()->SetItemIndex(ColorSchemeStore::ceBackground);
  links.ColorDialog()->OnShow = [](TspSkinColorDialogForm* form) {
    // The work is queued so that it runs in the dialog's event loop once the form is up. The click
    // on OK then closes the form and lets ChangeColor return.
    QTimer::singleShot(0, form, [form] {
      form->SetColor(QColor(10, 20, 30));
      QTest::mouseClick(form->OkButton(), Qt::LeftButton);
    });
  };
  links.ChangeColor();
  // RGB puts red in the lowest byte and qRgb puts blue there, so the stored colour and the pixel
  // are each built with their own function.
  EXPECT_EQ(links.Colors()[ColorSchemeStore::ceBackground], RGB(10, 20, 30));
  EXPECT_EQ(links.PreviewPicture().pixel(clear), qRgb(10, 20, 30));
  EXPECT_EQ(links.Swatches()->Image(ColorSchemeStore::ceBackground).pixelColor(7, 7), QColor(10, 20, 30));
  // The change is only in the editor, which is why the reload below brings black back.
  EXPECT_EQ(StoredColor(kDefault, QStringLiteral("Background")), 0u);  // not saved until asked

  links.LoadPreset();
  EXPECT_EQ(links.PreviewPicture().pixel(clear), qRgb(0, 0, 0));
}

TEST(ColorSchemePreview, BlendsTheRangeMarkerAndTheSelectionOverTheBackground) {
  ColorSchemeStore::Colors colors = ColorSchemeStore::BuiltInColors();
  // A mid grey gives the selection a value that blending changes visibly: 128 * 100 / 255 is 50.2,
  // cut to 50.
  colors[ColorSchemeStore::ceSelect] = RGB(128, 128, 128);
  QImage preview(241, 185, QImage::Format_RGB32);
  ColorSchemePreview::Draw(preview, colors);
  // Range marker 0x41 at alpha 245 over black: trunc(65 * 245 / 255) = 62; selection 128 at alpha 100: 50.
  EXPECT_EQ(preview.pixel(80, 30), qRgb(62, 62, 62));
  EXPECT_EQ(preview.pixel(170, 60), qRgb(50, 50, 50));
  EXPECT_EQ(preview.pixel(15, 100), ToQColor(colors[ColorSchemeStore::cePlayCursor]).rgb());
  EXPECT_EQ(preview.pixel(100, 92), ToQColor(colors[ColorSchemeStore::ceCenterLine]).rgb());

  QImage grey(4, 2, QImage::Format_RGB32);
  grey.fill(qRgb(201, 101, 3));
  ColorSchemePreview::BlendRect(grey, 51, RGB(0, 0, 255), 1, 0, 3, 1);  // a = 0.2: 160.8, 80.8, 53.4
  // The rectangle runs from 1 up to but not including 3 across, and over row 0 only, so the pixels
  // around it keep their colour. Fractions are cut, not rounded: 160.8 gives 160.
  EXPECT_EQ(grey.pixel(0, 0), qRgb(201, 101, 3));
  EXPECT_EQ(grey.pixel(1, 0), qRgb(160, 80, 53));
  EXPECT_EQ(grey.pixel(2, 0), qRgb(160, 80, 53));
  EXPECT_EQ(grey.pixel(3, 0), qRgb(201, 101, 3));
  EXPECT_EQ(grey.pixel(1, 1), qRgb(201, 101, 3));
}

}  // namespace
