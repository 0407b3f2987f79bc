// The static members of the script class Graphics: render targets, GPU buffers, game shaders
// and the text shader state shared with the Lua module.
#include "actions/natives/native_entries.h"

#include "base/log.h"
#include "base/matrix.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/shader.h"
#include "lua/graphics_shaders.h"
#include "lua/graphics_state.h"

namespace {

// Every back end offers at least this many vertex inputs.
constexpr uint32_t kVertexAttributeCount = 16;

/// The call on the shader of the id when it exists and the name is given.
template <class TCall>
void WithShader(int32_t id, const char* name, TCall&& call) {
  // The name is tested as well as the shader, since each setter takes the name as its key. The
  // call runs before this returns, so callers can capture their arguments and locals by reference.
  TShader* shader = GameShaderById(id);
  if (shader && name) call(*shader);
}

ox_Buffer* NewBuffer(bool isIndex, bool dynamic, int32_t size) {
  if (!gGraphicsSubSystem) return nullptr;
  // Only a negative size is refused; 0 goes on to the back end.
  if (size < 0) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"CreateBuffer: size %d out of range", size);
    return nullptr;
  }
  // The wrapper starts with one reference, which passes to the caller, and its last Release
  // deletes the buffer. Null is returned only without a graphics system or for a negative size.
  return new ox_Buffer(gGraphicsSubSystem->CreateBuffer(isIndex, dynamic, size));
}

}  // namespace

ox_Framebuffer* OxCreateFramebuffer(int32_t width, int32_t height) {
  if (!gGraphicsSubSystem) return nullptr;
  // The wrapper is made before the size is checked, so a bad size still gives the script a handle
  // it can use and release. With a limit of 4096, a request for 5000 x 100 is logged and returns a
  // framebuffer on which CreateWithOptions was never called.
  auto* framebuffer = new ox_Framebuffer(gGraphicsSubSystem->CreateFramebuffer());
  const int32_t limit = gGraphicsSubSystem->GetMaxTextureSize();
  // A target without storage draws nothing, where one of a wrong size would fail the back end.
  if (width < 1 || height < 1 || width > limit || height > limit) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"CreateFramebuffer: size %d x %d out of range", width, height);
  } else if (framebuffer->block) {
    framebuffer->block->CreateWithOptions(false, false, 0, width, height);
  }
  return framebuffer;
}

ox_Buffer* OxCreateBuffer(bool dynamic, int32_t size) { return NewBuffer(false, dynamic, size); }
ox_Buffer* OxCreateIndexBuffer(bool dynamic, int32_t size) { return NewBuffer(true, dynamic, size); }

void OxShaderUniformInt(int32_t shader, const char* name, int32_t value) {
  WithShader(shader, name, [&](TShader& s) { s.SetInt(name, value); });
}

void OxShaderUniformFloat(int32_t shader, const char* name, float value) {
  WithShader(shader, name, [&](TShader& s) { s.SetFloat(name, value); });
}

void OxShaderUniformVec2(int32_t shader, const char* name, float x, float y) {
  WithShader(shader, name, [&](TShader& s) { s.SetVec2(name, x, y); });
}

void OxShaderUniformVec3(int32_t shader, const char* name, float x, float y, float z) {
  WithShader(shader, name, [&](TShader& s) { s.SetVec3(name, x, y, z); });
}

void OxShaderUniformVec4(int32_t shader, const char* name, float x, float y, float z, float w) {
  WithShader(shader, name, [&](TShader& s) { s.SetVec4(name, x, y, z, w); });
}

void OxShaderUniformMat3(int32_t shader, const char* name, const TMatrix3& value) {
  WithShader(shader, name, [&](TShader& s) { s.SetMat3(name, value.m); });
}

void OxShaderUniformMat4(int32_t shader, const char* name, const TMatrix4& value) {
  WithShader(shader, name, [&](TShader& s) { s.SetMatrix4(name, value.m); });
}

void OxShaderUniformTexture(int32_t shader, const char* name, const char* path) {
  WithShader(shader, name, [&](TShader& s) {
    // A null path makes no call, so whatever was set under this name before stays.
    if (path) s.SetTexture(name, path);
  });
}

void OxShaderUniformFramebuffer(int32_t shader, const char* name, ox_Framebuffer* framebuffer) {
  WithShader(shader, name, [&](TShader& s) {
    // Both the handle and its block may be null, and either case leaves the uniform alone. The
    // shader gets the bare block and no reference is added here: the wrapper still deletes the
    // block with its last release.
    if (framebuffer && framebuffer->block) s.SetTextureFramebuffer(name, framebuffer->block);
  });
}

int32_t OxShaderAttrib(int32_t shader, const char* name) {
  // Stays -1 when the shader is unknown or the name is null, because the call below is then
  // skipped.
  int32_t location = -1;
  WithShader(shader, name, [&](TShader& s) { location = s.GetAttributeLocation(name); });
  return location;
}

void OxSetupOffsets(int32_t attribute, int32_t count, int32_t stride, int32_t offset) {
  // The cast folds both bounds into one comparison: -1 becomes 4294967295 and fails like 16 does,
  // while 0 to 15 pass.
  if (static_cast<uint32_t>(attribute) >= kVertexAttributeCount) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"SetupOffsets: vertex attribute %d out of range", attribute);
    return;
  }
  if (gGraphicsSubSystem) gGraphicsSubSystem->SetVertexAttribute(attribute, count, stride, offset, 4);
}

void OxShaderUse(int32_t shader) {
  // An id without a shader makes neither call, so the shader in use stays. Otherwise the shader is
  // made current before its textures are bound.
  if (TShader* s = GameShaderById(shader)) {
    s->Use();
    s->BindTextures();
  }
}

void OxDrawIndexed(int32_t offset, int32_t count) {
  if (gGraphicsSubSystem) gGraphicsSubSystem->DrawIndexedTriangles(offset, count);
}

// The id lives in the state shared with the Lua module, so both sides see one value. It is stored
// without a lookup and may name no shader.
int32_t OxGetFontShader() { return LuaGraphicsState().fontShaderId; }

void OxSetFontShader(int32_t shader) { LuaGraphicsState().fontShaderId = shader; }

// Returns a copy; changing it has no effect until it is handed back through OxSetFontIndizes.
std::vector<int32_t> OxGetFontIndizes() { return LuaGraphicsState().fontShaderIndices; }

void OxSetFontIndizes(std::span<const int32_t> indices) {
  // The elements are copied, so the caller's array need not outlive the call. An empty span clears
  // the list.
  LuaGraphicsState().fontShaderIndices.assign(indices.begin(), indices.end());
}
