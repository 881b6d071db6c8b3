#pragma once

#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// The kinds of message: the icon and the caption of the box.
enum TMsgDlgType : std::uint8_t { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

// The class library's 16-bit button set and the extended 32-bit one; the bit numbers are the buttons' numbers.
using TMsgDlgButtons = std::uint16_t;
using TMessageDlgButtons = std::uint32_t;
enum TMessageDlgBtn : int {
  mbYes = 0, mbNo = 1, mbOK = 2, mbCancel = 3, mbAbort = 4, mbRetry = 5, mbIgnore = 6, mbAll = 7,
  mbNoToAll = 8, mbYesToAll = 9, mbHelp = 10, mbSave = 11, mbSaveAll = 12, mbSaveAs = 13, mbNotSave = 14,
  mbOpen = 15, mbOpenFolder = 16, mbAskMeLater = 19, mbApply = 20, mbDiscard = 21, mbSaveTo = 22
};
constexpr TMessageDlgButtons Buttons(std::initializer_list<int> bits) {
  TMessageDlgButtons set = 0;
  for (int bit : bits) set |= TMessageDlgButtons(1) << bit;
  return set;
}

// Modal results: 1 to 11 are the class library's, the rest the boxes' own. Extra buttons answer 20 + their index.
enum : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7, mrAll = 8,
  mrNoToAll = 9, mrYesToAll = 10, mrHelp = 11, mrSave = 12, mrSaveAll = 13, mrSaveAs = 14, mrNotSave = 15,
  mrOpen = 16, mrOpenFolder = 17, mrExtraButton = 20, mrApply = 21, mrDiscard = 22, mrAskMeLater = 23, mrSaveTo = 24
};

// One button of a box's button table: the set bit that creates it, its caption key and its result.
struct TMessageDlgButtonDef {
  int Bit;
  const char* CaptionKey;
  int Result;
};
using TMessageDlgButtonTable = std::vector<TMessageDlgButtonDef>;

// What a caller may add to a question.
struct TMessageDlgOptions {
  bool ShowCheck = false;
  // In: the check box's first state; out: its state when the box closed.
  bool Checked = false;
  // Empty keeps the translated "Don't show this message again".
  QString CheckCaption;
  bool UseCountdown = false;
  int Seconds = 0;
  std::optional<QStringList> ExtraButtons;
  // Index in creation order of the button with the focus; out of range gives the first.
  int DefaultButton = 0;
};
