// The slots through which the entity systems call the subsystems that own what an entity shows
// and holds. The registry keeps them, so whoever has the registry reaches them; each owner fills
// its own slot. While a slot is empty, that part of an entity is skipped (logged once).
#pragma once

#include "base/service.h"

class TAnimationDrawing;
class TAnimationFrameSource;
class TEntityAnimations;
class TEntityCharacters;
class TEntityLua;
class TEntityMovies;
class TEntityParticles;
class TEntityTexts;
class TLuaDrawCalls;
class TMovieDrawing;
class TParticleDrawing;
class TSceneDrawing;
class TScriptDrawCalls;
class TScriptShaderList;
class TScrollPaneDrawing;
class TTextDrawing;

struct TEcsServices {
  // What the draw pass calls (ecs/draw_services.h).
  TServiceSlot<TAnimationDrawing> animationDrawing{L"animation drawing"};
  TServiceSlot<TSceneDrawing> sceneDrawing{L"scene drawing"};
  TServiceSlot<TTextDrawing> textDrawing{L"text drawing"};
  TServiceSlot<TParticleDrawing> particleDrawing{L"particle drawing"};
  TServiceSlot<TMovieDrawing> movieDrawing{L"movie drawing"};
  TServiceSlot<TScrollPaneDrawing> scrollPaneDrawing{L"scroll pane drawing"};
  TServiceSlot<TScriptDrawCalls> scriptDrawCalls{L"script draw calls"};
  TServiceSlot<TLuaDrawCalls> luaDrawCalls{L"Lua draw calls"};
  // What the frame update and the destroy listeners call (ecs/update_services.h).
  TServiceSlot<TEntityTexts> entityTexts{L"entity texts"};
  TServiceSlot<TEntityCharacters> entityCharacters{L"entity characters"};
  TServiceSlot<TEntityParticles> entityParticles{L"entity particles"};
  TServiceSlot<TEntityAnimations> entityAnimations{L"entity animations"};
  TServiceSlot<TEntityMovies> entityMovies{L"entity movies"};
  TServiceSlot<TEntityLua> entityLua{L"entity Lua"};
  // The animation frame rectangles (ecs/animation_rect.h) and the script shaders (ecs/shader_list.h).
  TServiceSlot<TAnimationFrameSource> animationFrames{L"animation frames"};
  TServiceSlot<TScriptShaderList> scriptShaderList{L"script shader list"};
};
