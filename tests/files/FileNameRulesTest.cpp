/*
 * Tests the file name rules on their own, without an edit control. Check returns one fault for a
 * whole name, AcceptsTyped judges a single character, and CorrectingName repairs a text in place
 * and tells whether it changed. Each test takes its rules from one helper with a made-up drive
 * lookup, then alters the settings it is about, so no real path is touched.
 */
#include "controls/files/FileNameRules.h"

#include <gtest/gtest.h>

namespace {

// "/cd" is an optical disc, "/gone" lies on no drive, everything else on a fixed disk.
FileNameRules Rules(TFileNameType type = fntFullName) {
  FileNameRules rules;
  // WindowsNames and AllowSelectCd keep their defaults: Windows restrictions apply and optical
  // discs are refused. Tests that need otherwise set them afterwards.
  rules.FileNameType = type;
  // The match is by plain prefix, so a new test path such as "/cdata/x" would count as an optical
  // disc.
  rules.DriveTypeOf = [](const QString& path) {
    if (path.startsWith(QLatin1String("/cd"))) return DriveType::CDROM;
    if (path.startsWith(QLatin1String("/gone"))) return DriveType::NoRootDir;
    return DriveType::Fixed;
  };
  return rules;
}

struct CheckCase {
  const char* text;
  FileNameFault fault;
};

TEST(FileNameRules, FullNamesAgainstEveryRule) {
  // A reserved word counts only as a whole part of the path, in either case and with or without an
  // extension: "lpt9.log" fails while "COM10" and "xcon" pass. Two leading delimiters begin a
  // network name, which needs both a server and a share; a third makes it a delimiter fault.
  const CheckCase cases[] = {
      {"/home/me/photo.jpg", FileNameFault::None},
      {"x", FileNameFault::None},  // one character always passes
      {"photos/x.jpg", FileNameFault::CheckDrive},
      {"/cd/x", FileNameFault::ErrorDriveName},
      {"/gone/x", FileNameFault::ErrorDriveName},
      {"//server", FileNameFault::ErrorNetName},
      {"//server/", FileNameFault::ErrorNetName},
      {"//server/share", FileNameFault::None},
      {"///server/share", FileNameFault::ErrorDelimiter},
      {"/data//x", FileNameFault::ErrorDelimiter},
      {"/data /x", FileNameFault::Spacings},
      {"/data/ x", FileNameFault::Spacings},
      {"/data /x//y", FileNameFault::Spacings},  // spacing is reported before the doubled delimiter
      {"/data/COM1/x", FileNameFault::ReservedWord},
      {"/data/lpt9.log", FileNameFault::ReservedWord},
      {"/data/aux", FileNameFault::ReservedWord},
      {"/data/clock$", FileNameFault::ReservedWord},
      {"/data/COM10", FileNameFault::None},
      {"/data/Console", FileNameFault::None},
      {"/data/xcon", FileNameFault::None},
      {"/data/a*b", FileNameFault::FollowingCharacters},
      {"/data/a\\b", FileNameFault::FollowingCharacters},
  };
  const FileNameRules rules = Rules();
  // The name is added to the message because a failure in the loop would not otherwise show which
  // row it came from.
  for (const CheckCase& c : cases) EXPECT_EQ(rules.Check(QString::fromUtf8(c.text)), c.fault) << c.text;
}

TEST(FileNameRules, OpticalDiscsPassOnlyWhenAllowed) {
  FileNameRules rules = Rules();
  rules.AllowSelectCd = true;
  EXPECT_EQ(rules.Check("/cd/x"), FileNameFault::None);
  // Allowing discs must not let through a path that lies on no drive.
  EXPECT_EQ(rules.Check("/gone/x"), FileNameFault::ErrorDriveName);
}

TEST(FileNameRules, WithoutWindowsNamesOnlySlashAndNulAreRefused) {
  FileNameRules rules = Rules();
  rules.WindowsNames = false;
  EXPECT_EQ(rules.Check("/data/COM1/a*b:c?"), FileNameFault::None);
  // The text is joined from pieces because a plain C string would end at the NUL.
  EXPECT_EQ(rules.Check(QStringLiteral("/data/a") + QChar(0) + "b"), FileNameFault::FollowingCharacters);
  rules.FileNameType = fntFileNameOnly;
  EXPECT_EQ(rules.Check("con.txt"), FileNameFault::None);
  // With Windows names off, the slash is still refused here because a bare name cannot contain a
  // path delimiter.
  EXPECT_EQ(rules.Check("a/b"), FileNameFault::FollowingCharacters);
}

TEST(FileNameRules, BareNamesSkipTheDriveAndPathRules) {
  const FileNameRules rules = Rules(fntFileNameOnly);
  // A space before the dot passes, since the spacing rule belongs to paths.
  EXPECT_EQ(rules.Check("name .txt"), FileNameFault::None);
  EXPECT_EQ(rules.Check("con.txt"), FileNameFault::ReservedWord);
  EXPECT_EQ(rules.Check("a/b"), FileNameFault::FollowingCharacters);
  EXPECT_EQ(rules.Check("a?b"), FileNameFault::FollowingCharacters);
}

TEST(FileNameRules, TypedCharacters) {
  const FileNameRules full = Rules();
  const FileNameRules bare = Rules(fntFileNameOnly);
  EXPECT_TRUE(full.AcceptsTyped('/'));
  EXPECT_FALSE(bare.AcceptsTyped('/'));
  for (QChar c : QStringLiteral("\\:*?\"<>|")) EXPECT_FALSE(full.AcceptsTyped(c)) << QString(c).toStdString();
  EXPECT_FALSE(full.AcceptsTyped(QChar(0)));
  // Characters outside ASCII are allowed.
  EXPECT_TRUE(full.AcceptsTyped(QChar(0x00e9)));
  FileNameRules linuxOnly = Rules();
  linuxOnly.WindowsNames = false;
  EXPECT_TRUE(linuxOnly.AcceptsTyped(':'));
  EXPECT_FALSE(linuxOnly.AcceptsTyped(QChar(0)));
}

TEST(FileNameRules, CorrectingPastedNames) {
  struct Case {
    TFileNameType type;
    const char* pasted;
    const char* repaired;
  };
  // Refused characters are removed and runs of delimiters shrink to one, except for the leading
  // pair of a network name. A bare name keeps what follows the last delimiter, so "dir/" becomes
  // empty.
  const Case cases[] = {
      {fntFullName, "/data/a*b", "/data/ab"},
      {fntFullName, "/data/x*", "/data/x"},
      {fntFullName, "/data///x//y", "/data/x/y"},
      {fntFullName, "//server//share", "//server/share"},  // the network prefix survives
      {fntFileNameOnly, "/home/me/name.txt", "name.txt"},
      {fntFileNameOnly, "dir/", ""},
      {fntFullName, "/fine/name", "/fine/name"},
  };
  for (const Case& c : cases) {
    const FileNameRules rules = Rules(c.type);
    QString text = QString::fromUtf8(c.pasted);
    // The return value must be true exactly when the row's two texts differ; "/fine/name"
    // therefore expects false.
    EXPECT_EQ(rules.CorrectingName(text), qstrcmp(c.pasted, c.repaired) != 0) << c.pasted;
    EXPECT_EQ(text, QString::fromUtf8(c.repaired)) << c.pasted;
  }
}

}  // namespace
