#pragma once

// The two imaging controls the image viewer frame hosts: the image editor that shows and edits the picture, and
// the before view that shows the picture without edits beside it. The frame asks a factory for them, so tests and
// tools can host other implementations than the program's.

#include "externals/activexctrls/IImageEditor.h"
#include "externals/activexctrls/VEKMediaCore3.h"

#include <QVariant>
#include <functional>
#include <memory>

class QWidget;

// The before view: shows one picture, fitted or at a zoom and centre the frame sets.
class IBeforeImageView {
 public:
  // Numbered properties.
  enum Property : int {
    viewCenterX = 501,  // double, picture pixels
    viewCenterY = 502,
    viewZoom = 503,            // double
    formatShowBorder = 511,    // bool
    formatWindowStyle = 512,   // int
    formatBackColor1 = 532,    // colour 0x00BBGGRR
    formatBackColor2 = 533,
    AutoRefresh = 56000,       // bool: false while the frame moves the view, true afterwards
  };

  virtual ~IBeforeImageView() = default;
  virtual QWidget* Widget() = 0;
  virtual void SetMediaData(const IVEKMediaDataPtr& media) = 0;
  // Fits the picture into the control (sets the zoom, centres the picture).
  virtual void ShrinkToFit() = 0;
  virtual void Refresh() = 0;
  virtual void SetAdditionalParam(const QString& name, const QVariant& value) = 0;
  virtual QVariant GetProperty(int id) const = 0;
  virtual void SetProperty(int id, const QVariant& value) = 0;
};

struct ImageViewerControls {
  QWidget* editorControl = nullptr;  // a child of the panel the factory was given
  IImageEditor* editor = nullptr;    // lives at least as long as editorControl
  std::unique_ptr<IBeforeImageView> beforeView;  // its widget a child of the other panel
};

// Makes the editor control inside `editorPanel` and the before view inside `beforePanel`.
using ImageViewerControlsFactory = std::function<ImageViewerControls(QWidget* editorPanel, QWidget* beforePanel)>;

// The program's own editor and before view.
ImageViewerControls CreateImageViewerControls(QWidget* editorPanel, QWidget* beforePanel);
