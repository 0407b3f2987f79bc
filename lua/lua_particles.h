// Particle systems for scripts: the class "Quenvaline.TParticles" behind the global
// "particleSystem", with new, update, draw, updateDraw and property assignment.
#pragma once

#include <memory>
#include <string>

struct lua_State;
class TParticles;

inline constexpr char kParticlesMetatable[] = "Quenvaline.TParticles";

/// The metatable, the class table and the global "particleSystem".
void RegisterParticleModule(lua_State* L);
/// Takes the system out of the particle userdata at the index, which no longer owns it; null
/// for any other value or a system already gone.
std::unique_ptr<TParticles> TakeParticleSystem(lua_State* L, int index);
/// A handle on a system that the caller keeps owning (an entity's): collecting it leaves the
/// system alone, and taking it out gives null.
void PushParticlesHandle(lua_State* L, TParticles* system);
/// Ends the handle under the registry reference: it no longer reaches its system, and the
/// reference is freed.
void ReleaseParticlesHandle(lua_State* L, int reference);
/// Runs "return particleSystem:new(" + description + ")" on the engine's state and takes the
/// system it gives; null, logged, when the text fails or gives none.
std::unique_ptr<TParticles> NewParticleSystemFromText(const std::string& description);
