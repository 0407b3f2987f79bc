// Shader: compiling game shaders, which scripts and shader commands address by number.
#include "script/builtins/engine_natives.h"
#include "script/builtins/script_strings.h"

#include "base/log.h"
#include "base/tstring.h"
#include "data/game/game_fields.h"
#include "data/qelobjref.h"
#include "graphics/compiledshader.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/shader.h"
#include "script/runtime/script_objects.h"

#include <string>

namespace {

/// The layout of a script handle on a data object: the count header, then the reference.
struct THandleView {
  ScriptObject header;
  TQelObjRef object;
};
static_assert(sizeof(THandleView) == 24, "a handle is one 24-byte block");

int32_t CompileShader(const std::string& text) {
  TShader* shader = gGraphicsSubSystem ? gGraphicsSubSystem->CreateShader() : nullptr;
  if (!shader) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Shader.Compile: no graphics back end to compile on");
    return 0;
  }
  // The number is taken even when loading fails, so that later shaders keep theirs.
  auto& shaders = gRendererShared.compiledShaders;
  shaders.emplace_back(shader);
  const auto number = static_cast<int32_t>(shaders.size());
  if (LoadShaderFromText(*shader, text)) return number;
  if (gLogLevel >= kLogError) LogMessage(kLogError, L"Shader.Compile: shader %d did not load", number);
  return 0;
}

}  // namespace

int32_t ShaderCompileText(const void* text) { return CompileShader(text ? ScriptStringText(text) : std::string()); }

int32_t ShaderCompileObject(void* shader) {
  const auto* handle = static_cast<const THandleView*>(shader);
  return CompileShader(handle ? ToUTF8(handle->object.GetString(fShaderCompiled)) : std::string());
}
