// Uniforms kept in CPU-side constant buffers with change detection.
#include "graphics/shaderconstantbuffer.h"

#include "base/log.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/shadercontainer.h"
#include "graphics/shaderpicture.h"

#include <cstring>

namespace {

constexpr int32_t kConstantMapBuckets = 512;
// Layout offsets and totals count these units; a float and a 32-bit int each fill one, so one
// copying routine serves both.
constexpr int32_t kBytesPerUnit = 4;

/// Column-major n x n to rows: element (row r, column c) goes to r x n + c.
template <int N> void Transpose(const float* columns, float* rows) {
  // For N = 3, columns[1] (column 0, row 1) lands in rows[3]. The two arrays must not overlap,
  // since elements are read after others were written.
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) rows[r * N + c] = columns[c * N + r];
}

/// Copies count 32-bit values into place; true when any stored value changed.
bool StoreValues(unsigned char* place, const void* values, int count) {
  // The comparison is on bits, not on float values: 0.0 over -0.0 counts as a change, while a NaN
  // with the same bits does not.
  size_t bytes = static_cast<size_t>(count) * kBytesPerUnit;
  if (std::memcmp(place, values, bytes) == 0) return false;
  std::memcpy(place, values, bytes);
  return true;
}

// The largest constant buffer a stage can have (4096 registers of 16 bytes); a layout that
// claims more is a broken container, not a program.
constexpr int32_t kMaxBufferBytes = 65536;

/// The total raised to a multiple of 16 bytes and to at least 16; -1 beyond the largest buffer.
int32_t BufferBytes(int32_t totalUnits) {
  // Widened to 64 bits before multiplying, so a huge total cannot wrap into a small size. 5 units
  // are 20 bytes and become 32; 16384 units give exactly 65536 and pass; 16385 round up to 65552
  // and give -1.
  int64_t bytes = static_cast<int64_t>(totalUnits < 0 ? 0 : totalUnits) * kBytesPerUnit;
  bytes = bytes < 16 ? 16 : (bytes + 15) / 16 * 16;
  return bytes > kMaxBufferBytes ? -1 : static_cast<int32_t>(bytes);
}

std::string TextureConstantName(const char* name) { return std::string("_t_") + name; }

}  // namespace

TShaderConstantBuffer::TShaderConstantBuffer()
    : vertexConstants_(kConstantMapBuckets), fragmentConstants_(kConstantMapBuckets) {}

TShaderConstantBuffer::~TShaderConstantBuffer() = default;

// Both sizes are checked before a map or buffer is touched, so a refusal leaves both stages as
// they were.
bool TShaderConstantBuffer::SetConstantLayouts(const TShaderSourceEntry& vertex, const TShaderSourceEntry& fragment) {
  int32_t vertexSize = BufferBytes(vertex.constantsTotal);
  int32_t fragmentSize = BufferBytes(fragment.constantsTotal);
  if (vertexSize < 0 || fragmentSize < 0) {
    LogMessage(kLogError, L"shader constants too large (%d and %d units)", vertex.constantsTotal,
               fragment.constantsTotal);
    return false;
  }
  auto layOut = [](const TShaderSourceEntry& entry, int32_t size, TOffsetMap& map,
                   std::unique_ptr<unsigned char[]>& buffer) {
    // Units turn into byte offsets here: offset 6 is kept as 24. Texture slots are scaled the same
    // way, slot 3 as 12, and TextureSlot divides them back.
    for (const TShaderConstant& constant : entry.constants)
      map.Set(constant.name, static_cast<int32_t>(static_cast<int64_t>(constant.offset) * kBytesPerUnit));
    // The trailing () zero-fills the array, so a constant nobody sets reads as 0.
    buffer.reset(new unsigned char[size]());
  };
  layOut(vertex, vertexSize, vertexConstants_, vertexBuffer_);
  layOut(fragment, fragmentSize, fragmentConstants_, fragmentBuffer_);
  vertexSize_ = vertexSize;
  fragmentSize_ = fragmentSize;
  // Has to follow the layout, because Store skips a stage that has no buffer yet. A program
  // without "color" ignores the call.
  SetVec4("color", 1, 1, 1, 1);
  return true;
}

// Each stage looks the name up in its own map, so the same constant may sit at different offsets
// in the two buffers. A name neither stage knows is dropped silently.
void TShaderConstantBuffer::Store(const char* name, const void* values, int count) {
  auto storeInto = [&](TOffsetMap& map, unsigned char* buffer, int32_t size, bool& dirty) {
    if (!buffer) return;
    TOffsetMap::Node* node = map.Find(name);
    if (!node) return;
    // A layout from a game's container may place a constant past its own total.
    int64_t offset = node->value;
    // A value that does not fit is skipped whole, not cut short. In a 32-byte buffer a vec4 at
    // offset 16 ends at 32 and is stored; at offset 20 it would end at 36 and is left out.
    if (offset < 0 || offset + static_cast<int64_t>(count) * kBytesPerUnit > size) return;
    // The flag is only raised here; an unchanged value must not lower it, as an earlier change may
    // still await its upload.
    if (StoreValues(buffer + offset, values, count)) dirty = true;
  };
  storeInto(vertexConstants_, vertexBuffer_.get(), vertexSize_, vertexDirty_);
  storeInto(fragmentConstants_, fragmentBuffer_.get(), fragmentSize_, fragmentDirty_);
}

void TShaderConstantBuffer::SetUniformIntAt(int, int) {}

void TShaderConstantBuffer::SetInt(const char* name, int value) {
  // The integer's bits are stored as they are, with no conversion to float, so the constant must
  // be declared as an integer in the shader.
  int32_t v = value;
  Store(name, &v, 1);
}

void TShaderConstantBuffer::SetFloat(const char* name, float value) { Store(name, &value, 1); }

void TShaderConstantBuffer::SetVec2(const char* name, float x, float y) {
  const float v[] = {x, y};
  Store(name, v, 2);
}

void TShaderConstantBuffer::SetVec3(const char* name, float x, float y, float z) {
  const float v[] = {x, y, z};
  Store(name, v, 3);
}

void TShaderConstantBuffer::SetVec4(const char* name, float x, float y, float z, float w) {
  const float v[] = {x, y, z, w};
  Store(name, v, 4);
}

void TShaderConstantBuffer::SetVec2v(const char* name, const float* values) { Store(name, values, 2); }
void TShaderConstantBuffer::SetVec3v(const char* name, const float* values) { Store(name, values, 3); }
void TShaderConstantBuffer::SetVec4v(const char* name, const float* values) { Store(name, values, 4); }

void TShaderConstantBuffer::SetMat3(const char* name, const float* values) {
  float rows[9];
  // Transposed into a temporary first, so that Store compares the new matrix with the buffer in
  // the same row order.
  Transpose<3>(values, rows);
  Store(name, rows, 9);
}

void TShaderConstantBuffer::SetMat4(const char* name, const float* values) {
  float rows[16];
  Transpose<4>(values, rows);
  Store(name, rows, 16);
}

// Serves the vertex stage only; an array in the fragment layout is not written.
void TShaderConstantBuffer::SetMat4Array(const char* name, int count, const float* values) {
  if (!vertexBuffer_ || count <= 0) return;
  // An array is found through the name of its first element; the other matrices follow it at steps
  // of 64 bytes.
  TOffsetMap::Node* node = vertexConstants_.Find(std::string(name) + "[0]");
  if (!node) return;
  int64_t offset = node->value;
  // The whole array is checked before the first write, so either all matrices are stored or none.
  // Two matrices need 128 bytes from the offset on.
  if (offset < 0 || offset + static_cast<int64_t>(count) * 16 * kBytesPerUnit > vertexSize_) return;
  for (int i = 0; i < count; ++i) {
    float rows[16];
    Transpose<4>(values + 16 * i, rows);
    // Matrices are compared one by one, and a single changed one is enough to mark the stage
    // dirty.
    if (StoreValues(vertexBuffer_.get() + offset + i * 16 * kBytesPerUnit, rows, 16)) vertexDirty_ = true;
  }
}

// Looks in the fragment layout alone: a constant that only the vertex stage has gives -1. 0 is a
// valid offset.
int TShaderConstantBuffer::GetUniformLocation(const char* name) {
  TOffsetMap::Node* node = fragmentConstants_.Find(name);
  return node ? node->value : -1;
}

int TShaderConstantBuffer::GetAttributeLocation(const char*) { return 0; }

// Points into the live buffer, so it holds only until the layouts are set again. Writing through
// it bypasses Store and does not raise the dirty flag.
unsigned char* TShaderConstantBuffer::GetVertexConstant(const char* name) {
  TOffsetMap::Node* node = vertexConstants_.Find(name);
  return node && vertexBuffer_ && node->value >= 0 && node->value < vertexSize_ ? vertexBuffer_.get() + node->value
                                                                                 : nullptr;
}

unsigned char* TShaderConstantBuffer::GetFragmentConstant(const char* name) {
  TOffsetMap::Node* node = fragmentConstants_.Find(name);
  return node && fragmentBuffer_ && node->value >= 0 && node->value < fragmentSize_
             ? fragmentBuffer_.get() + node->value
             : nullptr;
}

// Samplers are looked up in the fragment layout only. An offset kept as 12 bytes gives slot 3.
int TShaderConstantBuffer::TextureSlot(const char* name) {
  int location = GetUniformLocation(TextureConstantName(name).c_str());
  return location < 0 ? -1 : location / kBytesPerUnit;
}

void TShaderConstantBuffer::SetTexture(const char* name, const char* path) {
  int slot = TextureSlot(name);
  if (slot < 0) return;
  // A null path is passed on as an empty one.
  if (TShaderPicture* picture = ReuseShaderPicture(textures_, slot)) picture->LoadFile(path ? path : "");
}

void TShaderConstantBuffer::SetTextureFramebuffer(const char* name, TFramebuffer* framebuffer) {
  int slot = TextureSlot(name);
  if (slot < 0) return;
  // Uses the same slot-keyed list as SetTexture, so files and framebuffers share the sampler
  // slots.
  if (TShaderPicture* picture = ReuseShaderPicture(textures_, slot)) picture->SetFramebuffer(framebuffer);
}

void TShaderConstantBuffer::SetTextureAddressing(const char* name, int mode, float r, float g, float b, float a) {
  int slot = TextureSlot(name);
  if (slot < 0) return;
  // Only recorded here and applied in BindTextures, so it may be called before or after the
  // sampler gets its texture. A later call for the slot replaces the earlier one.
  addressing_[slot] = {r, g, b, a, mode};
}

void TShaderConstantBuffer::BindTextures() {
  for (auto& [slot, picture] : textures_) {
    // A framebuffer takes precedence over a texture and is bound without the slot's addressing.
    if (TFramebuffer* framebuffer = picture->GetPartFramebuffer()) {
      framebuffer->BindColorTexture(slot);
      continue;
    }
    TTexture* texture = picture->GetPartTexture();
    // A picture with neither part leaves its slot's binding untouched.
    if (!texture) continue;
    auto found = addressing_.find(slot);
    // A slot without recorded addressing gets mode 0 and a zero border colour, set anew on each
    // bind instead of keeping whatever the texture had before.
    TTextureAddressing addressing = found != addressing_.end() ? found->second : TTextureAddressing();
    texture->SetWrapMode(addressing.mode, addressing.r, addressing.g, addressing.b, addressing.a);
    texture->Bind(slot);
  }
}
