// What the game object's field reactions reach in the languages, the interaction state and the
// interface layout.
#pragma once

#include "data/qelobjref.h"

class TGameFieldServices {
public:
  virtual void SetTextLanguage(const TQelObjRef& language) = 0;
  virtual void SetSpeechLanguage(const TQelObjRef& language) = 0;
  /// The running character that owns the object becomes the saved object's owner.
  virtual void UpdateSavedObjectOwner(const TQelObjRef& object) = 0;
  virtual void SetUsedItem(const TQelObjRef& item, bool picked) = 0;
  virtual void ClearUsedItem() = 0;
  virtual void UpdateInterfaces() = 0;

protected:
  ~TGameFieldServices() = default;
};
