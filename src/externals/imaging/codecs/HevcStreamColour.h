#pragma once

// HevcStreamColour: the colour a HEVC stream describes for itself, in the video usability information of its
// sequence parameter set. A HEIF picture without a colour box (libheif 1.15 writes none unless told, and takes
// none from the stream) says only there whether it is coded with a high dynamic range curve or wide primaries.
//
//   if (const auto colour = vek::HevcStreamColour::OfPrimaryPicture(path)) colour->transfer ...   // H.273 numbers
//
// Reading is bounded throughout: the boxes up to the file's metadata box, that box within a limit, and the parameter
// sets bit by bit; anything damaged or unusual gives no colour, never a guess.

#include <QByteArray>
#include <QString>

#include <optional>

namespace vek {

struct HevcStreamColour {
  int primaries = 2;  // ITU-T H.273 code points; 2 is "unspecified"
  int transfer = 2;
  int matrix = 2;
  bool fullRange = false;

  // From the coding configuration (the payload of an hvcC box): its first sequence parameter set's description;
  // none when it has none.
  static std::optional<HevcStreamColour> OfConfiguration(const QByteArray& hvcC);
  // The description of the stream of a HEIF file's primary picture, or of the first tile of a primary picture made
  // of tiles.
  static std::optional<HevcStreamColour> OfPrimaryPicture(const QString& path);
};

}  // namespace vek
