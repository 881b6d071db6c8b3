#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What the store of changed photos keeps of one photo: the name, without folder, of the editor's state file, and the
// photo file's size and modification time when its edits were stored (the edits apply to that file only).
struct TempPaths {
  QString StateFile;
  qint64 PhotoSize = -1;
  qint64 PhotoModifiedMs = 0;
  bool operator==(const TempPaths& other) const = default;
};

// The files the store of changed photos keeps for one photo, all named after the photo's number n:
//   n_xml.xml      the editor's state          n_xml.vekpack  the pack the batch save writes from
//   n_xml.iwe      the editor's side data      n_wtm.xml      text watermark     n_iwtm.xml  image watermark
// Every name is derived from the state file's name alone, never from the folder it lies in, so a folder whose
// path happens to hold "_xml" or ".xml" cannot change which files are meant.
class ChangedPhotoFiles {
 public:
  // Numbers run from 0 to this one.
  static constexpr int MaxNumber = 32767;
  // Draws a number in 0..MaxNumber; injected by tests.
  using NumberSource = std::function<int()>;

  static NumberSource DefaultNumberSource();

  static QString StateFileName(int number);
  // The number a state file name was made from; -1 when the name is not one of ours.
  static int NumberOf(const QString& stateFile);
  static QString PackFileName(const QString& stateFile);
  static QString CompanionFileName(const QString& stateFile);
  static QString TextWatermarkFileName(const QString& stateFile);
  static QString ImageWatermarkFileName(const QString& stateFile);
  // The five files in the order they are deleted: state, pack, side data, text watermark, image watermark.
  static QStringList AllFileNames(const QString& stateFile);

  // A number for which `taken` is false. Random draws first; after a bounded number of collisions the numbers
  // are walked from a drawn start, so a poor source or a nearly full range still ends. -1 when every number is
  // taken.
  static int DrawFreeNumber(const NumberSource& source, const std::function<bool(int)>& taken);
};
