#pragma once

#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

#include "platform/skin/TspSkinCustomControl.h"

class TJIXDiskInfoSkinData;

// What the file system says about the disk that holds a path, in bytes.
struct DiskSpace {
  double Total = 0;
  double FreeForCaller = 0;
};
// Asks about the disk of a path; nullopt when the question fails.
using TDiskSpaceSource = std::function<std::optional<DiskSpace>(const QString& path)>;

// A bar of the space of one disk: the used part, the free part and, when asked, the part the owner plans to use
// (the remaining part), with a legend below. It asks the disk again every kPollInterval ms, off the GUI thread (a
// hung network mount must not freeze the window; a poll is skipped while the last one still waits). A disk that
// cannot be asked shows "unknown" and no segments, never a full disk.
class TJIXDiskInfo : public TspSkinCustomControl {
  Q_OBJECT
 public:
  static constexpr int kPollInterval = 3000;

  // An empty source asks the file system.
  explicit TJIXDiskInfo(QWidget* parent = nullptr, TDiskSpaceSource source = {});
  ~TJIXDiskInfo() override;

  // "12.34 MB" or "1.50 GB": four significant digits shown with two decimals, in the locale's separator.
  static QString SizeText(double bytes);
  static std::optional<DiskSpace> FileSystemSpace(const QString& path);

  bool EnableRemaining() const { return m_enableRemaining; }
  void setNeedRemaining(bool value);
  const QString& DiskLitter() const { return m_diskLitter; }
  // Measures the disk of a path (an empty text is ignored) and repaints.
  void fillDiskInfo(const QString& path);
  const QString& CaptionUsed() const { return m_captionUsed; }
  void setCaptionUsed(const QString& value);
  const QString& CaptionFree() const { return m_captionFree; }
  void setCaptionFree(const QString& value);
  const QString& CaptionRemaining() const { return m_captionRemaining; }
  void setCaptionRemaining(const QString& value);
  void setRemainingSpace(double bytes);
  // Fractions set by hand, until the next poll.
  void setDbgUsedSpace(double fraction);
  void setDbgRemainingSpace(double fraction);

  bool Known() const { return m_known; }
  double TotalSize() const { return m_total; }
  double UsedFraction() const { return m_usedFraction; }
  double RemainingFraction() const { return m_remainingFraction; }
  const QString& UsedText() const { return m_usedText; }
  const QString& FreeText() const { return m_freeText; }
  const QString& RemainingText() const { return m_remainingText; }
  // One poll, as the timer runs it: the source is asked on a pool thread and the answer shown when it comes.
  void OnTimer();
  bool PollRunning() const { return m_pollRunning; }
  bool Polling() const { return m_timer.isActive(); }

  void ChangeSkinData() override;

 protected:
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;

 private:
  const TJIXDiskInfoSkinData* BarEntry() const;
  void DrawControl(QImage& image);
  void PrepareDrawCanvas(QPainter& p);
  void DrawUsedSpace(QPainter& p);
  void DrawFreeSpace(QPainter& p);
  void DrawRemainingSpace(QPainter& p);
  void DrawLegendSpace(QPainter& p);
  int RemainingEnd() const;
  void UpdateRemainingFraction();
  void ShowSpace(const std::optional<DiskSpace>& space);

  TDiskSpaceSource m_source;
  QString m_diskLitter;
  bool m_known = false;
  double m_total = 0, m_free = 0, m_used = 0, m_remaining = 0;
  double m_usedFraction = 0, m_remainingFraction = 0;
  QString m_usedText, m_freeText, m_remainingText;
  QString m_captionUsed = QStringLiteral("Used");
  QString m_captionFree = QStringLiteral("Free");
  QString m_captionRemaining = QStringLiteral("Remaining");
  bool m_enableRemaining = false;
  QTimer m_timer;
  bool m_pollRunning = false;
  // Cleared by the destructor, so an answer that comes after it is dropped.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
