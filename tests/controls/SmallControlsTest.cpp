/*
 * Checks three small controls: a spinner drawn from fading dashes, a view for animated pictures,
 * and a helper that hands dropped files to a handler. The spinner and the view are driven through
 * their own methods and looked at through their state or a grabbed picture. The drag tests send Qt
 * drag events straight to a widget chosen with SetDADComponent. OnDragFinish runs from the event
 * loop after the drop has returned, so a test has to process events before it looks at the result.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDropEvent>
#include <QMimeData>
#include <QMovie>
#include <QUrl>
#include <functional>

#include "controls/jix/TJIXDragFiles.h"
#include "controls/jix/TJIXGifView.h"
#include "controls/jix/TJIXProcessingIndicator.h"

namespace {

// A 1 x 1 animated GIF of two frames (black, then white), written out by hand.
QByteArray TwoFrameGif() {
  const unsigned char bytes[] = {
      'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,  // screen 1 x 1, two-colour table
      0, 0, 0, 255, 255, 255,                                 // black, white
      0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0,
      0x21, 0xF9, 4, 0, 10, 0, 0, 0,                // 100 ms
      0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,  // pixel 0
      0x21, 0xF9, 4, 0, 10, 0, 0, 0,
      0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0,  // pixel 1
      0x3B};
  // The size is passed because the data contains zero bytes, at which a plain C string would end.
  // The bytes are copied, so the result outlives the local array.
  return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

QByteArray StillPng() {
  QImage image(2, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

// Drags the addresses over the target and, when it takes the drag, drops them; `handedOnInDrop` tells whether anything
// was handed on before the drop returned. The event loop then runs what the drop left for it.
void SendDrop(QWidget* target, const QList<QUrl>& urls, int* accepted = nullptr,
              const std::function<bool()>& handedOnInDrop = {}) {
  QMimeData data;
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // sendEvent calls the target directly and returns when it is done, so the answer can be read
  // from the event right away. The event only points to the data, which has to live through both
  // events.
  QApplication::sendEvent(target, &enter);
  if (accepted) *accepted = enter.isAccepted();
  // A target that refuses the drag gets no drop.
  if (!enter.isAccepted()) return;
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  if (handedOnInDrop) {
    EXPECT_FALSE(handedOnInDrop()) << "the source would wait on the handler";
  }
  // Without this turn of the event loop the handler would not have run when the caller checks its
  // list.
  QCoreApplication::processEvents();
}

}  // namespace

TEST(TJIXProcessingIndicator, DashesFadeAroundTheRingFromTheStep) {
  TJIXProcessingIndicator spinner;
  const struct {
    int dashes;
    std::vector<int> alphas;
  } cases[] = {{10, {50, 70, 90, 110, 130, 150, 170, 190, 210, 230}}, {7, {50, 78, 107, 135, 164, 192, 221}}};
  // Dash i gets 50 + i * 200 / count, rounded down. With 7 dashes, dash 1 gives 50 + 28 = 78 and
  // dash 6 gives 50 + 171 = 221.
  for (const auto& c : cases) {
    spinner.SetDashCount(c.dashes);
    std::vector<int> alphas;
    for (int i = 0; i < c.dashes; ++i) alphas.push_back(spinner.DashAlpha(i));
    EXPECT_EQ(alphas, c.alphas) << c.dashes;
  }
  spinner.SetDashCount(10);
  spinner.Tick();
  spinner.Tick();
  EXPECT_EQ(spinner.Step(), 2);
  EXPECT_EQ(spinner.DashAlpha(2), 50);   // the dimmest sits at the step
  EXPECT_EQ(spinner.DashAlpha(1), 230);  // the brightest just before it
  // Two ticks and eight more make ten, which takes the step around the ring of ten dashes to 0.
  for (int i = 0; i < 8; ++i) spinner.Tick();
  EXPECT_EQ(spinner.Step(), 0);
}

TEST(TJIXProcessingIndicator, SpeedAndDashCountStayInTheirRanges) {
  TJIXProcessingIndicator spinner;
  const struct {
    int speed, interval;
  } speeds[] = {{0, 1000}, {7, 142}, {500, 10}, {-3, 1000}};
  for (const auto& s : speeds) {
    spinner.SetSpeed(s.speed);
    EXPECT_EQ(spinner.TimerInterval(), s.interval) << s.speed;
  }
  spinner.SetDashCount(3);
  EXPECT_EQ(spinner.DashCount(), 5);
  spinner.SetDashCount(1000);
  EXPECT_EQ(spinner.DashCount(), 100);
}

TEST(TJIXProcessingIndicator, SpinsOnlyWhileEnabledInItsColour) {
  TJIXProcessingIndicator spinner;
  // At this size the centre is 30,30, and the point 30,50 tested below lies 20 under it, between
  // the quarter at 15 and the half at 30.
  spinner.resize(60, 60);
  EXPECT_TRUE(spinner.TimerActive());
  spinner.setEnabled(false);
  EXPECT_FALSE(spinner.TimerActive());
  EXPECT_EQ(spinner.grab().toImage().pixelColor(30, 50).alpha(), 0);  // nothing drawn while disabled
  spinner.setEnabled(true);
  EXPECT_TRUE(spinner.TimerActive());
  spinner.SetDashColor(clRed);
  const QImage picture = spinner.grab().toImage();
  // Dash 0 points straight down from the centre, between a quarter and a half of the size.
  const QColor dash = picture.pixelColor(30, 50);
  EXPECT_GT(dash.alpha(), 0);
  EXPECT_GT(dash.red(), 200);
  EXPECT_LT(dash.green(), 40);
}

TEST(TJIXGifView, AnimatesAnAnimatedPictureAndObeysItsOperations) {
  TJIXGifView view;
  ASSERT_TRUE(view.LoadFromData(TwoFrameGif()));
  ASSERT_TRUE(view.Animation());
  EXPECT_EQ(view.Animation()->frameCount(), 2);
  EXPECT_NE(view.Animation()->state(), QMovie::Running);  // hidden: resting
  view.show();
  EXPECT_EQ(view.Animation()->state(), QMovie::Running);
  view.PauseAnimation();
  EXPECT_EQ(view.Animation()->state(), QMovie::Paused);
  view.ResumeAnimation();
  EXPECT_EQ(view.Animation()->state(), QMovie::Running);
  view.StopAnimation();
  EXPECT_EQ(view.Animation()->state(), QMovie::NotRunning);
  view.StartAnimation();
  EXPECT_EQ(view.Animation()->state(), QMovie::Running);
  view.SetThreadPriority(tpHighest);
  EXPECT_EQ(view.GetThreadPriority(), tpHighest);
  view.hide();
  // Hiding pauses the animation instead of stopping it, and showing the view sets it running
  // again.
  EXPECT_EQ(view.Animation()->state(), QMovie::Paused);
  view.show();
  EXPECT_EQ(view.Animation()->state(), QMovie::Running);
}

TEST(TJIXGifView, WithoutAnAnimationTheOperationsDoNothing) {
  TJIXGifView view;
  ASSERT_TRUE(view.LoadFromData(StillPng()));
  EXPECT_FALSE(view.Animation());
  EXPECT_FALSE(view.pixmap().isNull());
  view.SetThreadPriority(tpHighest);
  // With no animation there is nothing to take the priority, so the earlier call has no effect and
  // the answer is tpIdle.
  EXPECT_EQ(view.GetThreadPriority(), tpIdle);
  view.StartAnimation();
  view.PauseAnimation();
  EXPECT_FALSE(view.LoadFromData(QByteArray("not a picture")));
  // A load that fails also clears the picture shown before it.
  EXPECT_TRUE(view.pixmap().isNull());
  EXPECT_EQ(view.GetThreadPriority(), tpIdle);
}

TEST(TJIXDragFiles, ADropHandsOverItsFilesInOrder) {
  QWidget first, second;
  TJIXDragFiles drag;
  std::vector<QStringList> drops;
  drag.OnDragFinish = [&](QObject* sender, const QStringList& files) {
    EXPECT_EQ(sender, &drag);
    drops.push_back(files);
  };
  drag.SetDADComponent(&first);
  EXPECT_TRUE(first.acceptDrops());
  int accepted = 0;
  SendDrop(&first,
           {QUrl::fromLocalFile("/pics/b.jpg"), QUrl::fromLocalFile("/pics/a.jpg"), QUrl("https://example.org/c.jpg"),
            QUrl("file://server/pics/e.jpg"), QUrl("file://localhost/pics/c%20d.png")},
           &accepted, [&] { return !drops.empty(); });
  EXPECT_TRUE(accepted);
  ASSERT_EQ(drops.size(), 1u);
  // Three of the five addresses remain, in the order they were dropped. The web address and the
  // file on another host are left out, while localhost counts as this machine and %20 becomes a
  // blank.
  EXPECT_EQ(drops[0], QStringList({"/pics/b.jpg", "/pics/a.jpg", "/pics/c d.png"}));
  // Nothing here is a file of this machine: the drag is not taken.
  SendDrop(&first, {QUrl("https://example.org/c.jpg"), QUrl("smb://server/pics/e.jpg")}, &accepted);
  EXPECT_FALSE(accepted);

  drag.SetDADComponent(&second);
  // Choosing another target gives the old one its own setting back, so the drag sent to it next is
  // refused and the count stays at 1.
  EXPECT_FALSE(first.acceptDrops());
  SendDrop(&first, {QUrl::fromLocalFile("/pics/x.jpg")});
  EXPECT_EQ(drops.size(), 1u);
  SendDrop(&second, {QUrl::fromLocalFile("/pics/y.jpg")});
  EXPECT_EQ(drops.size(), 2u);

  drag.SetDADComponent(nullptr);
  EXPECT_FALSE(second.acceptDrops());
  EXPECT_EQ(drag.DragDropComponent(), nullptr);
}

// On the desktop every reading of a drag's data asks the other program and waits for its answer.
class CountedReads : public QMimeData {
 public:
  // Mutable because retrieveData is const and still has to count.
  mutable int reads = 0;

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
    ++reads;
    return QMimeData::retrieveData(mimeType, type);
  }
};

TEST(TJIXDragFiles, TheDragIsReadOnEnteringAndNotOnEveryMove) {
  QWidget target;
  TJIXDragFiles drag;
  drag.SetDADComponent(&target);
  // One pass uses a drag that is taken and one a drag that is refused, since the refusal has to be
  // remembered as well.
  for (const bool files : {true, false}) {
    CountedReads data;
    data.setUrls({files ? QUrl::fromLocalFile("/pics/a.jpg") : QUrl("https://example.org/a.jpg")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    EXPECT_EQ(enter.isAccepted(), files);
    const int readsOnEntering = data.reads;
    for (int step = 0; step < 5; ++step) {
      QDragMoveEvent move(QPoint(6 + step, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&target, &move);
      EXPECT_EQ(move.isAccepted(), files);
    }
    // However many readings the entering took, the five moves must add none: their answer comes
    // from what was found then.
    EXPECT_EQ(data.reads, readsOnEntering);
  }
}

TEST(TJIXDragFiles, ATargetThatGoesAwayIsForgotten) {
  TJIXDragFiles drag;
  auto* target = new QWidget;
  target->setAcceptDrops(true);  // its own setting comes back when it is let go
  drag.SetDADComponent(target);
  // The widget is deleted while it is still the target. The helper has to let go of it by itself,
  // or choosing the next target would touch a dead widget.
  delete target;
  EXPECT_EQ(drag.DragDropComponent(), nullptr);
  QWidget other;
  drag.SetDADComponent(&other);
  drag.SetDADComponent(nullptr);
  EXPECT_FALSE(other.acceptDrops());
}
