// One table of every built-in handler by code, made from the families at first use.
#include <array>

#include "actions/parts/flow_parts.h"
#include "data/game/action_commands.h"

namespace {

using TPartTable = std::array<TPartHandler, acMaxActionpartCommand>;

// Files each handler under its own code, so a code must lie from 0 to below
// acMaxActionpartCommand. If two families name the same code, the one added later replaces the
// earlier.
void AddFamily(TPartTable& table, const TPartHandlerEntry* family, size_t count) {
  for (size_t i = 0; i < count; ++i) table[family[i].code] = family[i].handler;
}

const TPartTable& PartTable() {
  static const TPartTable table = [] {
    // The empty braces set each slot to null, which is how a code in range that no family filled
    // ends up without a handler.
    TPartTable made{};
    AddFamily(made, kFlowParts, kFlowPartCount);
    AddFamily(made, kValueParts, kValuePartCount);
    AddFamily(made, kLuaParts, kLuaPartCount);
    AddFamily(made, kSceneParts, kScenePartCount);
    AddFamily(made, kCharacterParts, kCharacterPartCount);
    AddFamily(made, kAnimationParts, kAnimationPartCount);
    AddFamily(made, kSoundParts, kSoundPartCount);
    AddFamily(made, kProgramParts, kProgramPartCount);
    AddFamily(made, kInterfaceParts, kInterfacePartCount);
    AddFamily(made, kTextParts, kTextPartCount);
    AddFamily(made, kDialogParts, kDialogPartCount);
    return made;
  }();
  return table;
}

}  // namespace

TPartHandler FindPartHandler(int32_t code) {
  // The range test must come before the lookup, since operator[] of std::array checks no bounds.
  return code >= 0 && code < acMaxActionpartCommand ? PartTable()[code] : nullptr;
}
