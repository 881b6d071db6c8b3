#pragma once

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>

#include "platform/Geometry.h"
#include "platform/skin/SkinFieldVisitor.h"

class IniText;

// What a loaded skin holds, for checking an entry's references into it: the size of every picture (an invalid
// size for a picture that could not be decoded) and the number of cursors.
struct TspSkinReferences {
  QList<QSize> PictureSizes;
  int CursorCount = 0;

  bool IsPicture(int index) const;
  // An index that names no usable picture becomes -1.
  void FixPictureIndex(int& index) const;
  // A rectangle that does not lie inside the picture becomes empty; nothing changes without a picture.
  void FixPictureRect(int pictureIndex, TRect& rect) const;
};

// One entry of a skin's control list: the base of every skin-data class. It holds the entry name (which is also
// the name of the skin section that holds the entry's keys) and the keys every entry has. A class lists its keys
// in DescribeFields, which serves construction values, reading and writing alike; LoadFromFile and SaveToFile
// stay virtual for classes whose sections are more than a list of keys.
class TspDataSkinControl {
 public:
  explicit TspDataSkinControl(const QString& name);
  virtual ~TspDataSkinControl();
  TspDataSkinControl(const TspDataSkinControl&) = delete;
  TspDataSkinControl& operator=(const TspDataSkinControl&) = delete;

  // Reads the section named IDName; missing keys (or a missing section) give the defaults.
  virtual void LoadFromFile(const IniText& ini);
  // Erases the section named IDName and writes every key.
  virtual void SaveToFile(IniText& ini);

  // Every key of the class, bases first. Derived classes add theirs through TspSkinDataFields.
  virtual void DescribeFields(SkinFieldVisitor& v);

  // Called once the skin's pictures and cursors are known: references that name nothing usable fall back to
  // their defaults, so a control draws its default look rather than garbage. Derived classes with picture
  // indexes of their own extend it.
  virtual void CheckReferences(const TspSkinReferences& refs);

  // Classes that do not model their keys keep every key they do not ask for, in order, and write them back, so
  // a skin survives a load and a save unchanged.
  virtual bool KeepsUnknownKeys() const { return false; }

  const QString IDName;
  int PictureIndex = -1;
  int MaskPictureIndex = -1;
  int CursorIndex = -1;
  TRect SkinRect;
  QList<QPair<QString, QString>> UnknownKeys;
};

// The pattern of every table-driven skin-data class: `class X : public TspSkinDataFields<X, Base>` with a public
// `void DescribeOwnFields(SkinFieldVisitor&)` that lists only X's own keys, and a constructor that calls
// InitialiseOwnFields() (it cannot run earlier: X's members do not exist while its bases are built). A class
// without keys of its own derives from its base directly.
template <class Self, class Base>
class TspSkinDataFields : public Base {
 public:
  explicit TspSkinDataFields(const QString& name) : Base(name) {}

  void DescribeFields(SkinFieldVisitor& v) override {
    Base::DescribeFields(v);
    static_cast<Self*>(this)->DescribeOwnFields(v);
  }

 protected:
  void InitialiseOwnFields() {
    SkinDefaultsVisitor defaults;
    static_cast<Self*>(this)->DescribeOwnFields(defaults);
  }
};
