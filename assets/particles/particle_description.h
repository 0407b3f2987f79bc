// Reading a particle system from its description, a Lua table.
#pragma once

#include <memory>
#include <string>

struct lua_State;
class TParticles;

/// A new system from the description table at index, its images loaded and its warm-up run.
/// Keys it cannot use are logged and left out.
std::unique_ptr<TParticles> ReadParticleDescription(lua_State* L, int index);

/// Sets one key of a running system from the value at index, as in a description; a table
/// value sets an emitter's list.
void ApplyParticleKey(TParticles& particles, lua_State* L, const std::string& key, int index);

/// Runs "return " + text as Lua (text chunks only) and reads the table it gives. Null, logged,
/// when the text fails or gives no table; the stack is left as it was.
std::unique_ptr<TParticles> ReadParticleDescriptionText(lua_State* L, const std::string& text);
