// Handles to objects of the game's logic tables and the operations that live with them.
#pragma once

#include <cstdint>

#include "base/stringarray.h"
#include "base/tstring.h"
#include "data/qelobjref.h"

/// Values of ScriptType: a definition script runs as the game starts.
enum TScriptType : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/game/script_types.def"
#undef QV_VALUE
};

class TActionRef : public TQelObjRef {
public:
  TActionRef() = default;
  TActionRef(const TQelObjRef& other) : TQelObjRef(other) {}
  TQelObjRef GetCommand() const;
  TQelObjRef GetFixture() const;
  /// -1 for a null handle.
  int32_t GetExecutionType() const;
  /// Renames the action's parts by their order: position when asked, block indentation, the
  /// name without an old position.
  void RenumberActionParts(bool withNumbers) const;
};

class TActionPartRef : public TQelObjRef {
public:
  TActionPartRef() = default;
  TActionPartRef(const TQelObjRef& other) : TQelObjRef(other) {}
  /// The part's object name becomes its display name.
  void UpdateName();
  /// prefix + " '" + the linked object's name + "' " + suffix.
  TString NameWithLink(const TString& prefix, const TString& suffix) const;
  /// prefix + " '" + the path's file name + "'".
  TString NameWithPath(const TString& prefix) const;
};

class TConditionRef : public TQelObjRef {
public:
  TConditionRef() = default;
  TConditionRef(const TQelObjRef& other) : TQelObjRef(other) {}
  /// A null condition holds; cycles and over-deep nesting end their branch with false.
  bool Evaluate() const;
  /// Only a variable condition takes a value; false when nothing changed.
  bool SetValue(bool value);
};

class TValueRef : public TQelObjRef {
public:
  TValueRef() = default;
  TValueRef(const TQelObjRef& other) : TQelObjRef(other) {}
  /// "ValueInt" := a number of rand in min .. max, written when it changes.
  void SetRandom(int32_t min, int32_t max);
};

class TSAction : public TQelObjRef {
public:
  TSAction() = default;
  TSAction(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TActionAreaRef : public TQelObjRef {
public:
  TActionAreaRef() = default;
  TActionAreaRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TAreaActionRef : public TQelObjRef {
public:
  TAreaActionRef() = default;
  TAreaActionRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TWaySystemRef : public TQelObjRef {
public:
  TWaySystemRef() = default;
  TWaySystemRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

/// The display name of an action part (its table's name callback).
TString ActionPartDisplayName(TQuenvalineObject* part);

/// The console's listing of conditions, by name, with their stored values (not evaluated).
/// The database passes every object of its conditions table.
void ListConditions(const TQelObjList& conditions, wxArrayString& out);
/// The console's listing of values, by name, with "ValueInt".
void ListAllValues(const TQelObjList& values, wxArrayString& out);
