#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace EditorBase {
class PathConverter;
}
namespace XML {
class XMLNodeWrapper;
}

namespace Presets {

// What a preset file says about itself on its root element: name, translated names, filter value, catalog and
// thumbnail picture.
class PresetMetadata {
 public:
  // Display names by language code, in the order written; the first pair of a code counts.
  class Translator {
   public:
    // Each code and each name is cut to this many characters.
    static constexpr int MaxPartLength = 127;

    // Fills the table from "code:name;code:name;..." (Reading the codes trims them; names stay as written.)
    void Parse(const QString& text);
    bool Add(const QString& language, const QString& name);
    // Index of the first pair with exactly that code, -1 when none.
    int Find(const QString& language) const;
    // The name of that pair, empty when none.
    QString Get(const QString& language) const;
    int GetCount() const { return int(FLanguages.size()); }
    const QString& GetLanguage(int index) const { return FLanguages.at(index); }
    const QString& GetName(int index) const { return FNames.at(index); }

   private:
    QStringList FLanguages;
    QStringList FNames;
  };

  // Reads the file's root element; without a converter one is made for the file's folder. False when the file
  // does not load.
  bool LoadFromFile(const QString& path, const EditorBase::PathConverter* converter);
  // Reads the element's attributes; false only for an empty node. With a converter the thumbnail path is made
  // absolute, and dropped when it does not lie in the converter's folder.
  bool LoadFromNode(const XML::XMLNodeWrapper& node, const EditorBase::PathConverter* converter);
  // Takes the translation for that code as the display name when there is a non-empty one; true then.
  bool Translate(const QString& language);

  const QString& GetName() const { return FName; }
  const QString& GetDisplayName() const { return FDisplayName; }
  const QString& GetCatalog() const { return FCatalog; }
  const QString& GetThumbnailPath() const { return FThumbnailPath; }
  std::int32_t GetFilter() const { return FFilter; }
  const Translator& GetTranslator() const { return FTranslator; }

 private:
  QString FName;
  QString FDisplayName;
  QString FCatalog;
  QString FThumbnailPath;
  std::int32_t FFilter = 0;
  Translator FTranslator;
};

}  // namespace Presets
