// Graphics' shader uniforms, attributes and indexed draws and the font shader's state: the
// script's values handed to the natives the Lua graphics module shares.
#include "script/builtins/engine_natives.h"
#include "script/builtins/script_paths.h"
#include "script/builtins/script_strings.h"

#include "base/matrix.h"
#include "actions/natives/native_entries.h"
#include "script/ast/bp_type.h"
#include "script/runtime/arrays.h"

#include <cstring>
#include <string>
#include <vector>

void GraphicsShaderUniformInt(int32_t shader, const void* name, int32_t value) {
  OxShaderUniformInt(shader, ScriptStringText(name).c_str(), value);
}

void GraphicsShaderUniformFloat(int32_t shader, const void* name, float value) {
  OxShaderUniformFloat(shader, ScriptStringText(name).c_str(), value);
}

void GraphicsShaderUniformVec2(int32_t shader, const void* name, float x, float y) {
  OxShaderUniformVec2(shader, ScriptStringText(name).c_str(), x, y);
}

void GraphicsShaderUniformVec3(int32_t shader, const void* name, float x, float y, float z) {
  OxShaderUniformVec3(shader, ScriptStringText(name).c_str(), x, y, z);
}

void GraphicsShaderUniformVec4(int32_t shader, const void* name, float x, float y, float z, float w) {
  OxShaderUniformVec4(shader, ScriptStringText(name).c_str(), x, y, z, w);
}

// Script matrices lie at any address: they are copied out before the engine reads them.
void GraphicsShaderUniformMat3(int32_t shader, const void* name, const void* value) {
  TMatrix3 matrix;
  std::memcpy(matrix.m, value, sizeof matrix.m);
  OxShaderUniformMat3(shader, ScriptStringText(name).c_str(), matrix);
}

void GraphicsShaderUniformMat4(int32_t shader, const void* name, const void* value) {
  TMatrix4 matrix;
  std::memcpy(&matrix, value, sizeof matrix);
  OxShaderUniformMat4(shader, ScriptStringText(name).c_str(), matrix);
}

void GraphicsShaderUniformTexture(int32_t shader, const void* name, const void* path) {
  // A path the game may not read leaves the texture empty, as a missing file does.
  const std::string file = ScriptStringText(path);
  OxShaderUniformTexture(shader, ScriptStringText(name).c_str(),
                         ScriptMayOpenMedia("Graphics.ShaderUniform", file) ? file.c_str() : "");
}

int32_t GraphicsShaderAttrib(int32_t shader, const void* name) {
  return OxShaderAttrib(shader, ScriptStringText(name).c_str());
}

int32_t GraphicsFontShader() { return OxGetFontShader(); }

void GraphicsSetFontShader(int32_t shader) { OxSetFontShader(shader); }

void* GraphicsFontIndizes() {
  const std::vector<int32_t> indices = OxGetFontIndizes();
  ScriptArray* array = NewArrayOf(IntType, static_cast<int64_t>(indices.size()));
  if (!indices.empty()) std::memcpy(array->Elements(), indices.data(), indices.size() * sizeof(int32_t));
  return array;
}

// A null array empties the indices, as an empty one does.
void GraphicsSetFontIndizes(void* elements) {
  auto* array = static_cast<ScriptArray*>(elements);
  std::vector<int32_t> indices(array ? array->length : 0);
  if (!indices.empty()) std::memcpy(indices.data(), array->Elements(), indices.size() * sizeof(int32_t));
  OxSetFontIndizes(indices);
}
