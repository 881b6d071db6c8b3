#include "WindowFormHost.h"

#include "itemviews/layouts/OxbWrappedLineView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

QString Jpeg(const QString& folder, const QString& name, QRgb colour) {
  QImage image(320, 240, QImage::Format_RGB32);
  image.fill(colour);
  const QString path = folder + name;
  EXPECT_TRUE(image.save(path, "JPG"));
  return path;
}

void Drop(QWidget* target, const QStringList& files) {
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& file : files) urls << QUrl::fromLocalFile(file);
  data.setUrls(urls);
  const QPointF at(target->width() / 2, target->height() / 2);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
}

}  // namespace

// The real engine on a folder of generated pictures: browse the folder, step through it, open a dropped picture
// from elsewhere, and find it again at the next start.
TEST(MainWindowEndToEnd, BrowseStepDropAndReopen) {
  WindowFormHost host({}, false);
  const QRgb colours[] = {qRgb(200, 40, 40), qRgb(40, 200, 40), qRgb(40, 40, 200), qRgb(200, 200, 40)};
  QStringList pictures;
  for (int i = 0; i < 4; ++i) pictures << Jpeg(host.pictures, QStringLiteral("photo%1.jpg").arg(i), colours[i]);
  const QString elsewhere = host.folder.path() + "/elsewhere/";
  QDir().mkpath(elsewhere);
  const QString dropped = Jpeg(elsewhere, "dropped.jpg", qRgb(128, 128, 128));
  host.Create();
  TViewEditForm& form = *host.form;

  ASSERT_TRUE(host.LoadFolder(4));
  form.SetMode(0);
  EXPECT_FALSE(form.frameWelcome->isVisible());
  form.SetMode(1);

  // Next from nothing selected opens the first picture; four more steps come round to it again.
  QStringList opened;
  for (int step = 0; step < 5; ++step) {
    form.actNextImage->trigger();
    host.ChangeTimer().Fire();
    host.Flush();
    ASSERT_TRUE(form.frameImageViewer->IsImageLoaded()) << step;
    EXPECT_EQ(form.frameImageViewer->GetImageWidth(), 320);
    opened << QFileInfo(host.OpenPicture()).fileName();
  }
  EXPECT_EQ(opened, (QStringList{"photo0.jpg", "photo1.jpg", "photo2.jpg", "photo3.jpg", "photo0.jpg"}));
  EXPECT_EQ(form.windowTitle(), "photo0.jpg  -  VEK Kandra");
  EXPECT_TRUE(form.actSave->isEnabled());

  // A picture dropped on the editor opens, and the thumbnails and the tree follow its folder.
  QWidget* editor = form.frameImageViewer->ieMainImageControl;
  ASSERT_TRUE(editor);
  Drop(editor, {dropped, pictures[2]});
  host.Flush();
  EXPECT_EQ(host.OpenPicture(), dropped);
  EXPECT_TRUE(form.frameImageViewer->IsImageLoaded());
  EXPECT_TRUE(host.WaitFor([&] { return form.MainFileCollection->GetCount() == 1; }));
  EXPECT_EQ(QDir::cleanPath(form.MainFileCollection->Directory()), QDir::cleanPath(elsewhere));
  EXPECT_TRUE(host.TreeShows(elsewhere));

  // The next start comes back to it.
  form.close();
  host.Create();
  host.Flush();
  EXPECT_EQ(host.OpenPicture(), dropped);
  EXPECT_TRUE(host.form->frameImageViewer->IsImageLoaded());
  EXPECT_EQ(QDir::cleanPath(host.form->MainFileCollection->Directory()), QDir::cleanPath(elsewhere));
  EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(" | ").toStdString();
}
