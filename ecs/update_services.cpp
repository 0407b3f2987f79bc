/*
 * Defines the one program-wide slot of each service interface, constructed with a text that names
 * the service in words.
 */
#include "ecs/update_services.h"

TServiceSlot<TEntityTexts> gEntityTexts(L"entity texts");
TServiceSlot<TEntityCharacters> gEntityCharacters(L"entity characters");
TServiceSlot<TEntityParticles> gEntityParticles(L"entity particles");
TServiceSlot<TEntityAnimations> gEntityAnimations(L"entity animations");
TServiceSlot<TEntityMovies> gEntityMovies(L"entity movies");
TServiceSlot<TEntityLua> gEntityLua(L"entity Lua");
