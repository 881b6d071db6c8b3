#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// File and folder helpers. Paths use "/"; a path's "drive" is the mount point that holds it. A file whose owner
// may not write it counts as read-only: these functions refuse to delete or overwrite it, as they would a
// read-only file elsewhere, whoever runs the program. Recursive walks never follow a link to a folder, and skip
// subfolders whose names begin with a full stop.
namespace VEKUTILS {

struct FILETIME {
  std::uint32_t dwLowDateTime = 0;
  std::uint32_t dwHighDateTime = 0;
};

// Answers of a copy progress routine, and why it was called.
inline constexpr std::uint32_t PROGRESS_CONTINUE = 0;
inline constexpr std::uint32_t PROGRESS_CANCEL = 1;
inline constexpr std::uint32_t PROGRESS_STOP = 2;
inline constexpr std::uint32_t PROGRESS_QUIET = 3;
inline constexpr std::uint32_t CALLBACK_CHUNK_FINISHED = 0;
inline constexpr std::uint32_t CALLBACK_STREAM_SWITCH = 1;
// Copy flag: fail when the target exists.
inline constexpr unsigned long COPY_FILE_FAIL_IF_EXISTS = 1;

// Called once before a file's data (stream switch) and after every chunk. The file descriptors are the open
// source and target; data is always null.
using CopyProgressRoutine = std::function<std::uint32_t(
    std::int64_t totalFileSize, std::int64_t totalBytesTransferred, std::int64_t streamSize,
    std::int64_t streamBytesTransferred, std::uint32_t streamNumber, std::uint32_t callbackReason, int sourceFile,
    int destinationFile, void* data)>;

// 0 nothing, 1 a file, 2 a folder; one trailing "/" is ignored.
short FileExists(const QString& path);
bool DirectoryExists(const QString& path);
// 0 for a folder or nothing.
std::uint64_t FileSize(const QString& path);
std::uint64_t DirectorySize(const QString& folder);
// True for a missing folder; false for one that cannot be listed.
bool IsDirectoryEmpty(const QString& folder);
int FileCount(const QString& folder, bool recursive);
// Bytes free to the user on the file system holding the path (which need not exist yet); 0 for an empty path, -1
// when it cannot be asked.
std::int64_t DiskFree(const QString& path);
bool GetDiskFreeSpaceA(const QString& folder, std::uint64_t& freeBytes);
bool ValidFileTime(const FILETIME& time);

// Copies one file. The target is replaced only when the copy is complete: a failed or cancelled copy leaves an
// existing target as it was. A non-zero cancel flag (read while copying) cancels. The copy keeps the source's
// permissions and modification time.
bool CopyFileA(const QString& source, const QString& target, const CopyProgressRoutine& progress, int* cancel,
               unsigned long copyFlags);
// Copies a tree, creating the target with its parents. The progress routine sees the whole tree's size and bytes.
// Links are copied as links.
bool CopyDirectory(const QString& source, const QString& target, const CopyProgressRoutine& progress, int* cancel,
                   unsigned long copyFlags, long depth = 0);
// Deletes everything in the folder, and the folder itself unless keepFolder. Goes on after a failure and answers
// false when anything could not be deleted or listed; true for a folder that does not exist. Links are removed,
// never followed.
bool DeleteDirectory(const QString& folder, bool keepFolder);

// One string of the file's version block ("ProductName", "FileVersion", ..., or "Language"); "0.0.0.0" when the
// file, its block or the key is missing.
QString GetVersionInfo(const QString& file, const QString& key);
QString FileVersion(const QString& file);
// The first 1, 2 or 3 numbers of the file version; any other count gives the version text unchanged.
QString FileVersion(const QString& file, long parts);
// "A" plus the index of the lowest of the bits 0 to 25 that is set; "[" when none is.
QChar FirstDriveFromMask(unsigned long mask);
// The mount point holding the path; empty for a relative path.
QString ExtractDrive(const QString& path);
// The path below its mount point, starting with "/".
QString ExcludeDrive(const QString& path);
// False when the name holds any of \ / : * ? " < > |, which some file systems the pictures travel to refuse.
bool CheckFileName(const QString& name);
// folder/base_001.ext, base_002.ext, ... up to 099: the first that does not exist; empty when all do.
QString GenerateFileName(const QString& folder, const QString& base, const QString& extension);
// "1023 bytes", "1 kb", "1.01 Mb", "2.00 Gb".
QString MinimizeFileSize(std::uint64_t size);
// The temporary folder with a trailing "/"; false, and the path unchanged, when there is none.
bool GetTempPathA(QString& path);
// Creates a new empty file "VEK….tmp" in the temporary folder, readable by its owner only.
bool GetTempFileNameA(QString& path);

// Asks the system to power off or restart; force overrides programs that hold the session open.
bool ShutdownWindows(bool reboot, bool force);
// Who carries out ShutdownWindows: the program and its arguments. Tests put a recorder here; an empty function
// restores the system's service manager.
using CommandLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;
void SetShutdownLauncher(CommandLauncher launcher);

}  // namespace VEKUTILS
