#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include "externals/activexctrls/VEKMediaCore3.h"

class ICommand;
class IHistoryStack;
class IViewSettings;

// The image editor: holds, shows and edits one picture. Everything is called, and everything is reported, on the
// GUI thread; heavy work runs on the editor's own threads.
//
// Commands: the adjustment set "Background" (107) always exists and keeps the same parameter objects for the
// editor's life; the tools (100 retouch, 102 crop, 103 resize, 104 brush, 105 red-eye, 110 print) run one at a time
// between StartCommand and StopCommand. Every edit is a step of the undo stack.
class IImageEditor : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // False only when the picture is refused (too large for the memory); a file that cannot be decoded opens as a
  // picture of 0 x 0 pixels.
  virtual bool Open(const QString& path) = 0;
  // The edited picture at full resolution with its watermarks, by the path's extension, metadata kept.
  virtual bool Save(const QString& path) = 0;
  virtual IViewSettings* GetViewSettings() = 0;

  virtual bool StartCommand(int commandId) = 0;
  virtual ICommand* GetCommand() = 0;
  virtual bool StopCommand(bool apply) = 0;
  virtual ICommand* GetBackgroundCommand(int commandId = 107) = 0;

  virtual IHistoryStack* GetUndoStack() = 0;
  virtual IHistoryStack* GetRedoStack() = 0;

  // The edited picture, long side at most 400 pixels; null without a picture.
  virtual MediaFramePtr GetThumbnail() = 0;
  // 4 x 256 counts: red, green, blue and grey (luminance) of the edited picture; empty without a picture.
  virtual QVector<int> GetHistogramm() = 0;
  virtual QString GetMetaData() = 0;
  virtual bool SetMetaData(const QString& xml) = 0;

  virtual void SetAdditionalParam(const QString& name, const QVariant& value) = 0;
  virtual QVariant GetAdditionalParam(const QString& name) = 0;

  // The edit of the open picture to "<stem>.xml" plus "<stem>.vekpack" and "<stem>.iwe" beside it, and back.
  virtual bool SaveState(const QString& statePath) = 0;
  virtual bool LoadState(const QString& statePath) = 0;
  // Writes the picture a pack describes without touching the picture that is open.
  virtual bool FastSave(const QString& packPath, const QString& resultPath) = 0;

 signals:
  void OnDoubleClick();
  void OnStartProgress();
  void OnProgress(int percent);
  void OnFinishProgress();
  void OnChangePreview();
};
