// The Lua global "curl": easy handles ("curlT") over libcurl and the multi handle ("curlmT")
// that drives several of them a step per frame.
#pragma once

struct lua_State;

/// Binds the global "curl" (outside package.loaded) with new, new_multi and the OPT_ and
/// INFO_ constants.
void OpenCurlModule(lua_State* L);
