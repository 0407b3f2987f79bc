// The natives of the built-in classes over the engine: pictures, render targets, GPU buffers,
// shaders, drawing, movies, and the JSON, network, library and debug members that do nothing
// on this platform. Objects come and go as counted script references (null allowed), strings
// as the address of their inline block, inline results through the caller's block.
#pragma once

#include "data/qelobjref.h"

#include <cstddef>
#include <cstdint>

class b2Body;
struct TPoint;

// picture_natives.cpp
void* GraphicsLoadFromFile(const void* file);
void PictureDraw(void* picture, float alpha, int32_t color);
void PictureSize(TPoint* result, void* picture);
void PicturePosition(TPoint* result, void* picture);
void PictureSetPosition(void* picture, const TPoint* position);
void PictureDestroy(void* picture);

// framebuffer_natives.cpp
void* GraphicsCreateFramebuffer(int32_t width, int32_t height);
void FramebufferBind(void* framebuffer);
/// The pixels as RGBA bytes, each stored as the signed byte v - 128.
void* FramebufferRead(void* framebuffer);
void FramebufferDestroy(void* framebuffer);
void* GraphicsCreateBuffer(bool dynamic, int32_t size);
void* GraphicsCreateIndexBuffer(bool dynamic, int32_t size);
void BufferBind(void* buffer);
/// Uploads the elements of a float[] or int[] (4 bytes each).
void BufferUpdate(void* buffer, void* elements);
void BufferDestroy(void* buffer);
/// The shader samples the render target's colour texture under the name.
void GraphicsShaderUniformFramebuffer(int32_t shader, const void* name, void* framebuffer);

// shader_uniform_natives.cpp: shader numbers as the Lua graphics module counts them.
void GraphicsShaderUniformInt(int32_t shader, const void* name, int32_t value);
void GraphicsShaderUniformFloat(int32_t shader, const void* name, float value);
void GraphicsShaderUniformVec2(int32_t shader, const void* name, float x, float y);
void GraphicsShaderUniformVec3(int32_t shader, const void* name, float x, float y, float z);
void GraphicsShaderUniformVec4(int32_t shader, const void* name, float x, float y, float z, float w);
/// The matrices by the address of their column-major floats.
void GraphicsShaderUniformMat3(int32_t shader, const void* name, const void* value);
void GraphicsShaderUniformMat4(int32_t shader, const void* name, const void* value);
void GraphicsShaderUniformTexture(int32_t shader, const void* name, const void* path);
int32_t GraphicsShaderAttrib(int32_t shader, const void* name);
int32_t GraphicsFontShader();
void GraphicsSetFontShader(int32_t shader);
/// A new int[] holding the font shader's indices.
void* GraphicsFontIndizes();
void GraphicsSetFontIndizes(void* elements);

// draw_func_natives.cpp: the closures of the script draw layers.
void GraphicsAddDrawFunc(void* closure, int32_t position);
void GraphicsRemoveDrawFunc(void* closure);
void GraphicsRemoveCurrentDrawFunc();

// shader_natives.cpp: the number of the new game shader, 0 when it did not load.
int32_t ShaderCompileText(const void* text);
int32_t ShaderCompileObject(void* shader);

// drawing_natives.cpp
void GraphicsDrawLine(const TPoint* a, const TPoint* b, int32_t color, float alpha);
void GraphicsSetBlendMode(int32_t source, int32_t target, int32_t sourceAlpha, int32_t targetAlpha);

// movie_natives.cpp
void* MovieOpen(const void* file);
bool MovieDraw(void* movie);
bool MovieDrawRect(void* movie, float x, float y, float width, float height);
void MoviePause(void* movie);
void MovieResume(void* movie);
void MovieFinish(void* movie);
float MovieTime(void* movie);
void MovieSetTime(void* movie, float seconds);
float MovieDuration(void* movie);
bool MovieLoop(void* movie);
void MovieSetLoop(void* movie, bool loop);
int32_t MovieBlend(void* movie);
void MovieSetBlend(void* movie, int32_t blend);
/// Color is four floats R, G, B, A.
void MovieColor(float* result, void* movie);
void MovieSetColor(void* movie, const float* color);
/// A new reference on the end callback, or null.
void* MovieCallback(void* movie);
void MovieSetCallback(void* movie, void* callback);
void MovieDestroy(void* movie);

// small_natives.cpp
void* JsonParse(const void* json);
void JsonSerialize(void* result, void* object);
void* JsonDeserialize(const void* json);
int32_t JsonDocumentLen(void* document);
void* JsonDocumentIndexInt(void* document, int32_t index);
void JsonDocumentGetString(void* result, void* document);
int32_t JsonDocumentGetInt(void* document);
void NetworkDownloadMemory(const void* url, void* callback);
void NetworkDownloadFile(const void* url, const void* file, void* callback);
void* DynLibLoad(const void* path);
void* DynLibGetSymbol(void* library, const void* name);
void DynLibDestroy(void* library);
void MouseEventIgnored(void* event);
/// Writes the text to the log only at log level 2 and above.
void DebugPrint(const void* text);
/// Where a behaviour object holds its entity id: after its table, its count and its owner's handle.
inline constexpr size_t kBehaviourEntityOffset = 16 + sizeof(TQelObjRef);
/// The physics body of an object behaviour's entity; null when the entity has none.
b2Body* ObjectBehaviourBody(const void* behaviour);
