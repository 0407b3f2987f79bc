// Command predicates, the command-name registry, action-part names and renumbering.
#include "data/game/game_actions.h"

#include "base/filename.h"
#include "data/game/action_commands.h"
#include "data/charstring.h"

namespace {

// The list is built on the first call, so names can be registered even while other static objects
// are being constructed. Both registry functions share it without a lock.
std::vector<TCharString>& CommandNames() {
  static std::vector<TCharString> names;
  return names;
}


}  // namespace

// A type missing from the list counts as not immediate, so a new immediate type must be added
// here. For example, eExecutionTypeMiddleClickIm gives true and eExecutionTypeMiddleClick false.
bool IsImmediateExecutionType(int32_t type) {
  switch (type) {
    case eExecutionTypeMouseEntersArea: case eExecutionTypeMouseLeavesArea:
    case eExecutionTypeLeftMouseClickIm: case eExecutionTypeLeftMouseDblClickIm:
    case eExecutionTypeLeftMouseHoldIm: case eExecutionTypeRightMouseClickIm:
    case eExecutionTypeCommandMouseClickIm: case eExecutionTypeCombinedCommandMouseClickIm:
    case eExecutionTypeFixtureDroppedIm: case eExecutionTypeActionCommandImBoth:
    case eExecutionTypeActionCommandImOther: case eExecutionTypeFixtureDroppedImBoth:
    case eExecutionTypeFixtureDroppedImOther: case eExecutionTypeMiddleClickIm:
    case eExecutionTypeWheelUp: case eExecutionTypeWheelDown:
      return true;
    default:
      return false;
  }
}

// RenumberPartNames relies on this list: a block command missing here would not raise the level,
// yet its acEndif would still lower it.
bool IsBlockStartCommand(int32_t command) {
  switch (command) {
    case acIfValue: case acIfCharacter: case acIfCharacterOnScene: case acIfLanguage: case acIfCommand:
    case acIfCurrentObject: case acIfBookmarkExists: case acIfSavegameExists: case acIfCondition:
    case acIfCharacterIsAlignedTo: case acIfCharacterHasItem: case acIfLua: case acIfOrvex:
      return true;
    default:
      return false;
  }
}

bool IsCommandOfSecondSet(int32_t command) {
  return command == acPlaySound || command == acSetMusic || command == acPlayLoopedSound || command == acFadeSound;
}

void RegisterActionPartCommandName(bool append, const wchar_t* name) {
  if (!append) CommandNames().clear();
  // A null name is stored as an empty one, because skipping it would shift the ids of all later
  // commands.
  CommandNames().push_back(TCharString(name ? name : L""));
}

// The pointer refers to the registry's own string, so copy the text before registering another
// name.
const char* GetActionPartCommandName(int32_t command) {
  const std::vector<TCharString>& names = CommandNames();
  // The negative test must come before the cast, which would turn -1 into a huge index.
  if (command < 0 || static_cast<size_t>(command) >= names.size()) return "";
  return names[command].CStr();
}

TString ComposeActionPartName(int32_t command, const TString* linkName,
                              const TString* altLinkName, const TString& path) {
  TString name = FromUTF8(GetActionPartCommandName(command));
  for (const TString* linked : {linkName, altLinkName}) {
    if (linked) name += L" '" + *linked + L"'";
  }
  // Only the file name is shown: "sounds/door.ogg" adds " 'door.ogg'".
  if (!path.IsEmpty()) name += L" '" + wxFileName(path).GetFullName() + L"'";
  return name;
}

void RenumberPartNames(std::vector<TNumberedPart>& parts, bool withNumbers) {
  int level = 0;
  int position = 0;
  for (TNumberedPart& part : parts) {
    TString name = withNumbers ? TString::Format(L"%2d ", ++position) : TString();
    // At level 0 an "else" gets an indent of -1, and the loop below then adds nothing.
    const int indent = part.command == acElse ? level - 1 : level;  // an "else" sits one level out
    for (int i = 0; i < indent; ++i) name += L"  ";
    size_t start = 0;
    // Removing the old number and indentation keeps repeated calls from piling up prefixes.
    while (start < part.name.size() &&
           (part.name[start] == L' ' || (part.name[start] >= L'0' && part.name[start] <= L'9')))
      ++start;
    name += part.name.substr(start);
    part.name = name;
    // The level changes after the part is named, so an opening command stays at the outer level.
    // An if, a command, an else and a command get 0, 1, 0 and 1 steps.
    if (IsBlockStartCommand(part.command)) ++level;
    else if (part.command == acEndif) --level;
  }
}
