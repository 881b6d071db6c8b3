/*
 * Pins the caption at the limit of 50 characters: a longer name is cut and gets three dots, and an
 * empty one leaves the title alone.
 */
#include "mainwindow/TViewEditForm.h"

#include <gtest/gtest.h>

TEST(TViewEditFormCaption, NamesUpTo50CharactersStayWholeLongerOnesAreCut) {
  const QString title = QStringLiteral("VEK Kandra");
  const QString fifty(50, QLatin1Char('a'));
  // Starts as true, so the first call must write false itself.
  bool cut = true;
  EXPECT_EQ(TViewEditForm::CaptionFor(fifty, title, &cut), fifty + "  -  " + title);
  EXPECT_FALSE(cut);
  EXPECT_EQ(TViewEditForm::CaptionFor(fifty + "b", title, &cut), fifty + "...  -  " + title);
  EXPECT_TRUE(cut);
  EXPECT_EQ(TViewEditForm::CaptionFor(QString(), title, &cut), title);
  EXPECT_FALSE(cut);
}
