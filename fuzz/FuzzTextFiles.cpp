// libFuzzer harness for the files the program reads beside its pictures, which a user or an installer may have
// changed. The input's first byte chooses:
//   0  an RTF document of the About box, drawn on a measuring canvas and into a small picture;
//   1  a translation file (.sil, or .sib when it starts with the compressed form's magic), read and written again;
//   2  the settings store's HKLM.json, read as the dialogs read their remembered sizes, then written back.

#include "platform/RegistryStore.h"
#include "platform/i18n/LanguageFile.h"
#include "shell/DialogSizeMemory.h"
#include "shell/RTFParser.h"
#include "shell/VEKRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString g_folder;
QFileDialog* g_files = nullptr;  // made once: a file dialog builds a file system model

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  file.write(bytes);
}

// Fixed sizes, so that a run does not depend on the fonts installed.
class MeasuringCanvas : public RTFCanvas {
 public:
  int TextWidth(const QString& text) override { return int(text.size()) * 7; }
  int TextHeight(const QString&) override { return 12; }
  void TextOut(int, int, const QString& text) override { m_drawn += text.size(); }
  int ClipWidth() override { return 120; }

 private:
  qsizetype m_drawn = 0;
};

void Rtf(const QByteArray& input) {
  const QString path = g_folder + QStringLiteral("/About.rtf");
  Write(path, input);
  RFTParser parser;
  MeasuringCanvas canvas;
  std::uint8_t charset = 0;
  parser.DrawFile(path, canvas, charset);
  QImage picture(64, 48, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&picture);
  parser.DrawFile(path, &painter, charset, 204);
}

void Translations(const QByteArray& input) {
  const QString path = g_folder + QStringLiteral("/VEKKandra.sil");
  Write(path, input);
  if (const auto table = LanguageFile::Load(path)) LanguageFile::Parse(LanguageFile::Format(*table));
}

void Settings(const QByteArray& input) {
  const QString path = g_folder + QStringLiteral("/HKLM.json");
  Write(path, input);
  QFile::remove(path + QStringLiteral(".corrupt"));
  const DialogSizeMemory open(QStringLiteral("Open"));
  QDialog dialog;
  DialogSizeMemory(QStringLiteral("Preset")).Restore(dialog);
  open.Restore(*g_files);
  VEKRegistry settings(HKEY_LOCAL_MACHINE, DialogSizeMemory::kSettingsKey);
  QStringList names;
  settings.ReadNames(names);
  settings.ReadSubKeys(names);
  for (const QString& name : names) {
    VEKRegistry key(HKEY_LOCAL_MACHINE, DialogSizeMemory::kSettingsKey + QLatin1Char('\\') + name);
    key.ReadFloat(QStringLiteral("Width"), 0.0);
    key.ReadString(QStringLiteral("Width"), QString());
  }
  open.Remember(*g_files);
  open.Restore(*g_files);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  static QApplication* app = new QApplication(*argc, *argv);
  (void)app;
  g_folder = QStringLiteral("/dev/shm/vek-fuzz-text-%1").arg(getpid());
  QDir().mkpath(g_folder);
  std::atexit([] { QDir(g_folder).removeRecursively(); });
  RegistryStore::SetFolder(g_folder);
  RegistryStore::SetLockTimeout(0);
  g_files = new QFileDialog(nullptr, QString(), g_folder);
  g_files->setOption(QFileDialog::DontUseNativeDialog);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  switch (data[0] % 3) {
    case 0: Rtf(input); break;
    case 1: Translations(input); break;
    default: Settings(input); break;
  }
  return 0;
}
