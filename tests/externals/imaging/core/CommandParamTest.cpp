/*
 * Drives a single CommandParam through host writes and engine assignments and checks what it
 * stores, reports and passes on. The fixture builds the parameter from its table entry and logs
 * each call of the write handler, so tests can tell an accepted write from an ignored one. The
 * chosen ids stand for different kinds of parameter: ranged integers, flags, odd sizes, triggers
 * and outputs.
 */
#include <QSignalSpy>

#include "externals/imaging/core/CommandParam.h"

using namespace vek::editor;

namespace {

struct ParamFixture {
  // The id must be in the table, as the result of FindParam is dereferenced unchecked. The handler
  // captures `this`, so the fixture must stay where it was built.
  explicit ParamFixture(int id) : param(*FindParam(id)) {
    param.SetWriteHandler([this](CommandParam*, const QVariant& previous) { writes.append(previous); });
  }
  CommandParam param;
  QVariantList writes;
};

}  // namespace

TEST(CommandParam, HostWritesAreRoundedClampedAndNeverEchoed) {
  ParamFixture f(ParamId::Exposure);
  QSignalSpy changes(&f.param, &ICommandParam::OnChange);
  // Halves round away from zero (-12.5 gives -13), and values past either end stop at 400 or -400.
  struct Case {
    QVariant in;
    int stored;
  } cases[] = {{120, 120},   {12.6, 13},    {-12.5, -13},
               {9999, 400},  {-9999, -400}, {qint64(5), 5},
               {uint(7), 7}, {true, 1},     {QVariant(float(3.4)), 3}};
  for (const Case& c : cases) {
    f.param.SetValue(c.in);
    EXPECT_EQ(f.param.GetValue(), QVariant(c.stored)) << c.in.toString().toStdString();
    // Checked apart from the value because QVariant compares numbers across types: 13.0 would
    // equal 13.
    EXPECT_EQ(f.param.GetValue().typeId(), QMetaType::Int);
  }
  EXPECT_EQ(changes.count(), 0);
}

TEST(CommandParam, WritesThatAreNotNumbersOrRepeatTheValueDoNothing) {
  ParamFixture f(ParamId::Brightness);
  f.param.SetValue(40);
  ASSERT_EQ(f.writes.size(), 1);
  // The text "50" is refused even though QVariant could convert it; 40 is a number but repeats the
  // current value.
  for (const QVariant& v : {QVariant(QStringLiteral("50")), QVariant(), QVariant(std::nan("")), QVariant(40),
                            QVariant::fromValue(QList<int>{1, 2})})
    f.param.SetValue(v);
  EXPECT_EQ(f.param.IntValue(), 40);
  EXPECT_EQ(f.writes.size(), 1);
  EXPECT_EQ(f.writes[0], QVariant(0));  // the handler learns the previous value
}

TEST(CommandParam, AspectFlagsAreMinusOneOrZeroDoubles) {
  ParamFixture f(ParamId::CropAspectTrack);
  EXPECT_EQ(f.param.GetValue(), QVariant(0.0));
  f.param.SetValue(-1.0);
  EXPECT_EQ(f.param.GetValue(), QVariant(-1.0));
  f.param.SetValue(true);  // already on: no write
  EXPECT_EQ(f.writes.size(), 1);
  f.param.SetValue(0);
  EXPECT_EQ(f.param.GetValue(), QVariant(0.0));
  EXPECT_EQ(f.param.GetMinValue(), QVariant(-1.0));
  EXPECT_EQ(f.param.GetMaxValue(), QVariant(0.0));
}

TEST(CommandParam, PickAreaSidesAreOdd) {
  ParamFixture f(ParamId::PickAreaSize);
  EXPECT_EQ(f.param.IntValue(), 5);
  f.param.SetValue(4);
  EXPECT_EQ(f.param.IntValue(), 5);
  // Even sides go up to the next odd one. The write of 4 above ends at the initial 5, so this one
  // shows that the value really moves.
  f.param.SetValue(8);
  EXPECT_EQ(f.param.IntValue(), 9);
  f.param.SetValue(0);
  EXPECT_EQ(f.param.IntValue(), 1);
}

TEST(CommandParam, TriggersRunOnEveryNonZeroWriteAndReadBackZero) {
  ParamFixture f(ParamId::AutoTone);
  f.param.SetValue(1);
  // A repeated 1 is not dropped as it is for ordinary parameters, because a trigger keeps no value
  // to compare with.
  f.param.SetValue(1);
  f.param.SetValue(0);
  EXPECT_EQ(f.writes.size(), 2);
  EXPECT_EQ(f.param.GetValue(), QVariant(0));
}

TEST(CommandParam, OutputsRefuseHostWritesButTakeTheEnginesValues) {
  ParamFixture f(ParamId::PickColors);
  f.param.SetValue(QVariant::fromValue(QList<int>{1, 2, 3}));
  f.param.SetValue(5);
  EXPECT_TRUE(f.param.GetValue().value<QList<int>>().isEmpty());
  EXPECT_TRUE(f.writes.isEmpty());
  // Assign is the engine's way in, past the refusal above; the entries -1 and 300 come back
  // unchanged.
  f.param.Assign(QVariant::fromValue(QList<int>{10, -1, 300}));
  EXPECT_EQ(f.param.GetValue().value<QList<int>>(), (QList<int>{10, -1, 300}));
}

TEST(CommandParam, ANarrowerRangeClampsTheCurrentValue) {
  ParamFixture f(ParamId::CropWidth);
  f.param.SetRange(1, 4000);
  f.param.Assign(4000);
  f.param.SetRange(1, 3000);
  EXPECT_EQ(f.param.IntValue(), 3000);
  EXPECT_EQ(f.param.GetMaxValue(), QVariant(3000));
}
