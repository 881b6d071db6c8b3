/*
 * Checks how EditHistory groups slider writes into steps and moves steps between undo and redo.
 * Each recorded write carries the values before and after it and a time in milliseconds, which the
 * tests supply themselves, so no real waiting is involved.
 */
#include "externals/imaging/core/EditHistory.h"
#include "externals/imaging/core/ParameterTable.h"

using namespace vek::editor;

namespace {

// Takes `base` by value, so the caller's set stays as the "before" state.
AdjustmentValues With(int id, int value, AdjustmentValues base = {}) {
  base.Set(id, value);
  return base;
}

}  // namespace

TEST(EditHistory, ASliderDragIsOneStep) {
  EditHistory h;
  AdjustmentValues v;
  for (int i = 1; i <= 20; ++i) {
    const AdjustmentValues next = With(ParamId::Exposure, i * 10, v);
    // Writes 50 ms apart merge, and the step keeps the values from before the first one: a single
    // undo goes from 200 back to the defaults.
    h.RecordSingleWrite(ParamId::Exposure, v, next, 1000 + i * 50, "Exposure");
    v = next;
  }
  ASSERT_EQ(h.UndoDepth(), 1);
  EXPECT_EQ(h.CurrentAdjustments().Get(ParamId::Exposure), 200);
  h.Undo(1);
  EXPECT_EQ(h.CurrentAdjustments(), AdjustmentValues());
}

TEST(EditHistory, WritesStartANewStepAfterAPauseAnotherSliderOrAnUndo) {
  EditHistory h;
  const AdjustmentValues a = With(ParamId::Exposure, 10), b = With(ParamId::Exposure, 20);
  h.RecordSingleWrite(ParamId::Exposure, {}, a, 0, "");
  h.RecordSingleWrite(ParamId::Exposure, a, b, 1000, "");  // one second later: a new drag
  EXPECT_EQ(h.UndoDepth(), 2);
  const AdjustmentValues c = With(ParamId::Contrast, 5, b);
  h.RecordSingleWrite(ParamId::Contrast, b, c, 1100, "");
  EXPECT_EQ(h.UndoDepth(), 3);
  h.Undo(1);
  h.Redo(1);
  // Same slider and only 50 ms later, so just the undo and redo in between can force the new step.
  h.RecordSingleWrite(ParamId::Contrast, c, With(ParamId::Contrast, 6, c), 1150, "");
  EXPECT_EQ(h.UndoDepth(), 4);
}

TEST(EditHistory, ADragBackToItsStartLeavesNoStep) {
  EditHistory h;
  // A step underneath shows that only the drag's own step disappears.
  h.Push(HistoryStep{CropStep{}});
  const AdjustmentValues a = With(ParamId::Hue, 30);
  h.RecordSingleWrite(ParamId::Hue, {}, a, 0, "");
  h.RecordSingleWrite(ParamId::Hue, a, {}, 100, "");
  EXPECT_EQ(h.UndoDepth(), 1);
  EXPECT_TRUE(std::holds_alternative<CropStep>(h.Applied().back().data));
}

TEST(EditHistory, UndoAndRedoMoveStepsAndANewEditClearsRedo) {
  EditHistory h;
  for (int i = 0; i < 3; ++i) h.Push(HistoryStep{ResizeStep{100 + i, 100, 3, 0, true}});
  // Asking for more than there is undoes the three available and returns that count.
  EXPECT_EQ(h.Undo(5), 3);
  EXPECT_EQ(h.RedoDepth(), 3);
  EXPECT_EQ(h.Redo(2), 2);
  EXPECT_EQ(std::get<ResizeStep>(h.Applied().back().data).width, 101);
  h.Push(HistoryStep{RedEyeStep{}});
  // The undone step of width 102 is gone; two redone steps plus the new one make three.
  EXPECT_EQ(h.RedoDepth(), 0);
  EXPECT_EQ(h.UndoDepth(), 3);
}
