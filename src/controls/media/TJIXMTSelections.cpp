/*
 * Keeps an indexed list of selection records that share one fade flag and one change callback.
 * Insert and Split both create records through InsertQuietly, which reports nothing itself, and
 * call Changed once the work is done. An index that does not fit gives null, false or no change.
 */
#include "controls/media/TJIXMTSelections.h"

void TJIXMTSelections::Changed() const {
  if (OnChange) OnChange();
}

TJIXMTSelection* TJIXMTSelections::GetSelection(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return Items[static_cast<std::size_t>(index)].get();
}

void TJIXMTSelections::SetUseFade(bool flag) {
  if (flag == UseFade) return;
  UseFade = flag;
  for (auto it = Items.rbegin(); it != Items.rend(); ++it) (*it)->FadeEnabled = flag;
}

TJIXMTSelection* TJIXMTSelections::InsertQuietly(int index) {
  if (index < 0 || index > GetCount()) return nullptr;
  auto record = std::make_unique<TJIXMTSelection>();
  record->FadeEnabled = UseFade;
  // The record gets the callback as it is now, so the list's OnChange must be set before
  // inserting.
  record->OnChange = OnChange;
  return Items.insert(Items.begin() + index, std::move(record))->get();
}

TJIXMTSelection* TJIXMTSelections::Insert(int index) {
  TJIXMTSelection* record = InsertQuietly(index);
  if (record) Changed();
  return record;
}

bool TJIXMTSelections::Split(int index, int value) {
  TJIXMTSelection* s = GetSelection(index);
  if (!s || value <= s->StartPos || value >= s->EndPos) return false;
  // The new record takes the left part. Cutting 0..100 with fades at 20 and 80 at position 50
  // leaves 0..50 with fades 20 and 50, then 50..100 with fades 50 and 80.
  TJIXMTSelection* n = InsertQuietly(index);
  if (value < s->FadeIn) {
    n->SetPositions(s->StartPos, value, value, value);
    s->SetStartPos(value);
  } else if (value < s->FadeOut) {
    n->SetPositions(s->StartPos, value, s->FadeIn, value);
    s->SetPositions(value, s->EndPos, value, s->FadeOut);
  } else {
    n->SetPositions(s->StartPos, value, s->FadeIn, s->FadeOut);
    s->SetPositions(value, s->EndPos, value, value);
  }
  Changed();
  return true;
}

void TJIXMTSelections::Delete(int index) {
  if (index < 0 || index >= GetCount()) return;
  Items.erase(Items.begin() + index);
  Changed();
}

void TJIXMTSelections::Clear() {
  while (!Items.empty()) Items.pop_back();
  Changed();
}
