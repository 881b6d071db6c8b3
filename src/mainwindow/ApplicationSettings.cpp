#include "mainwindow/ApplicationSettings.h"

#include "editing/PresetFile.h"
#include "shell/XMLWrapper.h"

#include <QLocale>

namespace {

const QString kValue = QStringLiteral("value");

bool AppendValue(XML::XMLNodeWrapper& parent, const QString& name, const QString& value) {
  XML::XMLNodeWrapper node = parent.AppendNode(name);
  return !node.IsEmpty() && node.SetAttributeValue(kValue, value);
}

}  // namespace

QString ApplicationSettings::FormatNumber(double value) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale.toString(value, 'g', 15);
}

bool ApplicationSettings::Load(const QString& fileName) {
  XML::XMLDocumentWrapper document;
  // Four values: a larger file is damaged, and reading it whole would build a tree of its size.
  if (!Presets::LoadSmallXmlDocument(document, fileName)) return false;
  const XML::XMLNodeWrapper root = document.GetRootNode();
  if (root.IsEmpty()) return false;
  const XML::XMLNodeWrapper path = root.GetNode(QStringLiteral("Path"));
  if (path.IsEmpty()) return false;
  QString value;
  path.GetAttributeValue(kValue, value, QString());
  Path = value;
  // The stored zoom and centre are not taken: a picture always comes back fitted and centred.
  Zoom = kFitZoom;
  ScrollX = kCentre;
  ScrollY = kCentre;
  return true;
}

bool ApplicationSettings::Save(const QString& fileName) const {
  XML::XMLDocumentWrapper document;
  XML::XMLNodeWrapper root = document.AppendNode(QStringLiteral("Settings"));
  if (root.IsEmpty()) return false;
  if (!AppendValue(root, QStringLiteral("Path"), Path) ||
      !AppendValue(root, QStringLiteral("Zoom"), FormatNumber(Zoom)) ||
      !AppendValue(root, QStringLiteral("ScrollX"), FormatNumber(ScrollX)) ||
      !AppendValue(root, QStringLiteral("ScrollY"), FormatNumber(ScrollY)))
    return false;
  return document.Save(fileName);
}
