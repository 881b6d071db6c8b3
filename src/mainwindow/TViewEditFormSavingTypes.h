#pragma once

// The types the main window's store, saving, presets, print and file information members are made of.
#include "mainwindow/CDBurning.h"
#include "mainwindow/CMap.h"
#include "mainwindow/ChangedPhotoFiles.h"
#include "mainwindow/TSaveDialog.h"
#include "platform/FileIdentity.h"

class OxbEventDescription;
class OxbItem;
class OxbStandardListCollection;
class OxbStackView;
class PresetItemView;
class TfrmPresetName;
class TspSkinCheckRadioBox;
class TspSkinComboBox;
class TspSkinLinkLabel;
class TspSkinListView;
class TspSkinNumericEdit;
