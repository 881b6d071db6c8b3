#pragma once

#include <functional>

// Kinds of entries of the folder combo box, top to bottom.
enum TElementType { etUserFolder = 0, etSpecialFolder = 1, etBrowseItem = 2 };
// A set of kinds, one bit per kind.
using TElementTypes = unsigned;
constexpr TElementTypes ElementTypes(TElementType type) { return 1u << type; }
constexpr TElementTypes kAllElementTypes =
    ElementTypes(etUserFolder) | ElementTypes(etSpecialFolder) | ElementTypes(etBrowseItem);
using TElementTypesEvent = std::function<void(TElementTypes Value)>;

// Which of the user's special folders the folder combo box lists (documents, videos, music and pictures, the
// places the desktop's user-folder settings name). A change raises OnChange with the special-folder kind.
class TSpecialFolders {
 public:
  bool MyDocuments() const { return m_myDocuments; }
  void SetMyDocuments(bool value) { Set(m_myDocuments, value); }
  bool MyVideo() const { return m_myVideo; }
  void SetMyVideo(bool value) { Set(m_myVideo, value); }
  bool MyMusic() const { return m_myMusic; }
  void SetMyMusic(bool value) { Set(m_myMusic, value); }
  bool MyPictures() const { return m_myPictures; }
  void SetMyPictures(bool value) { Set(m_myPictures, value); }

  // Copies the four switches without raising OnChange.
  void Assign(const TSpecialFolders& source);

  TElementTypesEvent OnChange;

 private:
  void Set(bool& field, bool value);

  bool m_myDocuments = true;
  bool m_myVideo = true;
  bool m_myMusic = true;
  bool m_myPictures = true;
};
