/*
 * Changes the folder switches: a real change is stored before OnChange is raised, so handlers read
 * the new state; an unchanged value raises nothing.
 */
#include "controls/files/TSpecialFolders.h"

void TSpecialFolders::Set(bool& field, bool value) {
  if (field == value) return;
  field = value;
  if (OnChange) OnChange(ElementTypes(etSpecialFolder));
}

void TSpecialFolders::Assign(const TSpecialFolders& source) {
  m_myDocuments = source.m_myDocuments;
  m_myVideo = source.m_myVideo;
  m_myMusic = source.m_myMusic;
  m_myPictures = source.m_myPictures;
}
