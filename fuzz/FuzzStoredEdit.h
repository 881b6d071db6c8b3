#pragma once

namespace vek::fuzz {

// Joins the three files of a stored edit in one fuzz input (see FuzzStoredEdit.cpp); not found in either XML file.
inline constexpr char EditSeparator[] = "\n@@vek-next-file@@\n";

}  // namespace vek::fuzz
