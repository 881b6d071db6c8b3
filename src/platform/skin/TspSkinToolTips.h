#pragma once

#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPointer>

#include "platform/skin/TspSkinDataClient.h"

class TspSkinData;

// The pack's hints for the whole program: the tool tips of every control take the colours and font of the skin's
// [HINT] section, its ground from the middle of the hint picture and its text colour, instead of the toolkit's
// pale yellow in a window the skin draws dark. Without a usable section, and once this object is gone, the tool
// tips have the look they had before.
class TspSkinToolTips : public QObject, public TspSkinDataClient {
 public:
  explicit TspSkinToolTips(TspSkinData* skin, QObject* parent = nullptr);
  ~TspSkinToolTips() override;

  void ChangeSkinData() override;

 private:
  void Restore();

  QPointer<TspSkinData> m_skin;
  QPalette m_ownPalette;
  QFont m_ownFont;
};
