#pragma once

#include "shell/CharsetCodec.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class QPainter;

// Where the reader measures and draws: the canvas's current font and colour, and the width it may fill.
class RTFCanvas {
 public:
  virtual ~RTFCanvas() = default;
  virtual int TextWidth(const QString& text) = 0;
  virtual int TextHeight(const QString& text) = 0;
  // Draws with the text's top-left corner at x, y.
  virtual void TextOut(int x, int y, const QString& text) = 0;
  virtual int ClipWidth() = 0;
};

// Reads a Rich Text Format file and draws its plain text, word-wrapped, from the top of the canvas: the group
// structure, destinations that hold no body text, escaped and hexadecimal characters, binary data, paragraph marks
// and the character sets named by the font table are understood; all other formatting is not reproduced.
//
// DrawFile answers the height drawn (-1 when nothing moved down), 8 when the file cannot be opened, or the code of
// a reading error: 1 a closing brace without a group, 2 no memory for a group, 3 groups still open at the end,
// 4 a bad hexadecimal digit, 7 the end of the file after a backslash or a minus sign. What was drawn before an
// error stays drawn. A painter that is not painting gives 8 as well. `charset` receives the last character set the file names that differs from the canvas
// font's (0 when none); the canvas font's own character set decides how the text's bytes are read.
class RFTParser {
 public:
  RFTParser();

  int DrawFile(const QString& path, QPainter* canvas, std::uint8_t& charset,
               std::uint8_t canvasCharset = DEFAULT_CHARSET);
  int DrawFile(const QString& path, RTFCanvas& canvas, std::uint8_t& charset,
               std::uint8_t canvasCharset = DEFAULT_CHARSET);

 private:
  enum class Destination : std::uint8_t { Normal, Skip };
  enum class Input : std::uint8_t { Normal, Binary, Hex };
  struct SavedState {
    Destination destination;
    Input input;
  };

  void Reset();
  int Parse();
  int ParseControl();
  int TranslateKeyword(const QByteArray& keyword, std::int64_t parameter);
  void ParseChar(char c);
  void OutputChar(char c);

  RTFCanvas* m_canvas = nullptr;
  std::uint8_t m_canvasCharset = DEFAULT_CHARSET;
  QByteArray m_input;
  qsizetype m_position = 0;

  int m_x = 4;
  int m_y = 0;
  QByteArray m_word;
  int m_groupDepth = 0;
  bool m_skipUnknown = false;
  std::int64_t m_binaryCount = 0;
  std::int64_t m_parameter = 0;
  std::uint8_t m_charsetFound = 0;
  Destination m_destination = Destination::Normal;
  Input m_inputState = Input::Normal;
  int m_hexValue = 0;
  int m_hexDigits = 0;
  std::vector<SavedState> m_groupStack;
};
