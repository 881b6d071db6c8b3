/*
 * Builds the imaging library's editor and before view inside the two panels it is given, and hands
 * the before view out behind an adapter that forwards each call unchanged.
 */
#include "editing/ImageViewerControls.h"

#include "externals/imaging/widgets/ImageEditorWidget.h"
#include "externals/imaging/widgets/ImageView.h"

namespace {

// The program's before view behind the frame's interface.
class ImageViewBeforeView : public IBeforeImageView {
 public:
  explicit ImageViewBeforeView(QWidget* parent) : m_view(new vek::editor::ImageView(parent)) {}

  QWidget* Widget() override { return m_view; }
  void SetMediaData(const IVEKMediaDataPtr& media) override { m_view->SetMediaData(media); }
  void ShrinkToFit() override { m_view->ShrinkToFit(); }
  void Refresh() override { m_view->Refresh(); }
  void SetAdditionalParam(const QString& name, const QVariant& value) override {
    m_view->SetAdditionalParam(name, value);
  }
  // The id goes through untranslated, so the numbers in IBeforeImageView::Property must stay those
  // that ImageView itself understands.
  QVariant GetProperty(int id) const override { return m_view->GetProperty(id); }
  void SetProperty(int id, const QVariant& value) override { m_view->SetProperty(id, value); }

 private:
  vek::editor::ImageView* m_view;  // a child of the panel, which deletes it
};

}  // namespace

ImageViewerControls CreateImageViewerControls(QWidget* editorPanel, QWidget* beforePanel) {
  ImageViewerControls controls;
  auto* control = new vek::editor::ImageEditorWidget(editorPanel);
  controls.editorControl = control;
  // Borrowed from the control: use it only while the panel keeps the control alive.
  controls.editor = control->Editor();
  // The unique_ptr frees only the adapter; the widget inside stays with beforePanel.
  controls.beforeView = std::make_unique<ImageViewBeforeView>(beforePanel);
  return controls;
}
