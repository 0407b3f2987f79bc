/*
 * Defines one global slot per drawing interface, each built with the label it passes; the draw
 * pass itself reads the equally labelled slots in the registry's TEcsServices.
 */
#include "ecs/draw_services.h"

TServiceSlot<TAnimationDrawing> gAnimationDrawing(L"animation drawing");
TServiceSlot<TSceneDrawing> gSceneDrawing(L"scene drawing");
TServiceSlot<TTextDrawing> gTextDrawing(L"text drawing");
TServiceSlot<TParticleDrawing> gParticleDrawing(L"particle drawing");
TServiceSlot<TMovieDrawing> gMovieDrawing(L"movie drawing");
TServiceSlot<TScrollPaneDrawing> gScrollPaneDrawing(L"scroll pane drawing");
TServiceSlot<TScriptDrawCalls> gScriptDrawCalls(L"script draw calls");
TServiceSlot<TLuaDrawCalls> gLuaDrawCalls(L"Lua draw calls");
