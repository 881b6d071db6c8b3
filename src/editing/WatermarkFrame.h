#pragma once

#include <QFrame>
#include <QHash>
#include <QStringList>
#include <functional>
#include <vector>

#include "editing/WatermarkModel.h"
#include "platform/Color.h"
#include "platform/Events.h"

class QFileDialog;
class TsiLang;
class TspSkinButton;
class TspSkinCheckRadioBox;
class TspSkinColorButton;
class TspSkinColorDialog;
class TspSkinComboBox;
class TspSkinEdit;
class TspSkinFrameRegulator;
class TspSkinNumericEdit;
class TspSkinPanel;
class TspSkinSlider;
class TspSkinSpeedButton;
class TspSkinStdLabel;

// The edit mode's watermark panel: a text watermark (text, opacity, font, fill colour or gradient, shadow,
// outline) on four pages and a picture watermark (file, opacity, proportions). It keeps its controls' enabling in
// step, mirrors sliders and number fields, checks the chosen picture's extension and tells its owner through three
// events that a watermark changed; the owner then asks for the watermark's XML and hands it to the viewer.
class TWatermark : public QFrame {
  Q_OBJECT
 public:
  // The two questions the panel asks the user, answerable by tests. Each returns true when the user confirmed.
  struct Dialogs {
    // The colour dialog in its full form, opened on `color`, which takes the chosen colour.
    std::function<bool(TColor& color)> ChooseColor;
    // The file-open dialog for the picture; `fileName` comes back with the chosen file.
    std::function<bool(const QString& initialPath, QString& fileName)> ChoosePicture;
  };

  // One entry of the picture dialog's filter: its label and its masks, ';'-separated.
  struct FilterEntry {
    QString Label;
    QString Masks;
  };

  explicit TWatermark(QWidget* owner = nullptr);
  ~TWatermark() override;

  // The real dialogs unless replaced; replacing them with an empty member restores the real one.
  void SetDialogs(Dialogs dialogs);

  void SetTextWatermarkEnabled(bool on);
  void SetImageWatermarkEnabled(bool on);
  bool TextWatermarkOn() const { return FTextWatermarkOn; }
  bool ImageWatermarkOn() const { return FImageWatermarkOn; }
  // Every control back to its setting at creation; the text, the picture path and the two "Add" boxes stay.
  void ResetSettings();

  void FillDefaults();
  // Build the watermark from the controls and keep its XML; the path, when given, receives the file. False, with
  // an empty XML text, when that watermark is off; false also when the file could not be written.
  bool SaveTextWatermark(const QString& path);
  bool SaveImageWatermark(const QString& path);
  QString GetTextWatermarkXML() const { return FModel.GetTextWatermarkXML(); }
  QString GetImageWatermarkXML() const { return FModel.GetImageWatermarkXML(); }
  // Read a saved watermark back into the controls and switch it on; false, with the controls untouched, for a
  // missing or malformed file or an attribute the watermark does not have.
  bool LoadTextWatermark(const QString& path);
  bool LoadImageWatermark(const QString& path);

  bool IsImageFileSupported(const QString& path) const;
  const QStringList& SupportedExtensions() const { return FSupportedExtensions; }
  static const std::vector<FilterEntry>& PictureFilter();
  // The filter as the file dialog takes it, one "label (masks)" per entry.
  static QStringList PictureNameFilters();

  // The settings the controls hold now, as the watermark builder reads them.
  TextWatermarkSettings TextSettings() const;
  ImageWatermarkSettings ImageSettings() const;

  static QHash<QString, QString> EnglishTexts();

  TNotifyEvent OnTextWatermarkChange;
  TNotifyEvent OnImageWatermarkChange;
  TNotifyEvent OnKeepProportionsChange;

  // Handlers, as the controls call them.
  void sbFontClick();
  void sbColorClick();
  void sbShadowClick();
  void sbStrokeClick();
  void cbAddTextClick();
  void cbAddImageClick();
  void btnChangePathClick();
  void eImageChange();
  void eTextChange();
  void slOpacityChange();
  void regAngleChange();
  void regShadowAngleChange();
  void slShadowDistanceChange();
  void slShadowSoftnessChange();
  void slShadowOpacityChange();
  void slThicknessChange();
  void sbStrokeColorChangeColor();
  void sbWatermarkColorChangeColor();
  void sbGradient1ColorChangeColor();
  void sbGradient2ColorChangeColor();
  void rbColorClick();
  void rbGradientClick();
  void slImageOpacityChange();
  void cbOriginalSizeClick();
  // Any of the four colour buttons: the colour dialog on the button's colour.
  void sbStrokeColorClick(TspSkinColorButton* button);
  // Any of the eight number fields: Enter moves the typed value into the field's slider or regulator, leaving
  // takes the partner's value back.
  void eOpacityKeyPress(TspSkinNumericEdit* field, QChar& key);
  void eOpacityExit(TspSkinNumericEdit* field);
  void sbShowWatermarkClick() {}
  void sbHideWatermarkClick() {}

  TspSkinPanel* pnlWatermarkSettings;
  TspSkinCheckRadioBox* cbAddText;
  TspSkinEdit* eText;
  TspSkinStdLabel* lbOpacity;
  TspSkinSlider* slOpacity;
  TspSkinNumericEdit* eOpacity;
  TspSkinSpeedButton* sbFont;
  TspSkinSpeedButton* sbColor;
  TspSkinSpeedButton* sbShadow;
  TspSkinSpeedButton* sbStroke;

  TspSkinPanel* pnlFont;
  TspSkinStdLabel* lbFontName;
  TspSkinComboBox* cbFontName;
  TspSkinStdLabel* lbFontStyle;
  TspSkinSpeedButton* sbBold;
  TspSkinSpeedButton* sbItalic;
  TspSkinSpeedButton* sbUnderline;
  TspSkinSpeedButton* sbStrikeOut;

  TspSkinPanel* pnlColor;
  TspSkinCheckRadioBox* rbColor;
  TspSkinCheckRadioBox* rbGradient;
  TspSkinColorButton* sbWatermarkColor;
  TspSkinColorButton* sbGradient1Color;
  TspSkinColorButton* sbGradient2Color;
  TspSkinStdLabel* lbColorAngle;
  TspSkinFrameRegulator* regAngle;
  TspSkinNumericEdit* eColorAngle;

  TspSkinPanel* pnlShadow;
  TspSkinCheckRadioBox* cbShadowEnabled;
  TspSkinStdLabel* lbShadowDistance;
  TspSkinSlider* slShadowDistance;
  TspSkinNumericEdit* eShadowDistance;
  TspSkinStdLabel* lbShadowSoftness;
  TspSkinSlider* slShadowSoftness;
  TspSkinNumericEdit* eShadowSoftness;
  TspSkinStdLabel* lbShadowOpacity;
  TspSkinSlider* slShadowOpacity;
  TspSkinNumericEdit* eShadowOpacity;
  TspSkinStdLabel* lbShadowAngle;
  TspSkinFrameRegulator* regShadowAngle;
  TspSkinNumericEdit* eShadowAngle;

  TspSkinPanel* pnlStroke;
  TspSkinCheckRadioBox* cbStrokeEnabled;
  TspSkinStdLabel* lbStrokeColor;
  TspSkinColorButton* sbStrokeColor;
  TspSkinStdLabel* lbStrokeThickness;
  TspSkinSlider* slThickness;
  TspSkinNumericEdit* eThickness;

  TspSkinPanel* pnlImageWatermark;
  TspSkinCheckRadioBox* cbAddImage;
  TspSkinEdit* eImage;
  TspSkinButton* btnChangePath;
  TspSkinCheckRadioBox* cbOriginalSize;
  TspSkinStdLabel* lbImageOpacity;
  TspSkinSlider* slImageOpacity;
  TspSkinNumericEdit* eImageOpacity;

  TspSkinColorDialog* ColorDlg;
  // Made on the first Browse.
  QFileDialog* odWatermarkPath = nullptr;
  TsiLang* siLang1;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct NumberField;
  const NumberField* NumberFieldOf(const TspSkinNumericEdit* field) const;

  void BuildTextPanel();
  void BuildPages();
  void BuildImagePanel();
  void WireNumberFields();
  void ShowPage(TspSkinSpeedButton* button, TspSkinPanel* page);
  void UpdateAngleEnabling();
  void ApplyTextSettings(const TextWatermarkSettings& settings);
  void RaiseTextChange();
  void RaiseImageChange();
  void CheckIfUnchecked(TspSkinCheckRadioBox* box);
  bool RunColorDialog(TColor& color);
  bool RunPictureDialog(const QString& initialPath, QString& fileName);
  void ApplyTexts();

  WatermarkModel FModel;
  bool FTextWatermarkOn = false;
  bool FImageWatermarkOn = false;
  bool FChoosingPicture = false;
  bool FStyleGlyphsDrawn = false;
  // While a saved watermark is read back, the owner hears of it once at the end, not of every control on the way.
  int FHeldEvents = 0;
  QStringList FSupportedExtensions;
  Dialogs FDialogs;
  std::vector<NumberField> FNumberFields;
};
