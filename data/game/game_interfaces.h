// What the interface tables offer the running game: button tests and texts, command selection.
#pragma once

#include "base/tstring.h"
#include "data/qelobjref.h"

#include <cstdint>

/// Values of ButtonType.
enum TButtonType : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/game/button_types.def"
#undef QV_VALUE
};

/// Values of ButtonCommandType.
enum TButtonCommandType : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/game/button_command_types.def"
#undef QV_VALUE
};

/// Values of ButtonUse.
enum TButtonUse : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/game/button_uses.def"
#undef QV_VALUE
};

/// Values of InterfaceDisplacement.
enum TInterfaceDisplacement : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/game/interface_displacements.def"
#undef QV_VALUE
};

// Handles of the tables' objects, with no members of their own.
class TInterfaceRef : public TQelObjRef {
public:
  TInterfaceRef() = default;
  TInterfaceRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TFontRef : public TQelObjRef {
public:
  TFontRef() = default;
  TFontRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TCursorRef : public TQelObjRef {
public:
  TCursorRef() = default;
  TCursorRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TInterfaceClassRef : public TQelObjRef {
public:
  TInterfaceClassRef() = default;
  TInterfaceClassRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

/// The handle of a button (table 2); buttons also serve as commands.
class TButtonRef : public TQelObjRef {
public:
  TButtonRef() = default;
  TButtonRef(const TQelObjRef& other) : TQelObjRef(other) {}
  /// "ButtonCondition" XOR "ButtonConditionNegate"; no condition holds.
  bool IsConditionMet() const;
  /// The button's interface has it as its standard command.
  bool IsStandardCommand() const;
  /// A command or a command in a group.
  bool IsCommandButton() const;
  /// "ButtonName" and "ButtonConjunction" in the current language.
  TString GetNameText() const;
  TString GetConjunctionText() const;
};

/// Moves "InterfaceActiveCommand" to the next command button by order whose condition holds,
/// wrapping round; nothing changes when the active command is not one of the buttons.
void SelectNextCommandButton(const TQelObjRef& interface);
