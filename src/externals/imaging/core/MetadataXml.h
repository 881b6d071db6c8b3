#pragma once

#include "externals/imaging/codecs/SourceInfo.h"

#include <QString>

namespace vek::editor::MetadataXml {

// The picture's metadata as the host reads it: a <MetaData> element whose children are named fields ("Title",
// "DateTime" with "Day" .. "Second", "ExposureTime" as "1/125", "BitDepth", "MultiPageImage", ...). Fields the
// picture does not have are left out.
QString Build(const SourceInfo& info);

}  // namespace vek::editor::MetadataXml
