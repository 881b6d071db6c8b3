/*
 * Puts the two timeline controls on one palette page, each under its own class name, in whichever
 * registry the caller passes.
 */
#include "controls/timeline/TimelineComponents.h"

#include "controls/timeline/TVEKScaleSlider3.h"
#include "controls/timeline/TVEKTimeLine3.h"

void RegisterTimelineComponents(ComponentRegistry& registry) {
  const QString page = QStringLiteral("JIXComponents");
  registry.RegisterComponent<TVEKScaleSlider3>(page, QStringLiteral("TVEKScaleSlider3"));
  registry.RegisterComponent<TVEKTimeLine3>(page, QStringLiteral("TVEKTimeLine3"));
}
