#pragma once

class OxbEventDescription;

// What a collection tells the selections and containers that follow it. A null description is a content change.
class OxbCollectionEvents {
 public:
  virtual ~OxbCollectionEvents() = default;
  virtual void OnCollectionBeginUpdate() = 0;
  virtual void OnCollectionEndUpdate() = 0;
  virtual void OnCollectionChange(OxbEventDescription* d) = 0;
};
