// Framebuffer and Buffer: render targets and GPU buffers that scripts create and own.
#include "script/builtins/engine_natives.h"
#include "script/builtins/native_objects.h"
#include "script/builtins/script_strings.h"

#include "graphics/graphicssubsystem.h"
#include "actions/natives/native_entries.h"
#include "script/ast/bp_type.h"
#include "script/frontend/script_failures.h"
#include "script/runtime/arrays.h"

#include <climits>
#include <cstring>

namespace {

/// A script object over the engine's own counted block, which the Lua natives share.
template <class TBlock>
void* Wrapped(const char* className, TOwnedBlock<TBlock>* owned) {
  // A null from the engine stays null for the script, so there is no object with an empty payload
  // to guard against later.
  if (!owned) return nullptr;
  // The payload is only the pointer to the counted block. No reference is added here, while
  // ReleaseBlock drops one when the object goes.
  return NewNativeObject<TOwnedBlock<TBlock>*>(className, owned);
}

// Follows the payload slot to the counted block and on to the engine object. The result is null
// when the slot or the pointer in it is null, and also when the block holds nothing, so callers
// test it before use.
template <class TBlock>
TBlock* BlockOf(void* object) {
  TOwnedBlock<TBlock>** owned = PayloadOf<TOwnedBlock<TBlock>*>(object);
  return owned && *owned ? (*owned)->block : nullptr;
}

// Drops one reference and leaves the slot's pointer as it was, so it may run only once per object.
template <class TBlock>
void ReleaseBlock(void* object) {
  if (TOwnedBlock<TBlock>** owned = PayloadOf<TOwnedBlock<TBlock>*>(object); owned && *owned) (*owned)->Release();
}

/// Reads the target's pixels with the target bound, then binds back what was.
void ReadTarget(TFramebuffer& target, uint8_t* pixels) {
  TFramebuffer* previous = gGraphicsSubSystem ? gGraphicsSubSystem->GetCurrentFramebuffer() : nullptr;
  // Without a graphics subsystem the bound target is unknown and could not be restored, so the
  // pixels are then read without any binding.
  const bool rebind = gGraphicsSubSystem && previous != &target;
  if (rebind) target.Bind();
  target.ReadPixels(pixels);
  if (!rebind) return;
  // A null previous target stands for the screen, which has its own bind call.
  if (previous) previous->Bind();
  else gGraphicsSubSystem->BindScreenFramebuffer();
}

}  // namespace

void* GraphicsCreateFramebuffer(int32_t width, int32_t height) {
  return Wrapped("Framebuffer", OxCreateFramebuffer(width, height));
}

void FramebufferBind(void* framebuffer) {
  if (TFramebuffer* target = BlockOf<TFramebuffer>(framebuffer)) target->Bind();
}

// Gives four bytes per pixel. A missing, invalid or zero-sized target gives an empty array, not
// null.
void* FramebufferRead(void* framebuffer) {
  TFramebuffer* target = BlockOf<TFramebuffer>(framebuffer);
  const bool readable = target && target->IsValid() && target->GetWidth() > 0 && target->GetHeight() > 0;
  // Widening before the product keeps large sizes exact: 32768 × 32768 × 4 is 4294967296, beyond
  // 32 bits. A 640 × 480 target gives 1228800.
  const int64_t length = readable ? int64_t{target->GetWidth()} * target->GetHeight() * 4 : 0;
  ScriptArray* bytes = NewArrayOf(ByteType, length);
  if (length == 0) return bytes;
  uint8_t* pixels = bytes->Elements();
  ReadTarget(*target, pixels);
  // Script bytes are signed: the unsigned value v is stored as v - 128.
  for (int64_t i = 0; i < length; ++i) pixels[i] ^= 0x80;
  return bytes;
}

void FramebufferDestroy(void* framebuffer) { ReleaseBlock<TFramebuffer>(framebuffer); }

void GraphicsShaderUniformFramebuffer(int32_t shader, const void* name, void* framebuffer) {
  // The engine call takes the counted block itself, so BlockOf, which goes one step further, does
  // not fit here.
  TOwnedBlock<TFramebuffer>** owned = PayloadOf<TOwnedBlock<TFramebuffer>*>(framebuffer);
  OxShaderUniformFramebuffer(shader, ScriptStringText(name).c_str(), owned ? *owned : nullptr);
}

void* GraphicsCreateBuffer(bool dynamic, int32_t size) { return Wrapped("Buffer", OxCreateBuffer(dynamic, size)); }

void* GraphicsCreateIndexBuffer(bool dynamic, int32_t size) {
  return Wrapped("Buffer", OxCreateIndexBuffer(dynamic, size));
}

void BufferBind(void* buffer) {
  if (TBuffer* block = BlockOf<TBuffer>(buffer)) block->Bind();
}

void BufferUpdate(void* buffer, void* elements) {
  TBuffer* block = BlockOf<TBuffer>(buffer);
  auto* array = static_cast<ScriptArray*>(elements);
  if (!block || !array) return;
  // Upload takes its byte count as an int: 536870911 elements make 2147483644 bytes and still fit,
  // one more would not. The test must come before the cast.
  if (array->length > static_cast<uint64_t>(INT_MAX / 4)) ScriptFail("Buffer.Update: too many elements");
  block->Upload(static_cast<int>(array->length * 4), array->Elements());
}

void BufferDestroy(void* buffer) { ReleaseBlock<TBuffer>(buffer); }
