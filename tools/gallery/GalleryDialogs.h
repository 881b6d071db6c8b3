#pragma once

#include <QString>
#include <functional>

class QWidget;

// The application's dialogs as the gallery shows them: the message boxes, the About boxes and the preset-name
// dialog, each filled with a typical question.
namespace GalleryDialogs {

// Builds each dialog (drawn from the built-in skin when `skinned`, else in the plain look), shows it and hands it
// to `take` before it is destroyed.
void ShowAll(bool skinned, const std::function<void(const QString& name, QWidget* dialog)>& take);

// A page of buttons that open the dialogs modally.
void BuildPage(QWidget* page);

}  // namespace GalleryDialogs
