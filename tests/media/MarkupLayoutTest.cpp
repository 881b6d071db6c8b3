/*
 * Drives MarkupLayout with fixed character sizes, so that every wrap, rectangle and link area can
 * be computed by hand. Lines tests line breaking alone through CreateStringList and flattens each
 * line to text, width and word count. Draw runs a whole Build, records each run passed to the
 * callback and keeps the layout for questions about links, areas and hits. The wrapping widths
 * include a blank of 10 pixels after each word, even the last on a line.
 */
#include <gtest/gtest.h>

#include "controls/media/MarkupLayout.h"

namespace {

// Every character 10 pixels wide (12 in bold), lines 16 high: widths can be worked out by hand.
class FixedMetrics : public MarkupMetrics {
 public:
  int Width(const QString& text, const MarkupFont& font) const override {
    return static_cast<int>(text.size()) * (font.Style.testFlag(fsBold) ? 12 : 10);
  }
  int LineHeight(const MarkupFont&) const override { return 16; }
};

struct DrawnRun {
  QString Text;
  TRect Rect;
  MarkupFont Font;
};

struct Drawn {
  std::vector<DrawnRun> Runs;
  MarkupLayout Layout;
};

// hovered is the index of a link, or -1 for none. Runs and layout come from the same Build, so a
// test can compare what was drawn with the link areas.
Drawn Draw(const QString& text, int width, TJIXAlignText align = altLeft, int hovered = -1) {
  Drawn d;
  d.Layout.Build(text, width, align, false, hovered, FixedMetrics(),
                 [&](const QString& run, const TRect& rect, const MarkupFont& font) {
                   d.Runs.push_back({run, rect, font});
                 });
  return d;
}

QStringList Lines(const QString& text, int width) {
  QStringList lines;
  for (const OneString& line : MarkupLayout::CreateStringList(text, width, false, FixedMetrics(), MarkupFont()))
    lines << QStringLiteral("%1|%2|%3").arg(line.Text).arg(line.Width).arg(line.Words);
  return lines;
}

}  // namespace

TEST(MarkupLayoutTest, WrapsWordsByWidthWithOneBlankAfterEach) {
  struct Case {
    int width;
    QStringList lines;
  };
  // A word costs its letters plus one blank: 40, 40, 60 and 50, together 190. At 100, "one two"
  // takes 80 and "three" would make it 140, so it wraps; "three four" would need 110 and wraps
  // again.
  const Case cases[] = {
      {200, {"one two three four|190|4"}},
      {100, {"one two|80|2", "three|60|1", "four|50|1"}},
      // Too wide for any line: each word stands alone.
      {30, {"one|40|1", "two|40|1", "three|60|1", "four|50|1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(Lines("one two three four", c.width), c.lines);
  }
}

TEST(MarkupLayoutTest, WrapsMixedStylesAndLinksAtSeveralWidths) {
  // Each of the five words costs 40 with its blank. At 100 two words fit, as a third would make
  // 120; at 150 three fit, as a fourth would make 160.
  const QString text = "see <l=x>the big<~l> <b>dog<~b> run";
  // Tags add nothing to a word, and words are measured in the text font whatever their style.
  EXPECT_EQ(Lines(text, 100), (QStringList{"see <l=x>the|80|2", "big<~l> <b>dog<~b>|80|2", "run|40|1"}));
  EXPECT_EQ(Lines(text, 150), (QStringList{"see <l=x>the big<~l>|120|3", "<b>dog<~b> run|80|2"}));
  EXPECT_EQ(Lines(text, 500), (QStringList{text + "|200|5"}));
}

TEST(MarkupLayoutTest, BreaksAndTextWithoutBlanks) {
  // The first break is taken, leaving 40 and 40 + 60 = 100. In the second text it is not, and
  // "two" and "x" count as one word of four letters: 40 + 50 = 90.
  EXPECT_EQ(Lines("one<br>two three", 1000), (QStringList{"one<br>|40|1", "two three|100|2"}));
  // Too close to the end to break.
  EXPECT_EQ(Lines("one two<br>x", 1000), (QStringList{"one two<br>x|90|2"}));

  const Drawn d = Draw("a<br>b<b>c", 1000);  // no blank: one line, the break skipped
  ASSERT_EQ(d.Runs.size(), 3u);
  EXPECT_EQ(d.Layout.LineCount(), 1);
  // Drawing measures each run in its own font, unlike wrapping: "b" takes 10 pixels, and the bold
  // "c" takes 12, from 20 to 32.
  EXPECT_EQ(d.Runs[1].Rect, TRect(10, 0, 20, 16));
  EXPECT_EQ(d.Runs[2].Rect, TRect(20, 0, 32, 16));
}

TEST(MarkupLayoutTest, LinkShowsItsWordsInTheLinkLookAndActiveWhenHovered) {
  const QString text = "Go <l=http://a.b>to the site<~l> now";
  Drawn d = Draw(text, 1000);
  ASSERT_EQ(d.Runs.size(), 3u);
  EXPECT_EQ(d.Runs[0].Text, "Go ");
  EXPECT_EQ(d.Runs[1].Text, "to the site");
  EXPECT_EQ(d.Runs[1].Font.Color, clBlue);
  EXPECT_EQ(d.Runs[2].Text, " now");
  EXPECT_EQ(d.Runs[2].Font.Color, clBlack);
  ASSERT_EQ(d.Layout.Links().size(), 1u);
  EXPECT_EQ(d.Layout.Links()[0].Target, "http://a.b");
  EXPECT_EQ(d.Layout.Links()[0].LinkText, "to the site");
  // TargetStart is a position in the source text, tags included; the target is 10 characters long.
  EXPECT_EQ(text.mid(d.Layout.Links()[0].TargetStart, 10), "http://a.b");
  ASSERT_EQ(d.Layout.Areas().size(), 1u);
  // "Go " takes 30 pixels and the 11 characters of the link 110, so the area runs from 30 to 140.
  EXPECT_EQ(d.Layout.Areas()[0].Rect, TRect(30, 0, 140, 16));

  // The two leading tags set the look of a hovered link. Link 0 is hovered here, and only its run
  // changes; the text before it stays plain.
  d = Draw("<lab><lac=$00FF00>" + text, 1000, altLeft, 0);
  EXPECT_EQ(d.Runs[1].Font.Color, 0x00FF00u);
  EXPECT_TRUE(d.Runs[1].Font.Style.testFlag(fsBold));
  EXPECT_FALSE(d.Runs[0].Font.Style.testFlag(fsBold));
}

TEST(MarkupLayoutTest, WrappedLinkHasOneAreaPerLineActingAsOne) {
  const Drawn d = Draw("see <l=x>the big<~l> <b>dog<~b> run", 100);
  ASSERT_EQ(d.Layout.Areas().size(), 2u);
  // "see " takes 40 pixels, so "the" covers 40 to 70, and "big" opens the second line at 0 to 30.
  // The blank after each is not part of the area.
  EXPECT_EQ(d.Layout.Areas()[0].Rect, TRect(40, 0, 70, 16));
  EXPECT_EQ(d.Layout.Areas()[1].Rect, TRect(0, 16, 30, 32));
  // HitTest answers with the link, not the area: both pieces give 0. The point (50, 20) falls on
  // "dog", outside the link.
  EXPECT_EQ(d.Layout.HitTest(50, 5), 0);
  EXPECT_EQ(d.Layout.HitTest(10, 20), 0);
  EXPECT_EQ(d.Layout.HitTest(50, 20), -1);
  EXPECT_EQ(d.Layout.Links()[0].LinkText, "the big");
}

TEST(MarkupLayoutTest, StylesColoursAndAlignment) {
  Drawn d = Draw("<b>bold<~b> rest <c=$FF>red <c=12 plain", 1000);
  ASSERT_EQ(d.Runs.size(), 4u);
  EXPECT_TRUE(d.Runs[0].Font.Style.testFlag(fsBold));
  EXPECT_EQ(d.Runs[1].Text, " rest ");  // the blank after the closing tag stays
  EXPECT_FALSE(d.Runs[1].Font.Style.testFlag(fsBold));
  EXPECT_EQ(d.Runs[2].Font.Color, 0xFFu);
  EXPECT_EQ(d.Runs[3].Text, "12 plain");  // no ">": colour 0, reading goes on after the "="
  EXPECT_EQ(d.Runs[3].Font.Color, 0u);

  d = Draw("one two three four", 100, altRight);
  EXPECT_EQ(d.Runs[0].Rect.Left, 20);  // 100 - (30 + 10 + 30 + 10)
  EXPECT_EQ(d.Runs[0].Rect.Right, 90);  // the last word ends one blank early
  // The second run is "three", alone on its line: 50 pixels plus its blank make the 60.
  d = Draw("one two three four", 100, altCenter);
  EXPECT_EQ(d.Runs[1].Rect.Left, 20);  // (100 - 60) / 2
}

TEST(MarkupLayoutTest, UnknownTagsAreShownAndReadingMovesOn) {
  // An unknown tag, a closing tag with no open link and an opening tag inside an open link are all
  // drawn as text. The link's own text still leaves the inner tag out, giving "cd".
  const Drawn d = Draw("a <zz> <~l>b <l=x>c<l=y>d<~l>", 1000);
  QStringList runs;
  for (const DrawnRun& r : d.Runs) runs << r.Text;
  EXPECT_EQ(runs, (QStringList{"a ", "<zz> ", "<~l>b ", "c", "<l=y>d"}));
  ASSERT_EQ(d.Layout.Links().size(), 1u);
  EXPECT_EQ(d.Layout.Links()[0].LinkText, "cd");
}
