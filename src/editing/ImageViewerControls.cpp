#include "editing/ImageViewerControls.h"

#include "externals/imaging/core/ImageEditorEngine.h"

#include <QHash>
#include <QWidget>

namespace {

// Holds the before view's settings and picture for a view that does not draw yet.
class PlainBeforeImageView : public IBeforeImageView {
 public:
  explicit PlainBeforeImageView(QWidget* parent) : m_widget(new QWidget(parent)) {}

  QWidget* Widget() override { return m_widget; }
  void SetMediaData(const IVEKMediaDataPtr& media) override { m_media = media; }
  void ShrinkToFit() override {}
  void Refresh() override { m_widget->update(); }
  void SetAdditionalParam(const QString&, const QVariant&) override {}
  QVariant GetProperty(int id) const override { return m_properties.value(id); }
  void SetProperty(int id, const QVariant& value) override { m_properties.insert(id, value); }

 private:
  QWidget* m_widget;
  IVEKMediaDataPtr m_media;
  QHash<int, QVariant> m_properties;
};

}  // namespace

ImageViewerControls CreateImageViewerControls(QWidget* editorPanel, QWidget* beforePanel) {
  ImageViewerControls controls;
  controls.editorControl = new QWidget(editorPanel);
  controls.editor = new vek::editor::ImageEditorEngine(controls.editorControl);
  controls.beforeView = std::make_unique<PlainBeforeImageView>(beforePanel);
  return controls;
}
