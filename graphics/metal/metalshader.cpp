// Loading a Metal program and keeping its constants.
#include "graphics/metal/metalshader.h"

#include "base/fileops.h"
#include "base/log.h"
#include "graphics/builtin/builtinshaders.h"
#include "graphics/shadercontainer.h"

#include <cstring>

namespace {

// Turns a container's GLSL into two Metal functions and keeps the constants those functions read.
// Loading translates both stages, sets the constant layouts and then compiles. Setters make the
// program current and write into CPU-side buffers, one per stage, and CopyConstants moves these
// into the shared ring for a draw. The stale flags cover what this class writes itself or
// invalidates, next to the base class's dirty flags, and either kind causes a fresh copy.
constexpr int kMatrixBytes = 64;

/// Writes columns of rows floats each, columnStride bytes apart, inside a buffer of size bytes;
/// true when a stored value changed.
bool StoreColumns(unsigned char* place, const unsigned char* buffer, int32_t size, const float* values, int columns,
                  int rows, int columnStride) {
  if (!place || !buffer) return false;
  int64_t offset = place - buffer;
  // The last column counts without its padding: a 3x3 matrix needs 2 * 16 + 12 = 44 bytes, not 48.
  // The 64-bit sum cannot wrap for large offsets.
  if (offset + static_cast<int64_t>(columns - 1) * columnStride + rows * 4 > size) return false;
  bool changed = false;
  for (int c = 0; c < columns; ++c) {
    unsigned char* column = place + c * columnStride;
    size_t bytes = static_cast<size_t>(rows) * 4;
    // Skipping equal columns lets a matrix set again to the same value keep the copy already in
    // the ring.
    if (std::memcmp(column, values + c * rows, bytes) == 0) continue;
    std::memcpy(column, values + c * rows, bytes);
    changed = true;
  }
  return changed;
}

}  // namespace

// The state lists the program by raw pointer, so the destructor must have it forgotten.
TShaderMetal::TShaderMetal(std::shared_ptr<TMetalState> state) : state_(std::move(state)) {
  state_->shaders.push_back(this);
}

TShaderMetal::~TShaderMetal() { state_->Forget(this); }

bool TShaderMetal::LoadFromContainer(const char* name) {
  if (!name) return false;
  std::string container;
  // A built-in shader wins over a file of the same name.
  if (!FindBuiltinShader(name, container)) container = LoadFileToString(name);
  return LoadFromBinary(container, name);
}

// Returns null, after logging, both when the source does not compile and when the library lacks
// the named function.
std::shared_ptr<mtl::Function> TShaderMetal::Compile(const std::string& source, const char* function,
                                                     const char* name) {
  std::string error;
  std::shared_ptr<mtl::Library> library = state_->device->NewLibraryWithSource(source, error);
  if (!library) {
    LogFromChars(kLogError, L"Metal: %s does not compile: %s", name, error.c_str(), 0);
    return nullptr;
  }
  std::shared_ptr<mtl::Function> compiled = library->NewFunctionWithName(function);
  if (!compiled) LogFromChars(kLogError, L"Metal: %s has no function %s", name, function, 0);
  return compiled;
}

// Works on local entries until translation has succeeded, so a failure up to there leaves the
// functions of an earlier load in place.
bool TShaderMetal::LoadFromBinary(const std::string& container, const char* name) {
  const char* label = name ? name : "";
  TShaderSourceEntry fragmentGlsl, vertexGlsl;
  if (!ReadShaderEntry(container, label, "glsl", "ps", fragmentGlsl)) return false;
  if (!ReadShaderEntry(container, label, "glsl", "vs", vertexGlsl)) return false;
  if (!state_->device) {
    LogFromChars(kLogError, L"Metal: %s loaded before the back end's Init", label, nullptr, 0);
    return false;
  }
  std::string translated;
  if (!CompileGLSLForMetal(fragmentGlsl.body, vertexGlsl.body, translated)) return false;
  TShaderSourceEntry fragment, vertex;
  // The layouts are set last in this chain, only once both stages have been read.
  if (!ReadShaderEntry(translated, label, "metal", "ps", fragment) ||
      !ReadShaderEntry(translated, label, "metal", "vs", vertex) || !SetConstantLayouts(vertex, fragment))
    return false;
  // Pipelines made with the functions this load replaces cannot be asked for again.
  state_->ForgetPipelines(*this);
  // Both stages are compiled even if the first fails, so one load logs the errors of both.
  fragmentFunction_ = Compile(fragment.body, "fs_func", label);
  vertexFunction_ = Compile(vertex.body, "vs_func", label);
  // Copies in the ring follow the old layouts, so the next CopyConstants must write both buffers
  // anew.
  MarkStale();
  return vertexFunction_ && fragmentFunction_;
}

// Only records the pointer; no GPU command is issued here.
void TShaderMetal::Use() { state_->shader = this; }

void TShaderMetal::SetInt(const char* name, int value) {
  Use();
  TShaderConstantBuffer::SetInt(name, value);
}

void TShaderMetal::SetFloat(const char* name, float value) {
  Use();
  TShaderConstantBuffer::SetFloat(name, value);
}

void TShaderMetal::SetVec2(const char* name, float x, float y) {
  Use();
  TShaderConstantBuffer::SetVec2(name, x, y);
}

void TShaderMetal::SetVec3(const char* name, float x, float y, float z) {
  Use();
  TShaderConstantBuffer::SetVec3(name, x, y, z);
}

void TShaderMetal::SetVec4(const char* name, float x, float y, float z, float w) {
  Use();
  TShaderConstantBuffer::SetVec4(name, x, y, z, w);
}

void TShaderMetal::SetVec2v(const char* name, const float* values) {
  Use();
  TShaderConstantBuffer::SetVec2v(name, values);
}

void TShaderMetal::SetVec3v(const char* name, const float* values) {
  Use();
  TShaderConstantBuffer::SetVec3v(name, values);
}

void TShaderMetal::SetVec4v(const char* name, const float* values) {
  Use();
  TShaderConstantBuffer::SetVec4v(name, values);
}

// Takes 9 packed floats: column 1 is read from values[3] and stored at byte 16. Each stage is
// tried on its own, and one without the constant is skipped.
void TShaderMetal::SetMat3(const char* name, const float* values) {
  Use();
  // A float3x3 keeps each column in 16 bytes, as the constant layout places it.
  if (StoreColumns(GetVertexConstant(name), GetVertexBuffer(), GetVertexBufferSize(), values, 3, 3, 16))
    vertexStale_ = true;
  if (StoreColumns(GetFragmentConstant(name), GetFragmentBuffer(), GetFragmentBufferSize(), values, 3, 3, 16))
    fragmentStale_ = true;
}

void TShaderMetal::SetMat4(const char* name, const float* values) {
  Use();
  if (StoreColumns(GetVertexConstant(name), GetVertexBuffer(), GetVertexBufferSize(), values, 4, 4, 16))
    vertexStale_ = true;
  if (StoreColumns(GetFragmentConstant(name), GetFragmentBuffer(), GetFragmentBufferSize(), values, 4, 4, 16))
    fragmentStale_ = true;
}

// Writes to the vertex stage only. The array is found through its first element, so "m" is looked
// up as "m[0]".
void TShaderMetal::SetMat4Array(const char* name, int count, const float* values) {
  Use();
  if (!name || count <= 0) return;
  unsigned char* first = GetVertexConstant((std::string(name) + "[0]").c_str());
  if (!first) return;
  int64_t offset = first - GetVertexBuffer();
  // The whole array must fit or none of it is written: 3 matrices at offset 128 need a buffer of
  // at least 128 + 3 * 64 = 320 bytes.
  if (offset + static_cast<int64_t>(count) * kMatrixBytes > GetVertexBufferSize()) return;
  for (int i = 0; i < count; ++i)
    if (StoreColumns(first + i * kMatrixBytes, GetVertexBuffer(), GetVertexBufferSize(), values + i * 16, 4, 4, 16))
      vertexStale_ = true;
}

// A stage that is unchanged and already copied keeps its earlier offset, so repeated draws take no
// more ring space. On failure the output offsets are left untouched.
bool TShaderMetal::CopyConstants(int32_t& vertexOffset, int32_t& fragmentOffset) {
  if (IsVertexDirty() || vertexStale_ || vertexRingOffset_ < 0) {
    int32_t at = state_->CopyToRing(GetVertexBuffer(), GetVertexBufferSize());
    if (at < 0) return false;
    vertexRingOffset_ = at;
    vertexStale_ = false;
  }
  if (IsFragmentDirty() || fragmentStale_ || fragmentRingOffset_ < 0) {
    int32_t at = state_->CopyToRing(GetFragmentBuffer(), GetFragmentBufferSize());
    if (at < 0) return false;
    fragmentRingOffset_ = at;
    fragmentStale_ = false;
  }
  // Reached only after both stages succeed. If the fragment copy fails, the dirty flags survive
  // and the next call tries again.
  ClearDirty();
  vertexOffset = vertexRingOffset_;
  fragmentOffset = fragmentRingOffset_;
  return true;
}
