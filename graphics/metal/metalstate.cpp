// Passes, the upload ring with its guard over frames in flight, and the pipeline cache.
#include "graphics/metal/metalstate.h"

#include "base/log.h"
#include "graphics/metal/metalresources.h"
#include "graphics/metal/metalshader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kRingPageBytes = 4096;

// Rounds up to a whole multiple of 256, so 1 gives 256, 300 gives 512 and 0 stays 0. The ring's
// size is itself such a multiple, so a copy that fits before the ring's end still fits once
// rounded.
int32_t RoundToAlignment(int32_t size) {
  return (size + kUploadRingAlignment - 1) / kUploadRingAlignment * kUploadRingAlignment;
}

}  // namespace

// The memory comes from aligned_alloc, so it has to go back through free; the default deleter's
// delete would not match it.
void TMetalState::TRingMemory::operator()(unsigned char* memory) const { std::free(memory); }

void TMetalState::EndPass() {
  if (!encoder) return;
  encoder->EndEncoding();
  encoder.reset();
}

bool TMetalState::OpenPass() {
  // A pass already open is kept as it is, so a clear asked for meanwhile waits in clearPending
  // until another pass opens.
  if (encoder) return true;
  if (!commandBuffer) return false;
  mtl::RenderPassDescriptor pass;
  if (framebuffer) {
    // A target never given storage has nothing to draw into.
    pass.color.texture = framebuffer->ColorTexture();
    if (!pass.color.texture) return false;
  } else if (drawable) {
    pass.color.texture = drawable->texture;
  } else {
    return false;
  }
  // Without a clear the pass loads what the target holds, so drawing can go on after an earlier
  // pass on it was ended. Storing the result below is what makes that possible.
  mtl::LoadAction load = clearPending ? mtl::LoadAction::Clear : mtl::LoadAction::Load;
  pass.color.loadAction = load;
  pass.color.storeAction = mtl::StoreAction::Store;
  if (framebuffer && framebuffer->HasDepth()) {
    pass.depth.texture = framebuffer->DepthTexture();
    pass.depth.loadAction = load;
    pass.depth.storeAction = mtl::StoreAction::Store;
    pass.clearDepth = 1.0;
  }
  if (clearPending) std::fill(std::begin(pass.clearColor), std::end(pass.clearColor), 0.0f);
  // The request is used up only here, once a target is known; the early returns above leave it for
  // a later pass.
  clearPending = false;
  encoder = commandBuffer->RenderCommandEncoderWithDescriptor(pass);
  return encoder != nullptr;
}

void TMetalState::EnsureRing() {
  if (!ring_) {
    // aligned_alloc wants a size that is a multiple of the alignment: 62914560 is 15360 times
    // 4096.
    ring_.reset(static_cast<unsigned char*>(std::aligned_alloc(kRingPageBytes, kUploadRingBytes)));
    if (!ring_) {
      LogMessage(kLogError, L"Metal: the upload ring of %d bytes could not be allocated", kUploadRingBytes);
      return;
    }
  }
  if (writeOffset_ > kUploadRingBytes) writeOffset_ = 0;
  // The buffer is laid over the ring's own memory, so the memcpy in CopyToRing is all it takes to
  // put data where the GPU reads it.
  if (!ringBuffer && device) ringBuffer = device->NewBufferWithBytesNoCopy(ring_.get(), kUploadRingBytes);
}

void TMetalState::Wait(TFrameInFlight& frame) { frame.commandBuffer->WaitUntilCompleted(); }

int32_t TMetalState::CopyToRing(const void* bytes, int32_t size) {
  if (size < 0 || size > kUploadRingBytes) {
    LogMessage(kLogError, L"Metal: a copy of %d bytes does not fit the upload ring of %d bytes; draw skipped", size,
               kUploadRingBytes);
    return -1;
  }
  EnsureRing();
  if (!ring_ || !ringBuffer) return -1;
  int64_t offset = writeOffset_;
  // Data is never split over the ring's end. With the offset at 62914304, a copy of 300 bytes
  // would pass the end, so the last 256 bytes are skipped and it starts at 0; head_ then grows by
  // 256 + 512 = 768.
  int64_t skipped = 0;
  if (offset + size > kUploadRingBytes) {
    skipped = kUploadRingBytes - offset;
    offset = 0;
  }
  int32_t advance = RoundToAlignment(size);
  int64_t end = head_ + skipped + advance;
  // Positions only grow, so data reaching more than one ring length past a frame's start would
  // land on that frame's bytes. The oldest frame is at the front; once it is near enough, the
  // later ones are too.
  while (!inFlight_.empty() && end - inFlight_.front().start > kUploadRingBytes) {
    Wait(inFlight_.front());
    inFlight_.pop_front();
  }
  // The frame being encoded is not committed yet, so waiting cannot free its bytes and the copy is
  // refused. The offset and head_ stay unchanged, which lets a smaller copy still succeed.
  if (end - frameStart_ > kUploadRingBytes) {
    LogMessage(kLogError, L"Metal: this frame's draws need more than the upload ring of %d bytes; draw skipped",
               kUploadRingBytes);
    return -1;
  }
  if (size > 0) std::memcpy(ring_.get() + offset, bytes, static_cast<size_t>(size));
  writeOffset_ = static_cast<int32_t>(offset) + advance;
  head_ += skipped + advance;
  return static_cast<int32_t>(offset);
}

void TMetalState::StartFrameInRing() {
  // The frame before last has had a whole frame's time; waiting on it keeps one frame in flight
  // while this one is encoded.
  while (inFlight_.size() >= 2) {
    Wait(inFlight_.front());
    inFlight_.pop_front();
  }
  // Taken before the frame's first copy: CommitFrame stores it with the command buffer, and
  // CopyToRing measures the frame's own use from it.
  frameStart_ = head_;
}

// Needs a frame's command buffer with its pass already ended. The queue entry holds its own
// reference, so the buffer can still be waited on after EndFrame resets the member.
void TMetalState::CommitFrame() {
  commandBuffer->Commit();
  inFlight_.push_back({commandBuffer, frameStart_});
}

std::shared_ptr<mtl::RenderPipelineState> TMetalState::PipelineFor(const std::shared_ptr<mtl::Function>& vertex,
                                                                   const std::shared_ptr<mtl::Function>& fragment) {
  // The target's sample count and depth format are part of the key, because a Metal pipeline state
  // must match the pass it is used in. The same shader drawn to the screen and to a multisampled
  // target therefore gets two entries.
  int sampleCount = framebuffer && framebuffer->IsMultisampled() ? 4 : 1;
  mtl::PixelFormat depthFormat =
      framebuffer && framebuffer->HasDepth() ? mtl::PixelFormat::Depth32Float : mtl::PixelFormat::Invalid;
  for (const TPipelineEntry& entry : pipelines_)
    if (entry.vertexFunction == vertex && entry.fragmentFunction == fragment &&
        std::equal(std::begin(blend), std::end(blend), std::begin(entry.blend)) && entry.sampleCount == sampleCount &&
        entry.depthFormat == depthFormat)
      return entry.state;
  mtl::RenderPipelineDescriptor descriptor;
  descriptor.vertexFunction = vertex;
  descriptor.fragmentFunction = fragment;
  descriptor.colorPixelFormat = mtl::PixelFormat::BGRA8Unorm;
  descriptor.blendingEnabled = true;
  descriptor.sourceRGB = blend[0];
  descriptor.destinationRGB = blend[1];
  descriptor.sourceAlpha = blend[2];
  descriptor.destinationAlpha = blend[3];
  descriptor.sampleCount = sampleCount;
  descriptor.depthPixelFormat = depthFormat;
  // The entry shares ownership of both functions, so a cached pointer cannot come to stand for
  // another function made later at the same address.
  TPipelineEntry entry{vertex, fragment, {blend[0], blend[1], blend[2], blend[3]}, sampleCount, depthFormat,
                       device->NewRenderPipelineState(descriptor)};
  ++pipelineCreations;
  // A refusal is kept too, so that it is reported once rather than every frame.
  if (!entry.state) LogMessage(kLogError, L"Metal: the device refused a pipeline state; its draws are skipped");
  pipelines_.push_back(entry);
  return entry.state;
}

std::shared_ptr<mtl::DepthStencilState> TMetalState::DepthTestState() {
  // Made on first use and kept; the device must exist by then, which PrepareDraw checks before it
  // asks.
  if (!depthState_) depthState_ = device->NewDepthStencilState({true, true});
  return depthState_;
}

void TMetalState::Forget(TBufferMetal* buffer) {
  if (vertexBuffer == buffer) vertexBuffer = nullptr;
  if (indexBuffer == buffer) indexBuffer = nullptr;
  // BeginFrame walks this set and writes through its pointers, so a deleted buffer must not stay
  // in it.
  buffers.erase(buffer);
}

void TMetalState::Forget(const TTextureMetal* texture) {
  for (TMetalTextureUnit& unit : units)
    if (unit.texture == texture) unit.texture = nullptr;
}

void TMetalState::Forget(const TFramebufferMetal* target) {
  // The whole unit is reset, its texture and depth choice included, whereas forgetting a texture
  // leaves the unit's framebuffer bound.
  for (TMetalTextureUnit& unit : units)
    if (unit.framebuffer == target) unit = TMetalTextureUnit();
  if (readBackFramebuffer == target) readBackFramebuffer = nullptr;
  if (framebuffer == target) {
    // Its textures go with it, so a pass still open on them ends here.
    EndPass();
    framebuffer = nullptr;
  }
}

void TMetalState::Forget(const TShaderMetal* program) {
  if (shader == program) shader = nullptr;
  shaders.erase(std::remove(shaders.begin(), shaders.end(), program), shaders.end());
  ForgetPipelines(*program);
}

// Matches by the functions the shader holds at the time of the call, so it has to run while the
// shader still has the ones its pipelines were made with.
void TMetalState::ForgetPipelines(const TShaderMetal& program) {
  pipelines_.erase(std::remove_if(pipelines_.begin(), pipelines_.end(),
                                  [&](const TPipelineEntry& entry) {
                                    return entry.vertexFunction == program.VertexFunction() &&
                                           entry.fragmentFunction == program.FragmentFunction();
                                  }),
                   pipelines_.end());
}
