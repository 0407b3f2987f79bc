// The enumeration constants of scripts, one table of name and value; the value sets that the
// engine also names come from their lists beside the enums.
#include "lua/lua_constants.h"

#include "base/easing.h"

#include <lua.hpp>

#include <string>

namespace {

struct TLuaConstant {
  const char* name;
  int value;
};

#define QV_VALUE(name, value) {#name, value},
const TLuaConstant kLuaConstants[] = {
    // transparency of sprites
#include "data/transparency.def"
    // action execution types
#include "data/game/execution_types.def"
    // animation replay
#include "data/game/animation_replays.def"
    // button kinds
#include "data/game/button_command_types.def"
    // button types
#include "data/game/button_types.def"
    // use on
#include "data/game/button_uses.def"
    // character animation kinds
#include "scene/characters/animation_modes.def"
    // dialog return
#include "data/game/dialog_returns.def"
    // interpolation
    {"eLinearInterpolation", 0}, {"eNearestNeighborInterpolation", 1},
    {"eTriLinearInterpolation", 2},
    // containers
    {"eMainContainer", 0}, {"eSingleContainer", 1}, {"eMultipleContainers", 2},
    // standard command
#include "data/game/command_behaviours.def"
    // mouse action behaviour
#include "data/game/mouse_action_behaviours.def"
    // text and speech output
#include "data/game/text_outputs.def"
    // action text
#include "data/game/action_text_modes.def"
    // disable interaction
#include "data/game/disable_interaction.def"
    // shader exclusion
#include "data/game/shader_exclusions.def"
    // scene fades
#include "data/game/scene_fades.def"
    // interface displacement
#include "data/game/interface_displacements.def"
    // script types
#include "data/game/script_types.def"
    // text alignment
#include "data/game/text_alignments.def"
    // volumes
#include "sound/volume_categories.def"
    // mouse and touch events
#include "base/mouse_event_kinds.def"
    // keyboard and controller events
#include "base/key_event_kinds.def"
    // key modifiers (SDL2's bits)
    {"eKeyModLShift", 1}, {"eKeyModRShift", 2}, {"eKeyModLCtrl", 64}, {"eKeyModRCtrl", 128},
    {"eKeyModLAlt", 256}, {"eKeyModRAlt", 512}, {"eKeyModLGui", 1024}, {"eKeyModRGui", 2048},
    {"eKeyModNum", 4096}, {"eKeyModCaps", 8192}, {"eKeyModMode", 16384}, {"eKeyModCtrl", 192},
    {"eKeyModShift", 3}, {"eKeyModAlt", 768}, {"eKeyModGui", 3072},
    // keys (SDL2's key codes)
    {"eKeyReturn", 13}, {"eKeyEscape", 27}, {"eKeyBackspace", 8}, {"eKeyTab", 9},
    {"eKeySpace", 32},
};
#undef QV_VALUE

}  // namespace

void RegisterLuaConstants(lua_State* L) {
  // Floats, as scripts have always seen them (tostring gives "1.0").
  for (const TLuaConstant& constant : kLuaConstants) {
    lua_pushnumber(L, static_cast<lua_Number>(constant.value));
    lua_setglobal(L, constant.name);
  }
  // The easing numbers are the places of the easing table: "ease" and the curve's name.
  for (int32_t ease = 0; ease < kEaseCount; ++ease) {
    lua_pushnumber(L, static_cast<lua_Number>(ease));
    lua_setglobal(L, ("ease" + std::string(GetEaseName(ease))).c_str());
  }
}
