/*
 * Exercises the editing engine through its background command: which parameter writes are
 * reported, what counts as one undo step, and when a change is rendered. The tests open a picture
 * before they write a parameter, then judge the result by values, signal spies, stack depths and
 * the engine's content serial. A plain write by the host stays silent, while presets and automatic
 * corrections report what they altered. The later tests switch synchronous rendering off before
 * writing, so a change waits as a queued call until the test delivers it, flushes or lets the
 * event loop run.
 */
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "EngineFixture.h"
#include "externals/imaging/pixels/BufferPool.h"

using namespace vek::editor;

namespace {

// Collects the parameters in index order as raw pointers. They are borrowed from the command, so
// the caller must not delete them.
std::vector<ICommandParam*> AllBackground(ImageEditorEngine& engine) {
  std::vector<ICommandParam*> out;
  ICommand* c = engine.GetBackgroundCommand();
  for (int i = 0; i < c->GetParamsCount(); ++i) out.push_back(c->GetParam(i));
  return out;
}

}  // namespace

TEST_F(EngineTest, BackgroundCommandAndParametersLiveAsLongAsTheEngine) {
  ICommand* before = engine.GetBackgroundCommand(107);
  const std::vector<ICommandParam*> params = AllBackground(engine);
  EXPECT_EQ(engine.GetBackgroundCommand(102), nullptr);
  OpenPicture("a.png");
  // This edit gives the second opening something to reset. Without it the checks for value 0 and
  // depth 0 would hold even if nothing were cleared.
  Write(ParamId::Exposure, 120);
  OpenPicture("b.png");
  EXPECT_EQ(engine.GetBackgroundCommand(), before);
  // Comparing the vectors compares pointers: the same parameter objects must come back in the same
  // order, not merely equal ones.
  EXPECT_EQ(AllBackground(engine), params);
  EXPECT_EQ(Value(ParamId::Exposure), 0);  // a new picture starts unedited
  EXPECT_EQ(UndoDepth(), 0);
}

// Every parameter has its spy before the first write, so a write that makes a different parameter
// report is caught as well.
TEST_F(EngineTest, HostWritesAreNeverReportedBack) {
  OpenPicture();
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  for (ICommandParam* p : AllBackground(engine))
    spies.push_back(std::make_unique<QSignalSpy>(p, &ICommandParam::OnChange));
  for (ICommandParam* p : AllBackground(engine)) {
    // The parameter is matched to its definition by name to get the id, which the role and preset
    // checks below need.
    const int id = [&] {
      for (const ParamDef* s : ParamsOfCommand(CommandId::Background))
        if (QString::fromLatin1(s->name) == p->GetName()) return s->id;
      return 0;
    }();
    // Triggers and the preset act by design: they report what they changed (tested elsewhere).
    if (FindParam(id)->role == ParamRole::Trigger || id == ParamId::WhiteBalancePreset) continue;
    // Writing both ends of the range makes at least one write a real change wherever the two ends
    // differ, whatever value the parameter had before.
    p->SetValue(p->GetMaxValue());
    p->SetValue(p->GetMinValue());
  }
  // Undo and redo move values too, and the spies are still listening, so these changes must be
  // just as silent as the writes.
  engine.GetUndoStack()->Pop(3);
  engine.GetRedoStack()->Pop(1);
  engine.FlushRendering();
  for (auto& spy : spies) EXPECT_EQ(spy->count(), 0);
}

TEST_F(EngineTest, AWhiteBalancePresetSetsTintFirstAndReportsTheTemperature) {
  OpenPicture();
  QSignalSpy temperature(Background(ParamId::Temperature), &ICommandParam::OnChange);
  QSignalSpy tint(Background(ParamId::Tint), &ICommandParam::OnChange);
  QSignalSpy preset(Background(ParamId::WhiteBalancePreset), &ICommandParam::OnChange);
  Write(ParamId::WhiteBalancePreset, 5);  // tungsten
  EXPECT_LT(Value(ParamId::Temperature), -60);
  EXPECT_EQ(temperature.count(), 1);
  EXPECT_EQ(tint.count() + preset.count(), 0);
  EXPECT_EQ(UndoDepth(), 1);
}

TEST_F(EngineTest, AutoCorrectionsReportInTheOrderTheHostReadsThem) {
  // A dull, dark picture with a blue cast gives every correction something to do.
  QImage dull(64, 48, QImage::Format_RGB32);
  // Red runs from 20 to 51, green from 25 to 48 and blue from 60 to 96, so blue is the strongest
  // channel in every pixel.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) dull.setPixel(x, y, qRgb(20 + x / 2, 25 + y / 2, 60 + (x + y) / 3));
  OpenPicture("dull.png", dull);
  QStringList log;
  auto watch = [&](int id) {
    // The handler reads all four values at the moment of the signal, which lets the log show what
    // a host would see from inside its own handler. The id is captured by value because the
    // parameter of `watch` is gone by the time a signal arrives.
    QObject::connect(Background(id), &ICommandParam::OnChange, [&, id] {
      log << QStringLiteral("%1 (exposure %2, saturation %3, contrast %4, tint %5)")
                 .arg(id)
                 .arg(Value(ParamId::Exposure))
                 .arg(Value(ParamId::Saturation))
                 .arg(Value(ParamId::Contrast))
                 .arg(Value(ParamId::Tint));
    });
  };
  for (int id : {ParamId::Exposure, ParamId::Saturation, ParamId::Brightness, ParamId::Contrast, ParamId::Temperature,
                 ParamId::Tint})
    watch(id);
  // Builds the same text as the log entries without the leading id. The wording must stay
  // identical to the one in `watch`, or the comparisons below fail.
  const auto final = [&] {
    return QStringLiteral(" (exposure %1, saturation %2, contrast %3, tint %4)")
        .arg(Value(ParamId::Exposure))
        .arg(Value(ParamId::Saturation))
        .arg(Value(ParamId::Contrast))
        .arg(Value(ParamId::Tint));
  };

  Background(ParamId::AutoTone)->SetValue(1);
  // An assertion rather than an expectation: it ends the test before the indexing below can run
  // past a shorter log.
  ASSERT_EQ(log.size(), 2);
  EXPECT_EQ(log[0], QStringLiteral("29") + final());  // every result is set before the first report
  EXPECT_EQ(log[1], QStringLiteral("22") + final());
  EXPECT_GT(Value(ParamId::Exposure), 0);
  // The trigger reads 0 again after being set to 1, so it holds no lasting state.
  EXPECT_EQ(Background(ParamId::AutoTone)->GetValue(), QVariant(0));
  EXPECT_EQ(UndoDepth(), 1);

  log.clear();
  Background(ParamId::AutoBrContr)->SetValue(1);
  ASSERT_EQ(log.size(), 1);
  EXPECT_EQ(log[0], QStringLiteral("14") + final());
  EXPECT_EQ(UndoDepth(), 2);

  log.clear();
  Background(ParamId::AutoWhiteBalance)->SetValue(1);
  ASSERT_EQ(log.size(), 1);
  EXPECT_EQ(log[0], QStringLiteral("24") + final());
  EXPECT_GT(Value(ParamId::Temperature), 0);  // a blue cast is warmed away: the light is assumed bluer
  EXPECT_EQ(UndoDepth(), 3);

  // The host always sends 1: a second request runs again (and reports again), without a step when nothing moved.
  log.clear();
  Background(ParamId::AutoTone)->SetValue(1);
  EXPECT_EQ(log.size(), 2);
}

// Thirty writes with `now` moving on by 40 before each, taking the value from 5 to 150, merge into
// a single undo step.
TEST_F(EngineTest, ASliderDragIsOneStepAndAPresetGroupIsOne) {
  OpenPicture();
  for (int i = 1; i <= 30; ++i) {
    now += 40;
    Background(ParamId::Brightness)->SetValue(i * 5);
  }
  EXPECT_EQ(UndoDepth(), 1);
  ICommand* background = engine.GetBackgroundCommand();
  background->StartChangingParamsGroup();
  const int ids[] = {24, 58, 26, 27, 28, 29, 14, 15, 18, 19, 20, 37, 62, 63, 22, 54, 57, 56, 55};
  for (int id : ids) Background(id)->SetValue(7);
  // Opens a second group inside the first. Its finish must not close the outer one, so the depth
  // stays 1 until the last finish turns all 19 writes into one step.
  background->StartChangingParamsGroup();
  background->FinishChangingParamsGroup();
  EXPECT_EQ(UndoDepth(), 1);
  background->FinishChangingParamsGroup();
  EXPECT_EQ(UndoDepth(), 2);
  background->StartChangingParamsGroup();
  background->FinishChangingParamsGroup();
  EXPECT_EQ(UndoDepth(), 2);  // an empty group makes no step
}

TEST_F(EngineTest, ADragHeldWithPausesIsOneStepAndTwoDragsAreTwo) {
  OpenPicture();
  QWidget slider;
  // Sends a left button event straight to the widget. `held` is the button state after the event,
  // which is why a release passes NoButton.
  auto mouse = [&slider](QEvent::Type type, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&slider, &event);
    QCoreApplication::processEvents();
  };
  // Press, three writes, release. `drag(0)` writes 10, 20 and 30, and `drag(30)` writes 40, 50 and
  // 60, so undoing the second drag has to land on 30.
  auto drag = [&](int from) {
    mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    for (int i = 1; i <= 3; ++i) {
      now += 5000;  // the user rests on the slider between moves
      Background(ParamId::Brightness)->SetValue(from + i * 10);
    }
    mouse(QEvent::MouseButtonRelease, Qt::NoButton);
  };
  drag(0);
  EXPECT_EQ(UndoDepth(), 1);
  drag(30);
  EXPECT_EQ(UndoDepth(), 2);
  engine.GetUndoStack()->Pop(1);
  EXPECT_EQ(Value(ParamId::Brightness), 30);
  // Without the pointer held, writes far apart stay steps of their own (keys, wheel).
  Write(ParamId::Brightness, 50);
  Write(ParamId::Brightness, 60);
  // One step is left after the undo, and the two separate writes add one each: 1 + 2 = 3.
  EXPECT_EQ(UndoDepth(), 3);
}

TEST_F(EngineTest, UndoRestoresEveryValueSilentlyWithOneEventPerStack) {
  OpenPicture();
  Write(ParamId::Exposure, 100);
  ICommand* background = engine.GetBackgroundCommand();
  background->StartChangingParamsGroup();
  Background(ParamId::Contrast)->SetValue(20);
  Background(ParamId::Hue)->SetValue(-30);
  Background(ParamId::VignetteAmount)->SetValue(-40);
  background->FinishChangingParamsGroup();
  // The exposure write is one step and the group of three writes is the other.
  ASSERT_EQ(UndoDepth(), 2);

  QSignalSpy undoDown(engine.GetUndoStack(), &IHistoryStack::OnDecrease);
  QSignalSpy redoUp(engine.GetRedoStack(), &IHistoryStack::OnIncrease);
  QSignalSpy reported(Background(ParamId::Contrast), &ICommandParam::OnChange);
  QSignalSpy slow(background, &ICommand::OnSwitchViewToSlow);
  QSignalSpy preview(&engine, &IImageEditor::OnChangePreview);
  // Going back two steps in one call must give one signal per stack carrying the new depth, 0 for
  // undo and 2 for redo, not one signal per step.
  engine.GetUndoStack()->Pop(2);
  engine.FlushRendering();
  ASSERT_EQ(undoDown.count(), 1);
  EXPECT_EQ(undoDown[0][0].toInt(), 0);
  ASSERT_EQ(redoUp.count(), 1);
  EXPECT_EQ(redoUp[0][0].toInt(), 2);
  EXPECT_EQ(reported.count(), 0);
  EXPECT_EQ(slow.count(), 1);
  EXPECT_EQ(preview.count(), 1);
  for (int id : {ParamId::Exposure, ParamId::Contrast, ParamId::Hue, ParamId::VignetteAmount}) EXPECT_EQ(Value(id), 0);

  // Redo starts with the step that was made first: exposure returns to 100 while the group with
  // contrast stays undone.
  engine.GetRedoStack()->Pop(1);
  EXPECT_EQ(Value(ParamId::Exposure), 100);
  EXPECT_EQ(Value(ParamId::Contrast), 0);
  EXPECT_EQ(RedoDepth(), 1);

  // Settings make no step and keep redo possible; a new edit drops it.
  Write(ParamId::PickAreaSize, 3);
  Write(ParamId::PickColorRegime, 1);
  EXPECT_EQ(UndoDepth(), 1);
  EXPECT_EQ(RedoDepth(), 1);
  // The spy is created only now, so it counts the drop caused by the next edit and not the
  // decrease from the redo above.
  QSignalSpy redoDown(engine.GetRedoStack(), &IHistoryStack::OnDecrease);
  Write(ParamId::Recovery, 40);
  EXPECT_EQ(RedoDepth(), 0);
  ASSERT_EQ(redoDown.count(), 1);
  EXPECT_EQ(redoDown[0][0].toInt(), 0);
}

TEST_F(EngineTest, BusyAndIdleArePairedAroundRenders) {
  OpenPicture();
  ICommand* background = engine.GetBackgroundCommand();
  QStringList events;
  QObject::connect(background, &ICommand::OnSwitchViewToFast, [&] { events << "fast"; });
  QObject::connect(background, &ICommand::OnSwitchViewToSlow, [&] { events << "slow"; });
  QObject::connect(&engine, &IImageEditor::OnChangePreview, [&] { events << "preview"; });
  engine.SetSynchronousRendering(false);
  for (int i = 1; i <= 5; ++i) {
    Write(ParamId::Exposure, i * 20);
    QCoreApplication::processEvents();
  }
  // Runs the event loop until the engine is idle, for at most 30 seconds, because the renders now
  // finish asynchronously.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !engine.IsBusy(); }, 30000));
  ASSERT_GE(events.size(), 3);
  // No two neighbouring entries may both be "fast". Together with the equal totals below, this
  // shows that busy and idle signals pair up, however many of the five writes share a render.
  for (int i = 0; i + 1 < events.size(); ++i) {
    if (events[i] == "fast") {
      EXPECT_NE(events[i + 1], "fast");
    }
  }
  EXPECT_EQ(events.count("fast"), events.count("slow"));
  EXPECT_EQ(events.last(), "preview");
}

TEST_F(EngineTest, AChangeRenderedByAFlushIsNotRenderedAgainByItsQueuedCall) {
  OpenPicture();
  engine.SetSynchronousRendering(false);
  Write(ParamId::Exposure, 60);
  engine.FlushRendering();
  const quint64 serial = engine.ContentSerial();
  QSignalSpy changed(&engine, &ImageEditorEngine::PreviewChanged);
  // Delivers just the engine's queued calls, without waiting for timers. The call left over from
  // the write must find its change already rendered, so the serial stays put and nothing is
  // signalled.
  QCoreApplication::sendPostedEvents(&engine, QEvent::MetaCall);
  EXPECT_EQ(engine.ContentSerial(), serial);
  EXPECT_EQ(changed.count(), 0);

  // A change after the flush still renders, once.
  Write(ParamId::Exposure, 70);
  QCoreApplication::sendPostedEvents(&engine, QEvent::MetaCall);
  EXPECT_EQ(engine.ContentSerial(), serial + 1);
}

TEST_F(EngineTest, ChangesOfADragAfterAFullRenderFindTheirPictureBuffersPagedIn) {
  vek::BufferPool::Instance().Trim();  // no idle blocks left over from other tests
  OpenPicture(QStringLiteral("picture.png"), Picture(1400, 1000));
  engine.SetPreviewLimit(QSize(700, 500));  // pictures of a pooled size
  engine.SetSynchronousRendering(false);
  Write(ParamId::Exposure, 40);
  engine.FlushRendering();  // the full render, on its own thread
  // The long delay is set after the flush, keeping another full render from starting during the
  // loop and disturbing the pool's counters.
  engine.SetFullRenderDelay(60000);
  const std::size_t fresh = vek::BufferPool::Instance().GetStats().fresh;
  for (int value : {41, 42, 43, 44}) {
    Write(ParamId::Exposure, value);
    QCoreApplication::sendPostedEvents(&engine, QEvent::MetaCall);
  }
  // The four quick renders must manage with blocks the pool already holds, so the counter may not
  // move.
  EXPECT_EQ(vek::BufferPool::Instance().GetStats().fresh, fresh);
}

TEST_F(EngineTest, ChangesSkipTheQuickRenderWhileTheViewShowsFullResolutionPixels) {
  OpenPicture(QStringLiteral("picture.png"), Picture(400, 300));
  engine.SetPreviewLimit(QSize(200, 150));
  engine.FlushRendering();
  engine.SetSynchronousRendering(false);
  engine.SetFullRenderDelay(60000);  // a drag: only quick renders
  const QImage before = engine.PreviewImage();
  QSignalSpy changed(&engine, &ImageEditorEngine::PreviewChanged);

  engine.SetQuickRenderWanted(false);
  const quint64 serial = engine.ContentSerial();
  Write(ParamId::Exposure, 100);
  QCoreApplication::sendPostedEvents(&engine, QEvent::MetaCall);
  EXPECT_GT(engine.ContentSerial(), serial);
  EXPECT_EQ(changed.count(), 1) << "the view still learns of the change";
  // An unchanged cache key means the preview image was not replaced: the serial and the signal
  // moved on, but the picture stayed the old one.
  EXPECT_EQ(engine.PreviewImage().cacheKey(), before.cacheKey());

  // Back at the fitted size the outdated picture is rendered at once.
  engine.SetQuickRenderWanted(true);
  // No queued call is delivered here, so the second signal must come from within the setter
  // itself.
  EXPECT_EQ(changed.count(), 2);
  // Averages the green channel over the whole image on the 0 to 255 scale, so the check below asks
  // for a clear overall brightening rather than a few changed pixels.
  const auto meanGreen = [](const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) sum += qGreen(image.pixel(x, y));
    return sum / (image.width() * image.height());
  };
  EXPECT_GT(meanGreen(engine.PreviewImage()), meanGreen(before) + 20);
  engine.SetQuickRenderWanted(true);
  EXPECT_EQ(changed.count(), 2) << "an up-to-date picture is not rendered again";
}
