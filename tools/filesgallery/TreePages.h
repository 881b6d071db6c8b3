#pragma once

#include <QDir>

#include <memory>
#include <vector>

class QWidget;
class TSkinData;

// The tree view, the tree combo box and the image list view pages of the gallery.
std::vector<std::unique_ptr<QWidget>> TreePages(TSkinData& skin);
bool WriteTreeScreenshots(const QDir& dir, TSkinData& skin);
