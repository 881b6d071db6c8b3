#pragma once

// A party that draws from a skin data object and must hear when its skin changes. The skin data tells every
// registered client, synchronously and in registration order, before a new skin replaces the old one (entries
// borrowed from the old skin are still valid) and after it is in place (look entries up again). A client
// registers with TspSkinData::AddClient and must call RemoveClient before it is destroyed.
class TspSkinDataClient {
 public:
  virtual void BeforeChangeSkinData() {}
  virtual void ChangeSkinData() = 0;

 protected:
  ~TspSkinDataClient() = default;
};
