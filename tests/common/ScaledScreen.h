#pragma once

#include "common/SpawnedProgram.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

// A scale factor holds for the whole program from its start, so a test of a scaled screen runs in two halves: the
// outer one starts a second copy of this program, on a screen scaled by 2 (or another factor), that runs only the
// same test, whose inner half does the checking there.
namespace ScaledScreen {

inline bool IsInner() {
  const QString factor = qEnvironmentVariable("QT_SCALE_FACTOR");
  return !factor.isEmpty() && factor != QLatin1String("1");
}

// Runs the current test again in a second copy of this program on a screen scaled by `factor`; `extra` adds
// variables of the environment, such as what the outer half measured at scale 1.
inline void RunInner(const QList<QPair<QString, QString>>& extra = {}, const QString& factor = QStringLiteral("2")) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  ASSERT_NE(test, nullptr);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_SCALE_FACTOR"), factor);
  for (const auto& [name, value] : extra) environment.insert(name, value);
  const QString filter = QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(test->test_suite_name()),
                                                                     QLatin1String(test->name()));
  QByteArray output;
  const int exitCode = RunProgram(QFile::encodeName(QCoreApplication::applicationFilePath()), {filter.toLocal8Bit()},
                                  EnvironmentVariables(environment), output);
  EXPECT_EQ(exitCode, 0) << "at scale " << factor.toStdString() << "\n" << output.toStdString();
}

}  // namespace ScaledScreen
