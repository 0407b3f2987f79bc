// Handles to dialogs, their parts, texts, languages and loading screens.
#pragma once

#include "base/tstring.h"
#include "data/qelobjref.h"

#include <cstdint>

/// Values of DialogPartReturn.
enum TDialogReturn : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/game/dialog_returns.def"
#undef QV_VALUE
};

class TDialogRef : public TQelObjRef {
public:
  TDialogRef() = default;
  TDialogRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TDialogPartRef : public TQelObjRef {
public:
  TDialogPartRef() = default;
  TDialogPartRef(const TQelObjRef& other) : TQelObjRef(other) {}
  /// The part's numbers in its dialogs, outermost first ("2.1."), a space, and its text
  /// (over 80 characters cut to 77 and "...").
  TString GetDisplayName() const;
};

class TTextRef : public TQelObjRef {
public:
  TTextRef() = default;
  TTextRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TLanguageRef : public TQelObjRef {
public:
  TLanguageRef() = default;
  TLanguageRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TLoadingRef : public TQelObjRef {
public:
  TLoadingRef() = default;
  TLoadingRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TTextLanguageRef : public TQelObjRef {
public:
  TTextLanguageRef() = default;
  TTextLanguageRef(const TQelObjRef& other) : TQelObjRef(other) {}
};
