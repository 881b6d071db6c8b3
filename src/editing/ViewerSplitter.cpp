/*
 * Draws through the general skin path when a usable splitter entry exists and as a bevel
 * otherwise. Both overrides ask the same test afresh, so they follow a changed entry.
 */
#include "editing/ViewerSplitter.h"

#include "platform/skin/TspDataSkinPackTypes.h"

ViewerSplitter::ViewerSplitter(QWidget* parent) : TspSkinBevel(parent) {}

bool ViewerSplitter::DrawsSplitterEntry() const { return UsableEntry<TspDataSkinSplitterControl>() != nullptr; }

bool ViewerSplitter::UseSkinImage() const { return DrawsSplitterEntry() || TspSkinBevel::UseSkinImage(); }

void ViewerSplitter::CreateControlSkinImage(QImage& image) {
  if (DrawsSplitterEntry()) TspSkinnable::CreateControlSkinImage(image);
  else TspSkinBevel::CreateControlSkinImage(image);
}
