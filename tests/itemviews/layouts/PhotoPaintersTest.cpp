/*
 * Tests the painters for file thumbnails, photo cells and preset rows, partly through the values
 * they compute and partly by drawing into an image and looking for exact colours. The two fixtures
 * connect a container, a view, a collection and a painter; mouse calls then go straight to the
 * painter, whose buttons report through callbacks with the item under the mouse. The expected
 * rectangles, skin names and colours are part of what is pinned down, so a deliberate change of
 * look has to be made here too.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "ItemViewTestSupport.h"
#include "PhotoFolderTestSupport.h"
#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbGraphicContainer.h"
#include "itemviews/OxbScButton.h"
#include "itemviews/layouts/ImageFileItemView.h"
#include "itemviews/layouts/OxbFileFilters.h"
#include "itemviews/layouts/OxbPhotoFileCollection.h"
#include "itemviews/layouts/OxbPhotoFileItem.h"
#include "itemviews/layouts/OxbTaskList.h"
#include "itemviews/layouts/OxbTaskLoadThumbnail.h"
#include "itemviews/layouts/OxbWrappedLineView.h"
#include "itemviews/layouts/PresetItem.h"
#include "itemviews/layouts/PresetItemView.h"

namespace {

// Thumbnail size and source size are given separately, because the painter must size the picture
// by its source even when the two disagree.
void GiveThumbnail(OxbImageFileItem* item, int width, int height, int sourceWidth, int sourceHeight) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::green);
  auto* holder = new OxbBitmapContainer;
  holder->Bitmap().Assign(image);
  item->SetSourceSize(sourceWidth, sourceHeight);
  item->SetGraphicContainer(holder);
  // Gives up the reference held here; from now on the holder lives through the item.
  holder->Release();
}

// Looks for an exact match, so blended edge pixels do not count. Right and bottom are exclusive,
// and the area has to lie inside the image.
bool HasColour(const QImage& image, const QColor& colour, const TRect& area) {
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x)
      if (QColor(image.pixel(x, y)) == colour) return true;
  return false;
}

// A folder of pictures in a grid of 150 x 150 cells painted by the photo painter.
struct PhotoGrid {
  PhotoGrid() {
    // The files are written before the directory is set at the end of the constructor, so the
    // listing finds them. By name the two pictures get indices 0 and 1 and the text file index 2.
    folder.AddPicture("a.jpg");
    folder.AddPicture("b.jpg");
    folder.AddFile("c.txt");
    container.SetView(&grid);
    container.SetItemView(&painter);
    grid.SetItemWidth(150);
    grid.SetItemHeight(150);
    painter.SetLayout(OxbStandardListItemView::lThumbText);
    painter.SetThumbAlignment(OxbStandardListItemView::taThumbTop);
    painter.SetThumbSize(-80);
    ResizeNow(container, 460, 320);
    container.SetCollection(&collection);
    collection.SetDirectory(folder.Path());
  }
  // The painter and the grid are destroyed before the container, which therefore must not hold
  // them any longer.
  ~PhotoGrid() {
    container.SetCollection(nullptr);
    container.SetItemView(nullptr);
    container.SetView(nullptr);
  }
  // Gives null when the item is not an image file, so callers that need more than drawing check
  // the result.
  OxbImageFileItem* Photo(int index) const { return dynamic_cast<OxbImageFileItem*>(collection.GetItem(index)); }
  // Draws one item's thumbnail piece into an image of the area's size.
  QImage DrawThumb(OxbItem* item, const TRect& area, OxbStateFlags states = 0) {
    // The image reaches from the origin to the area's far corner, so coordinates in the area are
    // also pixel coordinates in the image.
    QImage image(area.Right, area.Bottom, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    OxbDrawDescriptor descriptor(&image, &p, nullptr, area);
    painter.DrawThumb(item, &descriptor, states);
    return image;
  }

  // Declared first and so destroyed last: the files stay on disk for as long as the collection may
  // read them.
  PictureFolder folder;
  FakeTimers timers;
  OxbPhotoFileCollection collection;
  OxbContainer container;
  OxbWrappedLineView grid;
  ImageFileItemView painter;
};

}  // namespace

TEST(OxbFileItemView, ThumbRectangleIsNeverLargerThanTheSource) {
  OxbPhotoFileCollection collection;
  OxbFileItemView painter;
  auto* item = new OxbPhotoFileItem;
  collection.Add(item);
  const TRect area = TRect::FromBounds(10, 20, 120, 80);
  GiveThumbnail(item, 400, 100, 4000, 1000);
  // The source is four times as wide as high, so the width of 120 limits it and the height becomes
  // 30. Centred in the 80 pixels from 20 on, the top is 20 + (80 - 30) / 2 = 45.
  EXPECT_EQ(painter.ComputeThumbRect(item, area), TRect::FromBounds(10, 45, 120, 30));
  GiveThumbnail(item, 50, 40, 50, 40);
  // Smaller than the area, so it is centred but not enlarged: left 10 + (120 - 50) / 2 = 45, top
  // 20 + (80 - 40) / 2 = 40.
  EXPECT_EQ(painter.ComputeThumbRect(item, area), TRect::FromBounds(45, 40, 50, 40));
  GiveThumbnail(item, 100, 80, 50, 40);  // a thumbnail larger than its source is still shown at the source's size
  EXPECT_EQ(painter.ComputeThumbRect(item, area), TRect::FromBounds(45, 40, 50, 40));
  GiveThumbnail(item, 30, 20, 300, 200);  // a reduced thumbnail grows to the area
  // A source of 300 x 200 has the same proportions as the 120 x 80 area and fills it completely.
  EXPECT_EQ(painter.ComputeThumbRect(item, area), area);
}

TEST(ImageFileItemView, AsksForAThumbnailOfItsInsetAreaOnlyForPictures) {
  PhotoGrid g;
  const TRect area = TRect::FromBounds(0, 0, 200, 160);
  g.DrawThumb(g.collection.GetItem(2), area);  // c.txt: its icon, no request
  EXPECT_EQ(g.collection.PendingRequests()->GetCount(), 0);
  g.DrawThumb(g.Photo(0), area);
  ASSERT_EQ(g.collection.PendingRequests()->GetCount(), 1);
  auto* request = static_cast<OxbTaskLoadThumbnail*>(g.collection.PendingRequests()->GetTask(0));
  EXPECT_EQ(request->RequestedWidth(), 140);   // 200 - 30 - 30
  EXPECT_EQ(request->RequestedHeight(), 120);  // 160 - 40

  // The insets depend on whether the cell buttons are shown. With them the sides give up 30 each
  // and the top 40, which is where the requested 140 x 120 comes from; without them it is 5 all
  // round.
  g.painter.SetShowSubControls(false);
  EXPECT_EQ(g.painter.Insets(), TRect(5, 5, 5, 5));
  g.painter.SetShowSubControls(true);
  EXPECT_EQ(g.painter.Insets(), TRect(30, 40, 30, 0));
}

TEST(ImageFileItemView, EditedPhotosShowTheirMarks) {
  PhotoGrid g;
  auto* photo = dynamic_cast<OxbPhotoFileItem*>(g.Photo(0));
  ASSERT_NE(photo, nullptr);
  // No skin prefix has been set yet, so the name falls back to Default. The trailing dot is part
  // of the prefix, ready for a property name to follow.
  EXPECT_EQ(g.painter.BuildBackgroundRectNamePrefix(photo, nullptr, osSelected),
            "ItemViews.Default.Background.Selected.");
  // Being edited changes the Background part of the name and the skin prefix replaces Default; the
  // state part stays as it was.
  photo->SetIsEdited(true);
  g.painter.SetSkinPrefix(QStringLiteral("Thumbnails"));
  EXPECT_EQ(g.painter.BuildBackgroundRectNamePrefix(photo, nullptr, osSelected),
            "ItemViews.Thumbnails.BackgroundEdit.Selected.");
  EXPECT_EQ(g.painter.BuildBordersRectNamePrefix(), "ItemViews.Thumbnails.ImageItemEdge");

  const TRect area = TRect::FromBounds(0, 0, 150, 120);
  const TRect numberArea = TRect::FromBounds(0, 0, 60, 60);
  // The image starts out black and only the top left corner is searched, so this colour can come
  // from nothing but the mark drawn there: one colour for edited photos, a grey for the others.
  EXPECT_TRUE(HasColour(g.DrawThumb(photo, area), QColor(84, 126, 131), numberArea));
  photo->SetIsEdited(false);
  EXPECT_TRUE(HasColour(g.DrawThumb(photo, area), QColor(110, 110, 110), numberArea));
  // The grey also has to vanish when the cell is selected, and again below when the cell buttons
  // are switched off.
  EXPECT_FALSE(HasColour(g.DrawThumb(photo, area, osSelected), QColor(110, 110, 110), numberArea));
  g.painter.SetShowSubControls(false);
  EXPECT_FALSE(HasColour(g.DrawThumb(photo, area), QColor(110, 110, 110), numberArea));
}

TEST(ImageFileItemView, CellButtonsRaiseTheirEventsWithTheItemUnderTheMouse) {
  PhotoGrid g;
  g.container.Paint();
  QStringList raised;
  auto record = [&](const char* what) {
    // The list is captured by reference and the label by value, because the returned handler
    // outlives this call. The label points to a string literal, which stays valid.
    return [&raised, what](QObject*, OxbItem* item) { raised << QString("%1 %2").arg(what).arg(item->GetIndex()); };
  };
  g.painter.OnRotateLeft = record("left");
  g.painter.OnRotateRight = record("right");
  g.painter.OnAutoCorrect = record("auto");
  const TRect cell = g.grid.GetItemRect(1);
  ASSERT_FALSE(cell.IsEmpty());
  // The order of this list decides the order of the raised events. Each button gets a move, a
  // press and a release at its centre in cell 1.
  for (OxbScButton* button : {g.painter.GetRightRotateButton(), g.painter.GetLeftRotateButton(),
                              g.painter.GetAutoCorrectButton()}) {
    const TPoint p = button->GetControlRect(cell).CenterPoint();
    g.painter.DoMouseMove(0, p.X, p.Y);
    g.painter.DoMouseDown(TMouseButton::mbLeft, 0, p.X, p.Y);
    g.painter.DoMouseUp(TMouseButton::mbLeft, 0, p.X, p.Y);
  }
  // The left-hand button turns the picture right, the right-hand one left.
  EXPECT_EQ(raised, (QStringList{"right 1", "left 1", "auto 1"}));
  EXPECT_LT(g.painter.GetRightRotateButton()->GetControlRect(cell).Left,
            g.painter.GetLeftRotateButton()->GetControlRect(cell).Left);

  g.painter.SetShowSubControls(false);
  raised.clear();
  // The rectangle can still be computed while the buttons are hidden, but a click there must raise
  // nothing. The loop's last pass already left the mouse on this button, so no move is needed.
  const TPoint p = g.painter.GetAutoCorrectButton()->GetControlRect(cell).CenterPoint();
  g.painter.DoMouseDown(TMouseButton::mbLeft, 0, p.X, p.Y);
  g.painter.DoMouseUp(TMouseButton::mbLeft, 0, p.X, p.Y);
  EXPECT_TRUE(raised.isEmpty());
}

namespace {

// Three presets in a plain list, of which only the one at index 0 is a system preset. That
// difference decides whether the delete button responds.
struct PresetList {
  PresetList() {
    collection.AllowItemsDestroying = true;
    for (int i = 0; i < 3; ++i) {
      auto* item = new PresetItem(QStringLiteral("Preset %1").arg(i));
      item->SetIsSystem(i == 0);
      collection.Add(item);
    }
    container.SetView(&view);
    container.SetItemView(&painter);
    ResizeNow(container, 200, 100);
    container.SetCollection(&collection);
    painter.SetSkinPrefix(QStringLiteral("Presets"));
  }
  // Detaches for the same reason as the photo grid: painter and view go before the container.
  ~PresetList() {
    container.SetCollection(nullptr);
    container.SetItemView(nullptr);
    container.SetView(nullptr);
  }
  FakeTimers timers;
  OxbStandardListCollection collection;
  OxbContainer container;
  TestListView view;
  PresetItemView painter;
};

}  // namespace

TEST(PresetItemView, RowsAlternateTheirBackgrounds) {
  PresetList l;
  // Rows 0 and 2 share the plain background and row 1 takes the second one. The state is added
  // after that choice, and with no state nothing is added.
  EXPECT_EQ(l.painter.BuildBackgroundRectNamePrefix(l.collection.GetItem(0), nullptr, osSelected),
            "ItemViews.Presets.Background.Selected.");
  EXPECT_EQ(l.painter.BuildBackgroundRectNamePrefix(l.collection.GetItem(1), nullptr, 0),
            "ItemViews.Presets.BackgroundSecond.");
  EXPECT_EQ(l.painter.BuildBackgroundRectNamePrefix(l.collection.GetItem(2), nullptr, osActivated),
            "ItemViews.Presets.Background.Activated.");
}

TEST(PresetItemView, DeleteButtonServesUserPresetsOnly) {
  PresetList l;
  l.container.Paint();
  QList<int> deleted;
  l.painter.OnDelete = [&](QObject*, OxbItem* item) { deleted << item->GetIndex(); };
  // Both rows get the same mouse sequence, so only the kind of preset can make the difference.
  for (int index : {0, 1}) {
    const TRect cell = l.view.GetItemRect(index);
    const TPoint p = l.painter.DeleteButton()->GetControlRect(cell).CenterPoint();
    l.painter.DoMouseMove(0, p.X, p.Y);
    l.painter.DoMouseDown(TMouseButton::mbLeft, 0, p.X, p.Y);
    l.painter.DoMouseUp(TMouseButton::mbLeft, 0, p.X, p.Y);
  }
  EXPECT_EQ(deleted, QList<int>{1});  // the built-in preset at index 0 raised nothing

  // The icon follows the selection of the hovered row.
  QImage image(200, 20, QImage::Format_RGB32);
  QPainter p(&image);
  OxbDrawDescriptor descriptor(&image, &p, nullptr, TRect::FromBounds(0, 0, 200, 20));
  // Drawn for its side effect: DrawItem picks the button's icon from the states it is given, and
  // the pixels are not looked at.
  l.painter.DrawItem(l.collection.GetItem(1), &descriptor, osActivated | osSelected);
  EXPECT_EQ(l.painter.DeleteButton()->IconName, PresetItemView::DeleteIconName);
  l.painter.DrawItem(l.collection.GetItem(1), &descriptor, osActivated);
  EXPECT_EQ(l.painter.DeleteButton()->IconName, PresetItemView::DeleteIconSecondName);
}

TEST(PresetItemView, CaptionColourFollowsTheStatesWithDisabledFirst) {
  PresetList l;
  // Longer than the row is wide, so the same caption serves for the colour checks and for the
  // check of where the text is cut off.
  static_cast<PresetItem*>(l.collection.GetItem(2))->SetCaption(QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"));
  struct Case {
    OxbStateFlags states;
    QColor colour;
  };
  // The first case sets two states at once to show that disabled wins over selected. The last has
  // no state and gives the normal colour.
  const Case cases[] = {
      {osDisabled | osSelected, QColor(130, 130, 130)},
      {osSelected, QColor(0, 0, 0)},
      {osActivated, QColor(255, 255, 255)},
      {0, QColor(230, 230, 230)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour.name().toStdString());
    QImage image(200, 20, QImage::Format_RGB32);
    // The fill differs from all the expected colours, even from the black of the selected case, so
    // a match means that text was drawn.
    image.fill(QColor(1, 2, 3));
    QPainter p(&image);
    OxbDrawDescriptor descriptor(&image, &p, nullptr, TRect::FromBounds(0, 0, 200, 20));
    l.painter.DrawText(l.collection.GetItem(2), &descriptor, c.states);
    // Painting is ended before the image is read, so that everything drawn has reached it.
    p.end();
    EXPECT_TRUE(HasColour(image, c.colour, TRect::FromBounds(0, 0, 200, 20)));
  }
  // The hovered row's long caption stops two pixels before its delete button.
  QImage image(200, 20, QImage::Format_RGB32);
  image.fill(QColor(1, 2, 3));
  QPainter p(&image);
  OxbDrawDescriptor descriptor(&image, &p, nullptr, TRect::FromBounds(0, 0, 200, 20));
  l.painter.DrawText(l.collection.GetItem(2), &descriptor, osActivated);
  p.end();
  // The button's place is computed for the same 200 x 20 row the text was drawn into.
  const int buttonLeft = l.painter.DeleteButton()->GetControlRect(TRect::FromBounds(0, 0, 200, 20)).Left;
  // White is the caption colour of an activated row. FromBounds takes a width, while the rectangle
  // in the next check takes its right edge, so the two areas meet at buttonLeft - 2 without
  // overlapping.
  EXPECT_TRUE(HasColour(image, Qt::white, TRect::FromBounds(0, 0, buttonLeft - 2, 20)));
  EXPECT_FALSE(HasColour(image, Qt::white, TRect(buttonLeft - 2, 0, 200, 20)));
}
