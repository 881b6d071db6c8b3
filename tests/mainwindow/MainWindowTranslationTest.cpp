// The main window in the user's language: started with German chosen and the shipped translation file beside the
// program, its menus, tabs, panels, buttons and labels read German; switching back gives the English texts again.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include "WindowFormHost.h"
#include "controls/jix/TJIXRollout.h"
#include "platform/i18n/LanguageFile.h"
#include "platform/i18n/SystemQtTranslations.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinCheckRadioBox.h"
#include "platform/skin/TspSkinComboBox.h"
#include "platform/skin/TspSkinImagesMenu.h"
#include "platform/skin/TspSkinMenuSpeedButton.h"
#include "platform/skin/TspSkinSpeedButton.h"
#include "platform/skin/TspSkinStdLabel.h"
#include "platform/skin/TspSkinTabControl.h"
#include "shell/TLanguageData.h"
#include "shell/VEKRegistry.h"

namespace {

QString ShippedFile() { return QCoreApplication::applicationDirPath() + QStringLiteral("/VEKKandra.sil"); }

constexpr int kGerman = 3;
constexpr int kFrench = 4;
// The languages whose texts the file carries for the main window; Japanese and Korean need a font of their own, and
// Portuguese shows English throughout.
const QStringList kTranslated = {"Russian", "German", "French", "Spanish", "Italian", "Dutch", "Polish"};

// The language module as the start-up makes it: "CurLang" read from the registry, the translation file beside the
// program, and the module in its global for the forms built afterwards.
class ChosenLanguage {
 public:
  explicit ChosenLanguage(int curLang) {
    const QString program = m_folder.path() + QStringLiteral("/VEKKandra");
    QFile::copy(ShippedFile(), program + QStringLiteral(".sil"));
    TLanguageData::SetProgramFilePath(program);
    ScopedRegistryFolder registry(m_folder.path() + QStringLiteral("/registry"));
    VEKRegistry(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\MORVANE\\Kandra\\"))
        .WriteInteger(QStringLiteral("CurLang"), curLang);
    m_module = std::make_unique<TLanguageData>();
    m_previous = LanguageData;
    LanguageData = m_module.get();
  }
  ~ChosenLanguage() {
    LanguageData = m_previous;
    TLanguageData::SetProgramFilePath(QString());
  }
  TLanguageData *Module() const { return m_module.get(); }

 private:
  QTemporaryDir m_folder;
  std::unique_ptr<TLanguageData> m_module;
  TLanguageData *m_previous = nullptr;
};

QStringList LabelsOf(const QWidget *parent) {
  QStringList captions;
  for (const TspSkinStdLabel *label : parent->findChildren<TspSkinStdLabel *>()) captions << label->Caption();
  return captions;
}

TEST(MainWindowTranslation, TheShippedFileKeepsTheBuiltInEnglishOfEveryKeyItTranslates) {
  const std::optional<LanguageTable> table = LanguageFile::Load(ShippedFile());
  ASSERT_TRUE(table.has_value());
  const auto section = table->Sections.value(QStringLiteral("TViewEditForm"));
  ASSERT_FALSE(section.isEmpty());
  const QHash<QString, QString> english = TViewEditForm::EnglishTexts();
  for (auto it = section.cbegin(); it != section.cend(); ++it) {
    for (const QString& language : kTranslated)
      EXPECT_FALSE(it.value().value(table->Languages.indexOf(language)).isEmpty())
          << it.key().toStdString() << " in " << language.toStdString();
    // Keys named after a component carry its built-in text; the other keys are the English caption itself.
    const QString builtIn = english.value(it.key(), it.key());
    EXPECT_EQ(it.value().value(0), builtIn) << it.key().toStdString();
  }
  // Every built-in text in words is in the file: numbers, zoom factors and the actions' own names need none.
  const QRegularExpression words(QStringLiteral("[A-Za-z]{2}"));
  for (auto it = english.cbegin(); it != english.cend(); ++it) {
    if (it.value() == it.key() || !words.match(it.value()).hasMatch()) continue;
    EXPECT_TRUE(section.contains(it.key())) << it.key().toStdString();
  }
}

TEST(MainWindowTranslation, StartedInGermanTheWindowShowsGermanTexts) {
  ChosenLanguage german(kGerman - 1);
  ASSERT_EQ(german.Module()->LangDispatcher->ActiveLanguageName(), "German");
  WindowFormHost host;
  TViewEditForm &form = *host.form;

  EXPECT_EQ(form.miFile->title(), "Datei");
  EXPECT_EQ(form.miView->title(), "Ansicht");
  EXPECT_EQ(form.actSaveAs->text().section(QLatin1Char('\t'), 0, 0), "Speichern unter");
  EXPECT_EQ(form.actLoad->text(), "Öffnen\tStrg+O") << "key names in the menu's language, whatever the desktop's";
  EXPECT_EQ(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText), "Ctrl+Z")
      << "Qt's own widgets keep the desktop's words";
  EXPECT_EQ(form.tcSettings->Tabs(), (QStringList{"Durchsuchen", "Bearbeiten", "Drucken"}));
  EXPECT_EQ(form.roWhiteBalance->Caption(), "Weißabgleich");
  EXPECT_EQ(form.roPrinterSettings->Caption(), "Druckereinstellungen");
  EXPECT_EQ(form.btnSaveAllChanges->Caption(), "Alle speichern");
  EXPECT_EQ(form.lbThumbSize->Caption(), "Miniaturgröße:");
  // Captions built from their English text: slider labels, tool panels, print panels, the preset button.
  EXPECT_TRUE(LabelsOf(form.roWhiteBalance).contains("Temperatur"));
  EXPECT_TRUE(LabelsOf(form.roPrinterSettings).contains("Drucker:"));
  EXPECT_TRUE(LabelsOf(form.roInfo).contains("Dateigröße:"));
  EXPECT_EQ(form.sbApplyCrop->Caption(), "Anwenden");
  EXPECT_EQ(form.cbOrientation->itemText(0), "Hochformat");
  EXPECT_EQ(form.cbCenterImage->Caption(), "Bild zentrieren");
  EXPECT_EQ(form.btnStartPrint->Caption(), "Drucken");
  EXPECT_EQ(form.sbSavePreset->Caption(), "Einstellungen als Vorgabe speichern");
  // The picture buttons of the bars and the edit panel name their command as the menus do.
  EXPECT_EQ(form.sbFullScreen->toolTip(), "Vollbild");
  EXPECT_EQ(form.sbCCW->toolTip(), "Gegen den Uhrzeigersinn drehen");
  EXPECT_EQ(form.sbReset->toolTip(), "Zurücksetzen");
  EXPECT_EQ(form.imThumbs->toolTip(), "Miniaturansichten");
  EXPECT_EQ(form.Image9->toolTip(), "Einpassen");
  EXPECT_EQ(form.frameImageViewer->lbAfter->text(), "Nachher") << "the compared views' captions";
  EXPECT_EQ(form.frameImageViewer->lbBefore->text(), "Vorher");
  // The compare button names the layout it shows, as its layouts menu does; the bar between the View menu's two
  // words is no part of a hint.
  EXPECT_EQ(form.sbAB->toolTip(), "Vorher | Nachher");
  form.imABStylesItemClick(3);
  EXPECT_EQ(form.sbAB->toolTip(), "Nachher / Vorher");
  EXPECT_EQ(form.imABStyles->Items().at(2)->text(), "Vorher / Nachher");
  form.sbABHideTrackMenu();
  // The browse navigator's zoom strip words its fit image as the command does, and the wider caption keeps the row
  // of images inside the strip.
  form.SetMode(0);
  host.Flush();
  EXPECT_EQ(form.im1onscreen->Caption(), "Einpassen");
  EXPECT_GE(form.im1onscreen->width(), form.im1onscreen->fontMetrics().horizontalAdvance("Einpassen"));
  EXPECT_LE(form.Image2->geometry().right(), form.Image2->parentWidget()->contentsRect().right());
  EXPECT_GT(form.Image2->x(), form.im1onscreen->geometry().right());

  german.Module()->LangDispatcher->SetActiveLanguage(1);
  EXPECT_EQ(form.miFile->title(), "File");
  EXPECT_EQ(form.actLoad->text(), "Open\tCtrl+O");
  EXPECT_EQ(form.tcSettings->Tabs(), (QStringList{"Browse", "Edit", "Print"}));
  EXPECT_EQ(form.roWhiteBalance->Caption(), "White Balance");
  EXPECT_EQ(form.sbFullScreen->toolTip(), "Full Screen");
  EXPECT_EQ(form.im1onscreen->Caption(), "Fit");
  EXPECT_EQ(form.sbAB->toolTip(), "After / Before");
}

// Each language's column reaches the window: a text of the menus, the tabs, a panel and a picture button's hint.
TEST(MainWindowTranslation, EachTranslatedLanguageShowsItsOwnTexts) {
  const struct {
    const char *language;
    const char *file;
    const char *edit;
    const char *whiteBalance;
    const char *fullScreen;
  } cases[] = {{"Russian", "Файл", "Правка", "Баланс белого", "Во весь экран"},
               {"French", "Fichier", "Modifier", "Balance des blancs", "Plein écran"},
               {"Spanish", "Archivo", "Editar", "Balance de blancos", "Pantalla completa"},
               {"Italian", "File", "Modifica", "Bilanciamento del bianco", "Schermo intero"},
               {"Dutch", "Bestand", "Bewerken", "Witbalans", "Volledig scherm"},
               {"Polish", "Plik", "Edytuj", "Balans bieli", "Pełny ekran"},
               {"Portuguese", "File", "Edit", "White Balance", "Full Screen"}};
  ChosenLanguage chosen(0);
  WindowFormHost host;
  TViewEditForm &form = *host.form;
  TsiLangDispatcher &dispatcher = *chosen.Module()->LangDispatcher;
  for (const auto &c : cases) {
    dispatcher.SetActiveLanguage(int(TLanguageData::LanguageNames().indexOf(c.language)) + 1);
    ASSERT_EQ(dispatcher.ActiveLanguageName(), c.language);
    EXPECT_EQ(form.miFile->title(), c.file) << c.language;
    EXPECT_EQ(form.tcSettings->Tabs().value(1), c.edit) << c.language;
    EXPECT_EQ(form.roWhiteBalance->Caption(), c.whiteBalance) << c.language;
    EXPECT_EQ(form.sbFullScreen->toolTip(), c.fullScreen) << c.language;
  }
}

// Started in French, the window reads French from its menus to its print panel, its papers and its credits.
TEST(MainWindowTranslation, StartedInFrenchTheWindowShowsFrenchTexts) {
  ChosenLanguage french(kFrench - 1);
  WindowFormHost host({}, false);
  // The paper formats and the credits that lie beside the program.
  const QDir shipped(QCoreApplication::applicationDirPath());
  QDir().mkpath(host.folder.filePath(QStringLiteral("PaperFormats")));
  for (const QString &name : QDir(shipped.filePath(QStringLiteral("PaperFormats"))).entryList(QDir::Files))
    QFile::copy(shipped.filePath(QStringLiteral("PaperFormats/") + name),
                host.folder.filePath(QStringLiteral("PaperFormats/") + name));
  for (const QString document : {"About.rtf", "About.fr.rtf"})
    QFile::copy(shipped.filePath(document), host.folder.filePath(document));
  QString filter;
  host.seams.OpenFileDialog = [&filter](QWidget *, const QString &, const QString &shown) {
    filter = shown;
    return QString();
  };
  host.Create();
  TViewEditForm &form = *host.form;

  EXPECT_EQ(form.miView->title(), "Affichage");
  EXPECT_EQ(form.actSaveAs->text().section(QLatin1Char('\t'), 0, 0), "Enregistrer sous");
  EXPECT_EQ(form.tcSettings->Tabs(), (QStringList{"Parcourir", "Modifier", "Imprimer"}));
  EXPECT_EQ(form.btnSaveAllChanges->Caption(), "Tout enregistrer");
  EXPECT_TRUE(LabelsOf(form.roWhiteBalance).contains("Température"));
  EXPECT_TRUE(LabelsOf(form.roPrinterSettings).contains("Imprimante :"));
  EXPECT_EQ(form.sbFullScreen->toolTip(), "Plein écran");
  EXPECT_EQ(form.sbAB->toolTip(), "Avant | Après");
  EXPECT_EQ(form.frameImageViewer->lbAfter->text(), "Après");
  form.actLoad->trigger();
  EXPECT_TRUE(filter.contains("JPEG (format Joint Photographic Experts Group) (*.jpg *.jpeg)")) << filter.toStdString();
  // Paper names in French, A4 chosen by the name its file gives it.
  QStringList papers;
  for (int i = 0; i < form.cbPaperFormat->count(); ++i) papers << form.cbPaperFormat->itemText(i);
  EXPECT_TRUE(papers.contains("Lettre ( 8,5x11 po )")) << papers.join(" / ").toStdString();
  EXPECT_EQ(form.cbPaperFormat->currentText(), "A4 ( 210x297 mm )");
  EXPECT_EQ(QFileInfo(form.AboutDocument()).fileName(), "About.fr.rtf");
  french.Module()->LangDispatcher->SetActiveLanguage(1);
  EXPECT_EQ(QFileInfo(form.AboutDocument()).fileName(), "About.rtf");
}

// Items of one menu, and the menus of the bar, answer distinct Alt keys in every language.
TEST(MainWindowTranslation, MenuAcceleratorsAreDistinctInEveryLanguage) {
  ChosenLanguage chosen(0);
  WindowFormHost host;
  TViewEditForm &form = *host.form;
  TsiLangDispatcher &dispatcher = *chosen.Module()->LangDispatcher;
  QList<QList<QAction *>> menus;
  menus << form.mbMainMenu->actions();
  for (QMenu *menu : form.findChildren<QMenu *>()) menus << menu->actions();
  for (int language = 1; language <= dispatcher.LanguageCount(); ++language) {
    dispatcher.SetActiveLanguage(language);
    for (const QList<QAction *> &items : menus) {
      QHash<QKeySequence, QString> taken;
      for (const QAction *item : items) {
        const QKeySequence alt = QKeySequence::mnemonic(item->text());
        if (alt.isEmpty()) continue;
        EXPECT_FALSE(taken.contains(alt)) << dispatcher.ActiveLanguageName().toStdString() << ": "
                                          << item->text().toStdString() << " and " << taken.value(alt).toStdString();
        taken.insert(alt, item->text());
      }
    }
  }
}

TEST(MainWindowTranslation, StartedInEnglishWithTheFileTheWindowKeepsItsEnglishTexts) {
  const SystemQtTranslations germanDesktop(QLocale(QLocale::German, QLocale::Germany));
  ChosenLanguage english(0);
  WindowFormHost host;
  EXPECT_EQ(host.form->miFile->title(), "File");
  EXPECT_EQ(host.form->actSave->text(), "Save\tCtrl+S");
  EXPECT_EQ(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText), "Strg+Z");
  EXPECT_EQ(host.form->btnStartPrint->Caption(), "Print");
  EXPECT_EQ(host.form->cbOrientation->itemText(1), "Album");
  EXPECT_TRUE(LabelsOf(host.form->roWhiteBalance).contains("Temperature"));
}

}  // namespace
