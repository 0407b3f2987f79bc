// The game's path policy as the file and directory natives ask it.
#include "script/builtins/script_paths.h"

#include "base/log.h"
#include "base/tstring.h"
#include "lua/media_path_policy.h"

// Both checks look the policy up in this slot on every call and differ when it is empty:
// ScriptMayTouch refuses and logs a warning, while ScriptMayOpenMedia lets the path through
// without asking PermitsMediaPath.
TServiceSlot<const TPathPolicy> gScriptPaths(L"script paths");

bool ScriptMayTouch(const char* user, const std::string& path, TPathAccess access) {
  if (const TPathPolicy* paths = gScriptPaths.Find()) return paths->Permits(user, path, access);
  if (gLogLevel >= kLogWarning)
    LogWithUTF8(kLogWarning, L"%s", std::string(user) + ": refused '" + path + "': no game's folders are known");
  return false;
}

bool ScriptMayOpenMedia(const char* user, const std::string& path) {
  const TPathPolicy* paths = gScriptPaths.Find();
  return !paths || PermitsMediaPath(*paths, user, path);
}
