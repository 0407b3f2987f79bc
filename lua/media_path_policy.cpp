// Media paths of scripts against the path policy, members of the game's containers aside.
#include "lua/media_path_policy.h"

#include "base/path_policy.h"
#include "base/tstring.h"
#include "files/memberpath.h"

bool PermitsMediaPath(const TPathPolicy& paths, const char* user, const std::string& path) {
  constexpr std::string_view kPrefix = "qelpath:";
  const std::string bare = path.starts_with(kPrefix) ? path.substr(kPrefix.size()) : path;
  if (bare.empty()) return true;
  if (ParseMemberPath(FromUTF8(bare), nullptr)) return true;
  return paths.Permits(user, bare, TPathAccess::kRead);
}
