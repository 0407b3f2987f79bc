// The one table of natives, in the order of their script classes.
#include "actions/natives/script_natives.h"

#include "actions/natives/native_entries.h"

#include <algorithm>
#include <array>

namespace {

// Borrowed, not owned. The natives read it anew on each call, so a change of game takes effect at
// once; a copy kept across calls could outlive its game.
TRunningActions* gActions = nullptr;

// Erases the function's type so that natives of different signatures fit one table. Whoever calls
// the entry must use the exact signature declared in native_entries.h, as nothing checks it after
// this cast. The argument must be a single function, not an overloaded name, or the type cannot be
// deduced; hence the separate names for the ShaderUniform forms.
template <class TFunction>
void* Entry(TFunction* function) {
  return reinterpret_cast<void*>(function);
}

// The names are the contract with the engine binding and are matched character by character,
// including the spaces between parameter kinds. Changing a native's parameters means changing the
// binding's call too, even when its name stays. The array takes its length from the rows, so a new
// native needs only its row here and its declaration.
const auto kNatives = std::to_array<TScriptNative>({
    {"System.RegisterActionPartHook", Entry(ScriptRegisterActionPartHook)},
    {"Graphics.AddDrawFunc", Entry(ScriptAddDrawFunc)},
    {"Graphics.RemoveDrawFunc(scope)", Entry(ScriptRemoveDrawFunc)},
    {"Graphics.RemoveDrawFunc()", Entry(ScriptRemoveCurrentDrawFunc)},
    {"To(point)", Entry(ScriptTweenPointField)},
    {"To(int)", Entry(ScriptTweenIntField)},
    {"To(float)", Entry(ScriptTweenFloatField)},
    {"Character.TextPosition", Entry(OxCharacterTextPosition)},
    {"Graphics.CreateFramebuffer", Entry(OxCreateFramebuffer)},
    {"Graphics.CreateBuffer", Entry(OxCreateBuffer)},
    {"Graphics.CreateIndexBuffer", Entry(OxCreateIndexBuffer)},
    {"Graphics.ShaderUniform(int)", Entry(OxShaderUniformInt)},
    {"Graphics.ShaderUniform(float)", Entry(OxShaderUniformFloat)},
    {"Graphics.ShaderUniform(float, float)", Entry(OxShaderUniformVec2)},
    {"Graphics.ShaderUniform(float, float, float)", Entry(OxShaderUniformVec3)},
    {"Graphics.ShaderUniform(float, float, float, float)", Entry(OxShaderUniformVec4)},
    {"Graphics.ShaderUniform(mat3)", Entry(OxShaderUniformMat3)},
    {"Graphics.ShaderUniform(mat4)", Entry(OxShaderUniformMat4)},
    {"Graphics.ShaderUniform(string)", Entry(OxShaderUniformTexture)},
    {"Graphics.ShaderUniform(Framebuffer)", Entry(OxShaderUniformFramebuffer)},
    {"Graphics.ShaderAttrib", Entry(OxShaderAttrib)},
    {"Graphics.SetupOffsets", Entry(OxSetupOffsets)},
    {"Graphics.ShaderUse", Entry(OxShaderUse)},
    {"Graphics.DrawIndexed", Entry(OxDrawIndexed)},
    {"Graphics.get_FontShader", Entry(OxGetFontShader)},
    {"Graphics.set_FontShader", Entry(OxSetFontShader)},
    {"Graphics.get_FontIndizes", Entry(OxGetFontIndizes)},
    {"Graphics.set_FontIndizes", Entry(OxSetFontIndizes)},
    {"Movie.Open", Entry(OxMovieOpen)},
    {"Movie.Draw()", Entry(OxMovieDraw)},
    {"Movie.Draw(float, float, float, float)", Entry(OxMovieDrawRect)},
    {"Movie.get_Time", Entry(OxMovieGetTime)},
    {"Movie.set_Time", Entry(OxMovieSetTime)},
    {"Movie.get_Duration", Entry(OxMovieGetDuration)},
    {"Movie.Finish", Entry(OxMovieFinish)},
    {"Movie.Pause", Entry(OxMoviePause)},
    {"Movie.Resume", Entry(OxMovieResume)},
    {"Font.Dimension", Entry(OxFontDimension)},
    {"Font.Draw", Entry(OxFontDraw)},
    {"Font.get_LineHeight", Entry(OxFontLineHeight)},
    {"Font.get_Current", Entry(OxFontCurrent)},
    {"Character.get_CurrentAnimation", Entry(OxCharacterCurrentAnimation)},
    {"Animation.Start", Entry(OxAnimationStart)},
    {"Animation.Stop", Entry(OxAnimationStop)},
    {"Animation.GetSize", Entry(OxAnimationGetSize)},
    {"Animation.GetInnerSize", Entry(OxAnimationGetInnerSize)},
    {"Animation.GetCurrentSprite", Entry(OxAnimationGetCurrentSprite)},
    {"Action.Start", Entry(OxActionStart)},
    {"Action.Stop", Entry(OxActionStop)},
    {"Action.get_IsRunning", Entry(OxActionIsRunning)},
    {"Action.GetActiveAction", Entry(OxActionGetActiveAction)},
});

}  // namespace

// The span views the static table, so it stays valid while the program runs and must not be freed.
std::span<const TScriptNative> ScriptNatives() { return kNatives; }

void* FindScriptNative(std::string_view name) {
  // The projection turns each name into a string_view, so the text is compared and not the
  // pointer. The scan is linear and the first match wins, so names must be unique. An overloaded
  // member needs its full form: "Movie.Draw()" is found, "Movie.Draw" is not.
  const auto found = std::ranges::find(kNatives, name, [](const TScriptNative& native) { return std::string_view(native.name); });
  return found == kNatives.end() ? nullptr : found->entry;
}

TRunningActions* GetNativeActions() { return gActions; }
// Only stores the pointer. The session must pass null before its running actions are destroyed,
// because the natives test for null and nothing else.
void SetNativeActions(TRunningActions* actions) { gActions = actions; }
