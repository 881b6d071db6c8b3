#pragma once

#include <QString>
#include <functional>

// Pictures on a disc cannot be written where they lie: a save whose target is on an optical drive (or a
// read-only disc file system) goes, after the user agreed, into a per-user staging folder under the same name.
class CDBurning {
 public:
  // True when the path lies on a drive that must be redirected; tests put their own answer here.
  using DriveProbe = std::function<bool(const QString& path)>;

  // The system's answer: a disc drive (optical device or disc file system) mounted read-only.
  static bool IsOpticalDrive(const QString& path);
  // The staging folder inside the per-user folder (with a trailing "/"), made when missing; empty when it cannot
  // be made.
  static QString StagingFolder(const QString& perUserFolder);
  // The staging folder + the target's file name.
  static QString RedirectedTarget(const QString& stagingFolder, const QString& target);
};
