#include "controls/skindata/ControlSkinDataTypes.h"

#include "controls/skindata/MediaSkinData.h"
#include "controls/skindata/OxbSkinData.h"
#include "controls/skindata/SliderSkinData.h"
#include "controls/skindata/TJIXEditTrackBarSkinData.h"
#include "controls/skindata/TJIXFormShadowSkinData.h"
#include "controls/skindata/TJIXSimpleDiagramSkinData.h"
#include "controls/skindata/TimelineSkinData.h"
#include "controls/skindata/ViewSkinData.h"

void RegisterControlSkinDataTypes(TspSkinDataTypeTable& table) {
  // Registered before the start-up's skin prefetch reads with the table: a second call must not write to it.
  if (table.Contains(QStringLiteral("oxbskindata"))) return;
  // Derived classes come before their bases: the audio-selection, group-line and line skin data before the
  // selection skin data, the trim bar and the numeric slider before "trackbar", the spin edit before "edit".
  const QString firstPackType = QStringLiteral("slider");
  table.Add<TVEKTimelineSkinData>("timeline", firstPackType);
  table.Add<TVEKEnvelopeSkinData>("envelope", firstPackType);
  table.Add<TJIXMaskSpinSkinData>("maskspin", firstPackType);
  table.Add<TJIXTraffGraphicSkinData>("traffgraphic", firstPackType);
  table.Add<TJIXStoryBoardSkinData>("storyboard", firstPackType);
  table.Add<TJIXDeviceSkinData>("videodevice", firstPackType);
  table.Add<TJIXRelationTVSkinData>("relationTV", firstPackType);
  table.Add<TJIXDiskInfoViewSkinData>("diskinfoview", firstPackType);
  table.Add<TJIXThumbnailBrowserData>("thumbnailbrowser", firstPackType);
  table.Add<TJIXMultyTrimSkinData>("multytrim", firstPackType);
  table.Add<TJIXEditTrackBarSkinData>("edittrackbar", firstPackType);
  table.Add<TJIXDiskInfoSkinData>("diskinfo", firstPackType);
  table.Add<TVEKScaleSliderSkinData3>("scaleslider3", firstPackType);
  table.Add<TVEKScaleSliderSkinData>("scaleslider", firstPackType);
  table.Add<TVEKAudioSelectionSkinData>("audioselection", firstPackType);
  table.Add<TVEKGroupLineSkinData>("groupline", firstPackType);
  table.Add<TJIXFormShadowSkinData>("formshadow", firstPackType);
  table.Add<TVEKLineSkinData>("line", firstPackType);
  table.Add<TVEKSelectionSkinData>("selection", firstPackType);

  table.Add<TJIXTreeViewSkinData>("exttreeview", "treeview");

  table.Add<TJIXBoundlessSliderSkinData>("boundlessslider");
  table.Add<TVEKSliderSkinData>("vekslider");
  table.Add<TJIXPanelListViewSkinData>("panellistview");
  table.Add<TJIXSimpleDiagramSkinData>("simplediagram");
  table.Add<TJIXTabControlSkinData>("jixtabcontrol");
  table.Add<TJIXExtTreeViewSkinData>("jixtreeview");
  table.Add<TJIXTreeComboBoxSkinData>("treecombobox");
  table.Add<TJIXAudioTransformDisplaySkinData>("audiotransformdisplay");
  table.Add<OxbSkinData>("oxbskindata");
}
