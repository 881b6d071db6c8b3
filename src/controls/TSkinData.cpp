#include "controls/TSkinData.h"

#include "controls/skindata/ControlSkinDataTypes.h"
#include "platform/skin/TspSkinToolTips.h"
#include "shell/VEKRegistry.h"

TSkinData* SkinData = nullptr;

namespace {

const QString kSettingsKey = QStringLiteral("Software\\MORVANE\\Kandra\\");
const QString kLanguageValue = QStringLiteral("CurLang");

}  // namespace

TSkinData::TSkinData(QObject* owner)
    : QObject(owner),
      GlobalSkinData(new TspSkinData(this)),
      GlobalStoredSkin(new TspCompressedStoredSkin(this)),
      GlobalResourceData(new TspResourceStrData(this)) {
  setObjectName(QStringLiteral("SkinData"));
  GlobalSkinData->setObjectName(QStringLiteral("GlobalSkinData"));
  GlobalStoredSkin->setObjectName(QStringLiteral("GlobalStoredSkin"));
  GlobalResourceData->setObjectName(QStringLiteral("GlobalResourceData"));

  RegisterControlSkinDataTypes();
  GlobalResourceData->SetResStrings(ResourceStrings());
  GlobalResourceData->CharSet = SHIFTJIS_CHARSET;
  GlobalSkinData->SkinnableForm = true;
  GlobalSkinData->EnableSkinEffects = true;
  GlobalSkinData->SkinIndex = 0;
  GlobalStoredSkin->FileName = QStringLiteral("skin.ini");
  GlobalStoredSkin->LoadBuiltIn();
  GlobalSkinData->SetCompressedStoredSkin(GlobalStoredSkin);
  new TspSkinToolTips(GlobalSkinData, this);

  ApplyLanguage();
  SkinData = this;
}

TSkinData::~TSkinData() {
  if (SkinData == this) SkinData = nullptr;
}

// Read once: a change of language takes effect at the next start.
void TSkinData::ApplyLanguage() {
  const int language = VEKRegistry(HKEY_LOCAL_MACHINE, kSettingsKey).ReadInteger(kLanguageValue, 0);
  int charSet = 0;
  switch (language) {
    case kJapanese:
      charSet = SHIFTJIS_CHARSET;
      break;
    case kKorean:
      charSet = HANGEUL_CHARSET;
      break;
    default:
      return;  // the pack keeps its own texts and the fonts their own character sets
  }
  GlobalSkinData->SetResourceStrData(GlobalResourceData);
  GlobalResourceData->CharSet = charSet;
}

QStringList TSkinData::ResourceStrings() {
  static const QStringList lines = {
      "MI_MINCAPTION=Mi&nimize",
      "MI_MAXCAPTION=Ma&ximize",
      "MI_CLOSECAPTION=&Close",
      "MI_RESTORECAPTION=&Restore",
      "MI_MINTOTRAYCAPTION=Minimize to &Tray",
      "MI_ROLLUPCAPTION=Ro&llUp",
      "MINBUTTON_HINT=Minimize",
      "MAXBUTTON_HINT=Maximize",
      "CLOSEBUTTON_HINT=Close",
      "TRAYBUTTON_HINT=Minimize to Tray",
      "ROLLUPBUTTON_HINT=Roll Up",
      "MENUBUTTON_HINT=System menu",
      "EDIT_UNDO=Undo",
      "EDIT_COPY=Copy",
      "EDIT_CUT=Cut",
      "EDIT_PASTE=Paste",
      "EDIT_DELETE=Delete",
      "EDIT_SELECTALL=Select All",
      "MSG_BTN_YES=&Yes",
      "MSG_BTN_NO=&No",
      "MSG_BTN_OK=OK",
      "MSG_BTN_CANCEL=Cancel",
      "MSG_BTN_ABORT=&Abort",
      "MSG_BTN_RETRY=&Retry",
      "MSG_BTN_IGNORE=&Ignore",
      "MSG_BTN_ALL=&All",
      "MSG_BTN_NOTOALL=N&oToAll",
      "MSG_BTN_YESTOALL=&YesToAll",
      "MSG_BTN_HELP=&Help",
      "MSG_BTN_OPEN=&Open",
      "MSG_BTN_SAVE=&Save",
      "MSG_BTN_CLOSE=Close",
      "MSG_BTN_BACK_HINT=Go To Last Folder Visited",
      "MSG_BTN_UP_HINT=Up One Level",
      "MSG_BTN_NEWFOLDER_HINT=Create New Folder",
      "MSG_BTN_VIEWMENU_HINT=View Menu",
      "MSG_BTN_STRETCH_HINT=Stretch Picture",
      "MSG_FILENAME=File name:",
      "MSG_FILETYPE=File type:",
      "MSG_NEWFOLDER=New Folder",
      "MSG_LV_DETAILS=Details",
      "MSG_LV_ICON=Large icons",
      "MSG_LV_SMALLICON=Small icons",
      "MSG_LV_LIST=List",
      "MSG_PREVIEWSKIN=Preview",
      "MSG_PREVIEWBUTTON=Button",
      "MSG_OVERWRITE=Are you want to overwrite old file?",
      "MSG_CAP_WARNING=Warning",
      "MSG_CAP_ERROR=Error",
      "MSG_CAP_INFORMATION=Information",
      "MSG_CAP_CONFIRM=Confirm",
      "MSG_CAP_SHOWFLAG=Do not display this message again",
      "CALC_CAP=Calculator",
      "ERROR=Error",
      "COLORGRID_CAP=Basic colors",
      "CUSTOMCOLORGRID_CAP=Custom colors",
      "ADDCUSTOMCOLORBUTTON_CAP=Add to Custom Colors",
      "FONTDLG_COLOR=Color:",
      "FONTDLG_NAME=Name:",
      "FONTDLG_SIZE=Size:",
      "FONTDLG_HEIGHT=Height:",
      "FONTDLG_EXAMPLE=Example:",
      "FONTDLG_STYLE=Style:",
      "FONTDLG_SCRIPT=Script:",
      "DB_DELETE_QUESTION=Delete record?",
      "DB_MULTIPLEDELETE_QUESTION=Delete all selected records?",
      "NODISKINDRIVE=There is no disk in Drive or Drive is not ready",
      "NOVALIDDRIVEID=Not a valid Drive ID",
      "FLV_NAME=Name",
      "FLV_SIZE=Size",
      "FLV_TYPE=Type",
      "FLV_LOOKIN=Look in: ",
      "FLV_MODIFIED=Modified",
      "FLV_ATTRIBUTES=Attributes",
      "FLV_DISKSIZE=Disk Size",
      "FLV_FREESPACE=Free Space",
      "PRNDLG_NAME=Name:",
      "PRNDLG_PRINTER=Printer",
      "PRNDLG_PROPERTIES=Properties...",
      "PRNDLG_TYPE=Type:",
      "PRNDLG_STATUS=Status:",
      "PRNDLG_WHERE=Where:",
      "PRNDLG_COMMENT=Comment:",
      "PRNDLG_PRINTRANGE=Print range",
      "PRNDLG_COPIES=Copies",
      "PRNDLG_NUMCOPIES=Number of copies:",
      "PRNDLG_COLLATE=Collate",
      "PRNDLG_ALL=All",
      "PRNDLG_PAGES=Pages",
      "PRNDLG_SELECTION=Selection",
      "PRNDLG_PRINTTOFILE=Print to file",
      "PRNDLG_FROM=from:",
      "PRNDLG_TO=to:",
      "PRNDLG_ORIENTATION=Orientation",
      "PRNDLG_PAPER=Paper",
      "PRNDLG_PORTRAIT=Portrait",
      "PRNDLG_LANDSCAPE=Landscape",
      "PRNDLG_SOURCE=Source:",
      "PRNDLG_SIZE=Size:",
      "PRNDLG_MARGINS=Margins (millimeters)",
      "PRNDLG_MARGINS_INCHES=Margins (inches)",
      "PRNDLG_LEFT=Left:",
      "PRNDLG_RIGHT=Right:",
      "PRNDLG_TOP=Top:",
      "PRNDLG_BOTTOM=Bottom:",
      "PRNDLG_WARNING=There are no printers in your system!",
      "FIND_NEXT=Find next",
      "FIND_WHAT=Find what:",
      "FIND_DIRECTION=Direction",
      "FIND_DIRECTIONUP=Up",
      "FIND_DIRECTIONDOWN=Down",
      "FIND_MATCH_CASE=Match case",
      "FIND_MATCH_WHOLE_WORD_ONLY=Match whole word only",
      "FIND_REPLACE_WITH=Replace with:",
      "FIND_REPLACE=Replace",
      "FIND_REPLACE_All=Replace All",
      "FIND_REPLACE_CLOSE=Close",
      "MORECOLORS=More colors...",
      "AUTOCOLOR=Automatic",
      "CUSTOMCOLOR=Custom...",
  };
  return lines;
}
