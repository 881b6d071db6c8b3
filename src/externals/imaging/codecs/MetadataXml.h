#pragma once

// The picture's description as the editor hands it to the main window: an XML document with root <MetaData> and
// one child per known fact (<Title>, <Author>, <DateTime> with <Day>..<Second>, <ExposureTime>1/125</...>, ...).
// Facts the file does not have are left out (the window shows "-" for them). Text is escaped.

#include "externals/imaging/codecs/SourceInfo.h"

#include <QString>

namespace vek {

QString BuildMetadataXml(const SourceInfo& info);

}  // namespace vek
