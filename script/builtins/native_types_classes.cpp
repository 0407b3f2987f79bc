// The descriptor table's classes, namespaces and engine types: member lists and type records.
#include "script/builtins/datetime_value.h"
#include "script/builtins/engine_natives.h"
#include "script/builtins/native_type_lists.h"
#include "script/builtins/value_natives.h"

#include "actions/natives/native_entries.h"
#include "lua/noise.h"

namespace {

const NativeMethodRecord kShaderMethods[] = {
    {"Compile", 1, Address(&ShaderCompileText), kTcInt, {{"s", kTcString}}, 0, 1},
    {"Compile", 0, Address(&ShaderCompileObject), kTcInt, {{"this", kTcShader}}, 0, 1},
    {}};
const NativeMethodRecord kFramebufferMethods[] = {
    {"Bind", 0, Address(&FramebufferBind), kTcVoid, {{"this", kTcFramebuffer}}, 0, 1},
    {"Read", 0, Address(&FramebufferRead), kTcByteArray, {{"this", kTcFramebuffer}}, 0, 1},
    {}};
const NativeMethodRecord kBufferMethods[] = {
    {"Bind", 0, Address(&BufferBind), kTcVoid, {{"this", kTcBuffer}}, 0, 1},
    {"Update", 0, Address(&BufferUpdate), kTcVoid, {{"this", kTcBuffer}, {"data", kTcFloatArray}}, 0, 1},
    {"Update", 0, Address(&BufferUpdate), kTcVoid, {{"this", kTcBuffer}, {"data", kTcIntArray}}, 0, 1},
    {}};
const NativeMethodRecord kTweenMethods[] = {
    {"Eval", 1, Address(&TweenEval), kTcFloat, {{"min", kTcFloat}, {"max", kTcFloat}, {"t", kTcFloat}, {"ease", kTcEase}}, 0, 1},
    {}};
const NativeMethodRecord kActionMethods[] = {
    {"Start", 0, Stub<366>(), kTcVoid, {{"this", kTcAction}}, 0, 1},
    {"Stop", 0, Stub<367>(), kTcVoid, {{"this", kTcAction}}, 0, 1},
    {"GetActiveAction", 0, Stub<368>(), kTcActiveAction, {{"this", kTcAction}}, 0, 1},
    {}};
const NativePropertyRecord kActionProperties[] = {
    {"IsRunning", 0, 1, Stub<369>(), 0, kTcBool},
    {}};
const NativeMethodRecord kAnimationMethods[] = {
    {"Start", 0, Stub<370>(), kTcVoid, {{"this", kTcAnimation}}, 0, 1},
    {"Start", 0, Stub<371>(), kTcVoid, {{"this", kTcAnimation}, {"reversed", kTcBool}}, 0, 1},
    {"Stop", 0, Stub<372>(), kTcVoid, {{"this", kTcAnimation}}, 0, 1},
    {}};
const NativeMethodRecord kActiveAnimationMethods[] = {
    {"GetSize", 0, Stub<373>(), kTcPoint, {{"this", kTcActiveAnimation}}, 0, 1},
    {"GetInnerSize", 0, Stub<374>(), kTcRect, {{"this", kTcActiveAnimation}}, 0, 1},
    {"GetCurrentSprite", 0, Stub<375>(), kTcSprite, {{"this", kTcActiveAnimation}}, 0, 1},
    {}};
const NativePropertyRecord kCharacterProperties[] = {
    {"TextPosition", 0, 1, Stub<376>(), 0, kTcPoint},
    {"CurrentAnimation", 0, 1, Stub<377>(), 0, kTcActiveAnimation},
    {}};
const NativeMethodRecord kFontMethods[] = {
    {"Dimension", 0, Stub<378>(), kTcPoint, {{"this", kTcFont}, {"s", kTcString}}, 0, 1},
    {"Draw", 0, Stub<379>(), kTcVoid, {{"this", kTcFont}, {"text", kTcString}, {"pos", kTcPoint}, {"alpha", kTcFloat}}, 0, 1},
    {}};
const NativePropertyRecord kFontProperties[] = {
    {"Current", 1, 0, Stub<380>(), 0, kTcFont},
    {"LineHeight", 0, 1, Stub<381>(), 0, kTcInt},
    {}};
const NativeMethodRecord kObjectMethods[] = {
    {"GetBody", 0, Stub<382>(), kTcB2Body, {{"this", kTcObjectBase}}, 0, 1},
    {"StartMovie", 0, Stub<383>(), kTcVoid, {{"this", kTcObjectBase}, {"path", kTcPath}, {"additive", kTcBool}, {"scale", kTcFloat}, {"offset", kTcPoint}, {"loop", kTcBool}}, 0, 1},
    {}};
const NativePropertyRecord kObjectProperties[] = {
    {"Movie", 0, 1, Stub<384>(), 0, kTcMovie},
    {}};
const NativeMethodRecord kMovieMethods[] = {
    {"Open", 1, Address(&MovieOpen), kTcMovie, {{"file", kTcString}}, 0, 1},
    {"Draw", 0, Address(&MovieDraw), kTcBool, {{"this", kTcMovie}}, 0, 1},
    {"Draw", 0, Address(&MovieDrawRect), kTcBool, {{"this", kTcMovie}, {"x", kTcFloat}, {"y", kTcFloat}, {"w", kTcFloat}, {"h", kTcFloat}}, 0, 1},
    {"Pause", 0, Address(&MoviePause), kTcVoid, {{"this", kTcMovie}}, 0, 1},
    {"Resume", 0, Address(&MovieResume), kTcVoid, {{"this", kTcMovie}}, 0, 1},
    {"Finish", 0, Address(&MovieFinish), kTcVoid, {{"this", kTcMovie}}, 0, 1},
    {}};
const NativePropertyRecord kMovieProperties[] = {
    {"Time", 0, 1, Address(&MovieTime), Address(&MovieSetTime), kTcFloat},
    {"Duration", 0, 1, Address(&MovieDuration), 0, kTcFloat},
    {"Loop", 0, 1, Address(&MovieLoop), Address(&MovieSetLoop), kTcBool},
    {"Blend", 0, 1, Address(&MovieBlend), Address(&MovieSetBlend), kTcInt},
    {"Color", 0, 1, Address(&MovieColor), Address(&MovieSetColor), kTcColor},
    {"Callback", 0, 1, Address(&MovieCallback), Address(&MovieSetCallback), kTcFuncVoid},
    {}};
const NativeMethodRecord kSystemMethods[] = {
    {"RegisterActionPartHook", 1, Stub<402>(), kTcVoid, {{"command", kTcActionCommand}, {"callback", kTcFuncActionPartBool}}, 0, 1},
    {}};
const NativeMethodRecord kPictureMethods[] = {
    {"Draw", 0, Address(&PictureDraw), kTcVoid, {{"this", kTcPicture}, {"alpha", kTcFloat}, {"color", kTcInt}}, 0, 1},
    {}};
const NativePropertyRecord kPictureProperties[] = {
    {"Size", 0, 1, Address(&PictureSize), 0, kTcPoint},
    {"Position", 0, 1, Address(&PicturePosition), Address(&PictureSetPosition), kTcPoint},
    {}};
const NativeMethodRecord kGraphicsMethods[] = {
    {"LoadFromFile", 1, Address(&GraphicsLoadFromFile), kTcPicture, {{"file", kTcString}}, 0, 1},
    {"AddDrawFunc", 1, Address(&GraphicsAddDrawFunc), kTcVoid, {{"scope", kTcFuncVoid}, {"position", kTcInt}}, 0, 1},
    {"RemoveDrawFunc", 1, Address(&GraphicsRemoveDrawFunc), kTcVoid, {{"scope", kTcFuncVoid}}, 0, 1},
    {"RemoveDrawFunc", 1, Address(&GraphicsRemoveCurrentDrawFunc), kTcVoid, {}, 0, 1},
    {"CreateFramebuffer", 1, Address(&GraphicsCreateFramebuffer), kTcFramebuffer, {{"width", kTcInt}, {"height", kTcInt}}, 0, 1},
    {"CreateBuffer", 1, Address(&GraphicsCreateBuffer), kTcBuffer, {{"dynamic", kTcBool}, {"size", kTcInt}}, 0, 1},
    {"CreateIndexBuffer", 1, Address(&GraphicsCreateIndexBuffer), kTcBuffer, {{"dynamic", kTcBool}, {"size", kTcInt}}, 0, 1},
    {"ShaderUniform", 1, Address(&GraphicsShaderUniformInt), kTcVoid, {{"shader", kTcInt}, {"name", kTcString}, {"v1", kTcInt}}, 0, 1},
    {"ShaderUniform", 1, Address(&GraphicsShaderUniformFloat), kTcVoid, {{"shader", kTcInt}, {"name", kTcString}, {"v1", kTcFloat}}, 0, 1},
    {"ShaderUniform", 1, Address(&GraphicsShaderUniformVec2), kTcVoid, {{"shader", kTcInt}, {"name", kTcString}, {"v1", kTcFloat}, {"v2", kTcFloat}}, 0, 1},
    {"ShaderUniform", 1, Address(&GraphicsShaderUniformVec3), kTcVoid, {{"shader", kTcInt}, {"name", kTcString}, {"v1", kTcFloat}, {"v2", kTcFloat}, {"v3", kTcFloat}}, 0, 1},
    {"ShaderUniform", 1, Address(&GraphicsShaderUniformVec4), kTcVoid, {{"shader", kTcInt}, {"name", kTcString}, {"v1", kTcFloat}, {"v2", kTcFloat}, {"v3", kTcFloat}, {"v4", kTcFloat}}, 0, 1},
    {"ShaderUniform", 1, Address(&GraphicsShaderUniformMat4), kTcVoid, {{"shader", kTcInt}, {"name", kTcString}, {"v1", kTcMat4}}, 0, 1},
    {"ShaderUniform", 1, Address(&GraphicsShaderUniformMat3), kTcVoid, {{"shader", kTcInt}, {"name", kTcString}, {"v1", kTcMat3}}, 0, 1},
    {"ShaderUniform", 1, Address(&GraphicsShaderUniformTexture), kTcVoid, {{"shader", kTcInt}, {"name", kTcString}, {"texture", kTcString}}, 0, 1},
    {"ShaderUniform", 1, Address(&GraphicsShaderUniformFramebuffer), kTcVoid, {{"shader", kTcInt}, {"name", kTcString}, {"texture", kTcFramebuffer}}, 0, 1},
    {"ShaderAttrib", 1, Address(&GraphicsShaderAttrib), kTcInt, {{"shader", kTcInt}, {"name", kTcString}}, 0, 1},
    {"SetupOffsets", 1, Address(&OxSetupOffsets), kTcVoid, {{"attrib", kTcInt}, {"count", kTcInt}, {"stride", kTcInt}, {"offset", kTcInt}}, 0, 1},
    {"ShaderUse", 1, Address(&OxShaderUse), kTcVoid, {{"shader", kTcInt}}, 0, 1},
    {"DrawIndexed", 1, Address(&OxDrawIndexed), kTcVoid, {{"offset", kTcInt}, {"count", kTcInt}}, 0, 1},
    {"DrawLine", 1, Address(&GraphicsDrawLine), kTcVoid, {{"a", kTcPoint}, {"b", kTcPoint}, {"color", kTcInt}, {"alpha", kTcFloat}}, 0, 1},
    {"SetBlendMode", 1, Address(&GraphicsSetBlendMode), kTcVoid, {{"src", kTcInt}, {"tgt", kTcInt}, {"src_a", kTcInt}, {"tgt_a", kTcInt}}, 0, 1},
    {"Noise", 1, Address(&SimplexNoise1), kTcFloat, {{"x", kTcFloat}}, 0, 1},
    {"Noise", 1, Address(&SimplexNoise2), kTcFloat, {{"x", kTcFloat}, {"y", kTcFloat}}, 0, 1},
    {}};
const NativePropertyRecord kGraphicsProperties[] = {
    {"FontShader", 1, 0, Address(&GraphicsFontShader), Address(&GraphicsSetFontShader), kTcInt},
    {"FontIndizes", 1, 0, Address(&GraphicsFontIndizes), Address(&GraphicsSetFontIndizes), kTcIntArray},
    {}};
const NativeMethodRecord kJsonDocumentMethods[] = {
    {"Len", 0, Address(&JsonDocumentLen), kTcInt, {{"this", kTcJsonDocument}}, 0, 1},
    {"IndexInt", 0, Address(&JsonDocumentIndexInt), kTcJsonObject, {{"this", kTcJsonDocument}, {"index", kTcInt}}, 0, 1},
    {"GetString", 0, Address(&JsonDocumentGetString), kTcString, {{"this", kTcJsonDocument}}, 0, 1},
    {"GetInt", 0, Address(&JsonDocumentGetInt), kTcInt, {{"this", kTcJsonDocument}}, 0, 1},
    {}};
const NativeMethodRecord kJsonMethods[] = {
    {"Parse", 1, Address(&JsonParse), kTcJsonDocument, {{"json", kTcString}}, 0, 1},
    {"Serialize", 1, Address(&JsonSerialize), kTcString, {{"obj", kTcObjectBase}}, 0, 1},
    {"Deserialize", 1, Address(&JsonDeserialize), kTcObjectBase, {{"json", kTcString}}, 0, 1},
    {}};
const NativeMethodRecord kNetworkMethods[] = {
    {"DownloadMemory", 1, Address(&NetworkDownloadMemory), kTcVoid, {{"url", kTcString}, {"callback", kTcFuncString}}, 0, 1},
    {"DownloadFile", 1, Address(&NetworkDownloadFile), kTcVoid, {{"url", kTcString}, {"file", kTcString}, {"callback", kTcFuncString}}, 0, 1},
    {}};
const NativeMethodRecord kDynLibMethods[] = {
    {"Load", 1, Address(&DynLibLoad), kTcDynLib, {{"path", kTcString}}, 0, 1},
    {"GetSymbol", 0, Address(&DynLibGetSymbol), kTcIntPtr, {{"this", kTcDynLib}, {"name", kTcString}}, 0, 1},
    {}};

}  // namespace

const NativeTypeRecord kClassesTypeRecords[22] = {
    {"Regex", 0, kRegexMethods, nullptr, nullptr, "object", nullptr, 0, 0, Address(&RegexDestroy), 0, 0},
    {"DateTime", 64, kDateTimeMethods, kDateTimeProperties, nullptr, nullptr, nullptr, 0, 0, 0, Address(&DateTimeClone), Address(&DateTimeClone)},
    {"Directory", 0, kDirectoryMethods, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"File", 0, kFileMethods, kFileProperties, nullptr, "object", nullptr, 0, 0, Address(&FileDestroy), 0, 0},
    {"Shader", 0, kShaderMethods, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"Framebuffer", 0, kFramebufferMethods, nullptr, nullptr, "object", nullptr, 0, 0, Address(&FramebufferDestroy), 0, 0},
    {"Buffer", 0, kBufferMethods, nullptr, nullptr, "object", nullptr, 0, 0, Address(&BufferDestroy), 0, 0},
    {"Tween", 0, kTweenMethods, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"Action", 0, kActionMethods, kActionProperties, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"Animation", 0, kAnimationMethods, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"ActiveAnimation", 0, kActiveAnimationMethods, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"Character", 0, nullptr, kCharacterProperties, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"Font", 0, kFontMethods, kFontProperties, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"Object", 0, kObjectMethods, kObjectProperties, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"Movie", 0, kMovieMethods, kMovieProperties, nullptr, "object", nullptr, 0, 0, Address(&MovieDestroy), 0, 0},
    {"System", 0, kSystemMethods, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"Picture", 0, kPictureMethods, kPictureProperties, nullptr, "object", nullptr, 0, 0, Address(&PictureDestroy), 0, 0},
    {"Graphics", 0, kGraphicsMethods, kGraphicsProperties, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"JsonDocument", 0, kJsonDocumentMethods, nullptr, nullptr, "object", nullptr, 0, 0, 0, 0, 0},
    {"Json", 0, kJsonMethods, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"Network", 0, kNetworkMethods, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"DynLib", 0, kDynLibMethods, nullptr, nullptr, "object", nullptr, 0, 0, Address(&DynLibDestroy), 0, 0},
};
