// The natives of the table, by the file that defines them. Handles come as the object they
// wrap; a null handle is an empty TQelObjRef.
#pragma once

#include "base/geometry.h"
#include "data/qelobjref.h"
#include "data/sprite.h"
#include "actions/natives/script_natives.h"

#include <cstdint>
#include <span>
#include <vector>

class TScriptCallback;
class TScriptPartHook;
struct TMatrix3;
struct TMatrix4;
struct ox_Movie;

// registry_natives.cpp
void ScriptRegisterActionPartHook(int32_t code, TScriptPartHook* hook);
/// Returns the callable, stored or not.
TScriptCallback* ScriptAddDrawFunc(TScriptCallback* callable, int32_t layer);
void ScriptRemoveDrawFunc(TScriptCallback* callable);
void ScriptRemoveCurrentDrawFunc();
/// durationSeconds in seconds for a point or float field; the int form takes milliseconds.
void ScriptTweenPointField(const TQelObjRef& object, int32_t fieldId, TPoint target, float durationSeconds,
                           int32_t ease);
void ScriptTweenIntField(const TQelObjRef& object, int32_t fieldId, int32_t target, float durationMs, int32_t ease);
void ScriptTweenFloatField(const TQelObjRef& object, int32_t fieldId, float target, float durationSeconds,
                           int32_t ease);

// graphics_natives.cpp: shader ids count from 1; another id does nothing.
ox_Framebuffer* OxCreateFramebuffer(int32_t width, int32_t height);
ox_Buffer* OxCreateBuffer(bool dynamic, int32_t size);
ox_Buffer* OxCreateIndexBuffer(bool dynamic, int32_t size);
void OxShaderUniformInt(int32_t shader, const char* name, int32_t value);
void OxShaderUniformFloat(int32_t shader, const char* name, float value);
void OxShaderUniformVec2(int32_t shader, const char* name, float x, float y);
void OxShaderUniformVec3(int32_t shader, const char* name, float x, float y, float z);
void OxShaderUniformVec4(int32_t shader, const char* name, float x, float y, float z, float w);
void OxShaderUniformMat3(int32_t shader, const char* name, const TMatrix3& value);
void OxShaderUniformMat4(int32_t shader, const char* name, const TMatrix4& value);
void OxShaderUniformTexture(int32_t shader, const char* name, const char* path);
void OxShaderUniformFramebuffer(int32_t shader, const char* name, ox_Framebuffer* framebuffer);
/// -1 for an unknown shader.
int32_t OxShaderAttrib(int32_t shader, const char* name);
void OxSetupOffsets(int32_t attribute, int32_t count, int32_t stride, int32_t offset);
void OxShaderUse(int32_t shader);
void OxDrawIndexed(int32_t offset, int32_t count);
int32_t OxGetFontShader();
void OxSetFontShader(int32_t shader);
std::vector<int32_t> OxGetFontIndizes();
void OxSetFontIndizes(std::span<const int32_t> indices);

// movie_natives.cpp: a null movie, or a finished one, does nothing and reads as 0 or false.
ox_Movie* OxMovieOpen(const char* path);
bool OxMovieDraw(ox_Movie* movie);
bool OxMovieDrawRect(ox_Movie* movie, float x, float y, float width, float height);
float OxMovieGetTime(ox_Movie* movie);
void OxMovieSetTime(ox_Movie* movie, float seconds);
float OxMovieGetDuration(ox_Movie* movie);
void OxMovieFinish(ox_Movie* movie);
void OxMoviePause(ox_Movie* movie);
void OxMovieResume(ox_Movie* movie);

// object_natives.cpp: a font that is not loaded, an animation or action that does not run give
// the neutral result.
TPoint OxFontDimension(const TQelObjRef& font, const char* text);
void OxFontDraw(const TQelObjRef& font, const char* text, TPoint position, float alpha);
int32_t OxFontLineHeight(const TQelObjRef& font);
TQelObjRef OxFontCurrent();
TQelObjRef OxCharacterCurrentAnimation(const TQelObjRef& character);
/// The origin while no game runs.
TPoint OxCharacterTextPosition(const TQelObjRef& character);
void OxAnimationStart(const TQelObjRef& animation);
/// Played backwards when reversed.
void OxAnimationStartReversed(const TQelObjRef& animation, bool reversed);
void OxAnimationStop(const TQelObjRef& animation);
TPoint OxAnimationGetSize(const TQelObjRef& animation);
TRect OxAnimationGetInnerSize(const TQelObjRef& animation);
TSprite OxAnimationGetCurrentSprite(const TQelObjRef& animation);
void OxActionStart(const TQelObjRef& action);
void OxActionStop(const TQelObjRef& action);
bool OxActionIsRunning(const TQelObjRef& action);
TQelObjRef OxActionGetActiveAction(const TQelObjRef& action);
