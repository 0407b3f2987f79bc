// The one set of game hosts.
#include "script/binding/script_game_hosts.h"

TScriptGameHosts& ScriptGameHosts() {
  static TScriptGameHosts hosts;
  return hosts;
}
