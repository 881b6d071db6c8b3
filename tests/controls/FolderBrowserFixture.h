#pragma once

#include "controls/folderbrowser/FVMessageBox.h"
#include "controls/folderbrowser/TspJIXFileViewer.h"
#include "common/ShellTestTree.h"
#include "platform/MountChangeNotifier.h"
#include "platform/skin/TspSkinTreeView.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardItem>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A browser on a temporary tree (see ShellTestTree): home/ holds the pictures the tests browse. Device changes come
// from a notifier on the tree's own mount table, and any message box the browser would show fails the test.
class FolderBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree.IsValid());
    for (const char* folder : {"home/Photos/2024/May", "home/Photos/2023", "home/Docs"}) ASSERT_TRUE(tree.MakeDir(folder));
    notifier = std::make_unique<MountChangeNotifier>(tree.Path(QStringLiteral("mountinfo")));
  }
  void TearDown() override { browser.reset(); }

  // Makes the browser (shown offscreen, so it builds itself) and waits for its first reads.
  TspJIXFileViewer* Make(TspJIXFileViewerStyles styles = kDefaultFileViewerStyles,
                         const std::function<void(TspJIXFileViewer&)>& before = {}) {
    browser = std::make_unique<TspJIXFileViewer>();
    browser->SetViewStyle(styles);
    browser->SetDeviceNotifier(notifier.get());
    browser->resize(600, 400);
    if (before) before(*browser);
    browser->show();
    Settle();
    return browser.get();
  }

  // Waits until every folder read has been shown (bounded).
  bool Settle(int ms = 5000) {
    QDeadlineTimer deadline(ms);
    do {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (!browser->IsReading()) {
        QCoreApplication::processEvents();
        if (!browser->IsReading()) return true;
      }
    } while (!deadline.hasExpired());
    return false;
  }
  // Waits for a condition (bounded), letting reads, timers and watchers run.
  static bool WaitFor(const std::function<bool()>& condition, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
      if (deadline.hasExpired()) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }

  QString P(const char* rel) const { return tree.Path(QString::fromUtf8(rel)); }
  bool Go(const char* rel) {
    browser->SetPath(P(rel));
    return Settle() && browser->Path() == P(rel);
  }
  QStringList ChildTexts(QStandardItem* node) const {
    QStringList texts;
    for (QStandardItem* child : TspJIXFileViewer::ChildNodes(node)) texts << child->text();
    return texts;
  }
  QStandardItem* Child(QStandardItem* node, const QString& text) const {
    for (QStandardItem* child : TspJIXFileViewer::ChildNodes(node))
      if (child->text() == text) return child;
    return nullptr;
  }
  QStringList ListNames() const {
    QStringList names;
    for (int i = 0; i < browser->EntryCount(); ++i) names << browser->GetShellItem(i)->Name;
    return names;
  }
  int Row(const QString& name) const { return ListNames().indexOf(name); }

  ShellTestTree tree;
  std::unique_ptr<MountChangeNotifier> notifier;
  FVMessageBox::Scope noMessages{[](QWidget*, const QString& text, const QString&, QMessageBox::StandardButtons) {
    ADD_FAILURE() << "unexpected message: " << text.toStdString();
    return QMessageBox::Ok;
  }};
  std::unique_ptr<TspJIXFileViewer> browser;
};
