#pragma once

#include "platform/instance/CopyData.h"

class QWidget;

// What the start-up needs of the main window. The main window's form implements it; until it exists a plain
// stand-in does. The form's window answers to the class name kWindowClass, by which a second start finds it.
class IViewEditForm {
 public:
  static constexpr const char* kWindowClass = "TViewEditForm";

  virtual ~IViewEditForm() = default;
  virtual QWidget* Form() = 0;
  // A second start's record: the first argument of that start as zero-terminated UTF-8 text. The form opens it when
  // it names an existing file (not a folder) and flashes its taskbar entry in any case.
  virtual void WMCopyData(const CopyData& data) = 0;
};
