#pragma once

#include <QDir>
#include <QWidget>

#include <memory>
#include <vector>

class TSkinData;

// The pages of the file-name edit, the disk-space views, the folder combo box and the change notifier.
std::vector<std::unique_ptr<QWidget>> ShellPages(TSkinData& skin);
// Writes "files-shell-<page>.png" for every page; false when one could not be written.
bool WriteShellScreenshots(const QDir& dir, TSkinData& skin);
