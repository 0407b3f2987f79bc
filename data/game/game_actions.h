// What the action tables offer the interpreter: execution types, command predicates, the
// command-name registry, action-part display names and the renumbering of an action's parts.
#pragma once

#include <cstdint>
#include <vector>

#include "base/tstring.h"

/// Values of "ActionExecutionType"; scripts see those of the list, not the ones after it.
enum TExecutionType : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/game/execution_types.def"
#undef QV_VALUE
  kExecutionTypeAreaEnter = 29,  // an area action's action, run as a character enters the area
  kExecutionTypeAreaLeave = 30,  // the same, as it leaves
  eExecutionTypeMiddleClick = 33,
  eExecutionTypeMiddleClickIm = 34,
  eExecutionTypeWheelUp = 35,
  eExecutionTypeWheelDown = 36,
};

bool IsImmediateExecutionType(int32_t type);
/// Commands that open a block; acEndif closes one.
bool IsBlockStartCommand(int32_t command);
bool IsCommandOfSecondSet(int32_t command);

/// Command ids are the order of registration; append false empties the registry first.
void RegisterActionPartCommandName(bool append, const wchar_t* name);
/// "" for an id with no registered name.
const char* GetActionPartCommandName(int32_t command);

/// The display name of an action part: its command's name, then " '<name>'" for the linked
/// and the alternative linked object (null when the link names none), then " '<file>'" for a
/// path that is set.
TString ComposeActionPartName(int32_t command, const TString* linkName,
                              const TString* altLinkName, const TString& path);

struct TNumberedPart {
  TString name;
  int32_t command;
};
/// Renames the parts of one action, given in order: position ("%2d ") when asked for,
/// two spaces per block level, then the old name without its leading spaces and digits.
void RenumberPartNames(std::vector<TNumberedPart>& parts, bool withNumbers);
