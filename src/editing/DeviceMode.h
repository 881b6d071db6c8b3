#pragma once

#include <cstdint>

class QPrinter;

// The settings of one printer that the print system keeps between jobs, in the form printer drivers exchange
// them: which fields are set, orientation, paper code or size in tenths of a millimetre, copies and resolution.
struct DeviceMode {
  static constexpr std::uint32_t DM_ORIENTATION = 0x00000001;
  static constexpr std::uint32_t DM_PAPERSIZE = 0x00000002;
  static constexpr std::uint32_t DM_PAPERLENGTH = 0x00000004;
  static constexpr std::uint32_t DM_PAPERWIDTH = 0x00000008;
  static constexpr std::uint32_t DM_COPIES = 0x00000100;
  static constexpr std::uint32_t DM_PRINTQUALITY = 0x00000400;
  static constexpr std::int16_t DMORIENT_PORTRAIT = 1;
  static constexpr std::int16_t DMORIENT_LANDSCAPE = 2;
  static constexpr std::int16_t DMPAPER_USER = 256;

  std::uint32_t dmFields = 0;
  std::int16_t dmOrientation = DMORIENT_PORTRAIT;
  std::int16_t dmPaperSize = 0;
  std::int16_t dmPaperLength = 0;  // tenths of a millimetre, portrait
  std::int16_t dmPaperWidth = 0;   // tenths of a millimetre, portrait
  std::int16_t dmCopies = 1;
  std::int16_t dmPrintQuality = 0;  // dots per inch

  bool operator==(const DeviceMode&) const = default;

  // What the printer is set to now, every field filled, as a driver reports its settings.
  static DeviceMode ReadFrom(const QPrinter& printer);
  // Hands the flagged fields to the printer, as a driver takes an input buffer; the printer may refuse a paper it
  // does not know, which a following ReadFrom shows.
  void ApplyTo(QPrinter& printer) const;
};
