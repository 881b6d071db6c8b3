#pragma once

#include "platform/shellnamespace/DriveInfo.h"
#include "platform/shellnamespace/ShellFolder.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// The kind of drive that holds a path, as the browser's drive switches ask it. Called on reading threads, so a
// source must be thread-safe. The default reads the mount table once per folder read.
using TFVDriveKindSource = std::function<DriveType(const QString& path)>;

// Which drive kinds a read leaves out (the browser's switches that are off).
struct FVDriveFilter {
  bool hideRemovable = false;
  bool hideCD = false;
  bool hideRAM = false;
  TFVDriveKindSource kinds;  // null: the mount table

  bool Active() const { return hideRemovable || hideCD || hideRAM; }
};

// What to read: a folder named by its absolute list, with the shell's enumeration flags.
struct FVReadRequest {
  ShellFolderPtr desktop;
  QByteArray list;  // the folder's absolute item-ID list, as bytes
  quint32 flags = 0;
  bool forTree = false;  // children of a tree node: sorted from the desktop, with sub-folder and icon answers
  FVDriveFilter drives;
  // Files must carry one of these extensions (with the dot, any case) unless it holds ".*"; no list lets all in.
  bool useExtensions = false;
  QStringList extensions;
  QList<QByteArray> skipped;  // absolute lists never listed (control panel, recycle bin)
};

struct FVReadItem {
  QByteArray relative;  // one-item list relative to the folder
  QByteArray full;      // absolute list
  QString name;         // in-folder display name
  QString parsingName;  // the full path
  bool folder = false;
  bool hasSubFolders = false;  // tree reads only
  int icon = 0;                // tree reads only: closed and open small icons
  int openIcon = 0;
};

struct FVReadResult {
  bool bound = false;       // the folder could be reached
  bool enumerated = false;  // and its entries read
  ShellFolderPtr folder;
  std::vector<FVReadItem> items;  // in the shell's order
};
using FVReadResultPtr = std::shared_ptr<const FVReadResult>;

// Reads folders on threads of its own, so a slow or sleeping disk never stalls the window. Each read has a ticket;
// its result comes back on the GUI thread through a queued call, unless the ticket was cancelled first (a node that
// collapsed, a list that moved on). Destroying the reader cancels every read and waits for the threads, which stop
// at the next entry they look at.
class FVFolderReader : public QObject {
  Q_OBJECT
 public:
  using Done = std::function<void(quint64 ticket, const FVReadResultPtr& result)>;

  explicit FVFolderReader(QObject* parent = nullptr);
  ~FVFolderReader() override;

  quint64 Start(FVReadRequest request, Done done);
  void Cancel(quint64 ticket);
  void CancelAll();
  // Reads started and neither delivered nor cancelled.
  int Pending() const { return static_cast<int>(m_pending.size()); }

  // The read itself, on the calling thread; stops early when `cancelled` turns true.
  static FVReadResultPtr Read(const FVReadRequest& request, const std::atomic_bool& cancelled);
  // Whether the drive switches hide the item at this path.
  static bool HiddenByDrive(const FVDriveFilter& filter, const DriveInfo* table, const QString& path);

 private:
  void Deliver(quint64 ticket, const FVReadResultPtr& result);

  struct Reading {
    std::shared_ptr<std::atomic_bool> cancelled;
    Done done;
  };
  QHash<quint64, Reading> m_pending;
  quint64 m_nextTicket = 1;
  QThreadPool m_pool;
};
