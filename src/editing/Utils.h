#pragma once

#include <QString>
#include <cstdint>

// Numbers and tags of the attribute texts of preset and paper-format files.
namespace Utils {

// Type tags and names that typed values in preset files carry. Kept as the shared vocabulary of the preset
// library even though nothing reads them yet.
inline constexpr char TagS1[] = "$S1:";
inline constexpr char TagU1[] = "$U1:";
inline constexpr char TagS2[] = "$S2:";
inline constexpr char TagU2[] = "$U2:";
inline constexpr char TagS4[] = "$S4:";
inline constexpr char TagU4[] = "$U4:";
inline constexpr char TagSI[] = "$SI:";
inline constexpr char TagUI[] = "$UI:";
inline constexpr char TagR4[] = "$R4:";
inline constexpr char TagR8[] = "$R8:";
inline constexpr char TagBR[] = "$BR:";
inline constexpr char TagBL[] = "$BL:";
inline constexpr char TagPH[] = "$PH:";
inline constexpr char MetadataPrefix[] = "mtd_";
inline constexpr char NodeNameKey[] = "NodeName";

// Reads a decimal integer from the start of the text: blanks skipped, an optional sign, the digits that follow;
// the rest is ignored. A text that does not start with a number leaves the target as it was. Values beyond the
// 32-bit range are clamped to it (to -2147483647 below). Always true.
bool ParseInt(const QString& text, std::int32_t& target);

// Reads a number (point as decimal separator, exponent allowed) from the start of the text and always stores it,
// narrowed to single precision: a text that does not start with a number, and a value that does not fit a finite
// float, store 0. Independent of the process locale. Always true.
bool ParseFloat(const QString& text, float& target);

}  // namespace Utils
