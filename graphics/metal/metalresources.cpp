// Buffers, textures and render targets of the Metal back end.
#include "graphics/metal/metalresources.h"

#include "base/log.h"

#include <cstring>

namespace {

// Keeps the CPU-side objects through which the renderer hands data to Metal, all sharing one
// TMetalState. A buffer only stores bytes and marks its ring copy outdated, while textures and
// render targets create device storage and write or resolve into it. Binding sends no GPU command
// by itself: it records a pointer to the object in the shared state. Because those pointers are
// raw, each destructor calls Forget on the state. Storage can be created only once the state has a
// device, and a refused request is logged and leaves the object as it was.
constexpr int kMetalMaxTextureSide = 16384;

std::shared_ptr<mtl::SamplerState> MakeSampler(const mtl::Device& device, mtl::SamplerFilter filter,
                                               mtl::AddressMode address) {
  mtl::SamplerDescriptor descriptor;
  descriptor.minFilter = descriptor.magFilter = filter;
  descriptor.sAddressMode = descriptor.tAddressMode = descriptor.rAddressMode = address;
  return device.NewSamplerState(descriptor);
}

// Accepts sides from 1 to 16384, so 16384x1 passes while 0x64 and 16385x64 are logged and refused.
bool SizeFits(int width, int height) {
  if (width > 0 && height > 0 && width <= kMetalMaxTextureSide && height <= kMetalMaxTextureSide) return true;
  LogMessage(kLogError, L"Metal: no texture can be %dx%d; nothing created", width, height);
  return false;
}

bool HasDevice(const TMetalState& state) {
  if (state.device) return true;
  LogMessage(kLogError, L"Metal: a resource was created before the back end's Init; nothing created");
  return false;
}

}  // namespace

// The state's set holds a raw pointer to this buffer, so the destructor has to take it out again.
// The body reads the member state_, since the parameter has already been moved from.
TBufferMetal::TBufferMetal(std::shared_ptr<TMetalState> state, bool isIndex)
    : TBuffer(isIndex), state_(std::move(state)) {
  state_->buffers.insert(this);
}

TBufferMetal::~TBufferMetal() { state_->Forget(this); }

// Binds first, so the buffer becomes the current one of its kind even when the upload is then
// refused. A refused upload keeps the earlier bytes, and a size of 0 empties the buffer.
void TBufferMetal::Upload(int sizeBytes, const void* data) {
  Bind();
  if (sizeBytes < 0 || (sizeBytes > 0 && !data)) {
    LogMessage(kLogError, L"Metal: a buffer upload of %d bytes without data ignored", sizeBytes);
    return;
  }
  bytes_.resize(static_cast<size_t>(sizeBytes));
  if (sizeBytes > 0) std::memcpy(bytes_.data(), data, static_cast<size_t>(sizeBytes));
  // A ring copy made earlier this frame holds the old bytes; -1 marks the new ones as not yet
  // copied.
  ringOffset = -1;
}

void TBufferMetal::Bind() { (IsIndex() ? state_->indexBuffer : state_->vertexBuffer) = this; }

TTextureMetal::TTextureMetal(std::shared_ptr<TMetalState> state) : state_(std::move(state)) {}

// Both objects hold the storage through shared pointers, so it outlives whichever goes first. With
// 4 bytes a texel, UploadRect passes pixels on without widening them.
TTextureMetal::TTextureMetal(std::shared_ptr<TMetalState> state, std::shared_ptr<mtl::Texture> texture,
                             std::shared_ptr<mtl::SamplerState> sampler, int width, int height)
    : state_(std::move(state)), texture_(std::move(texture)), sampler_(std::move(sampler)), bytesPerTexel_(4) {
  width_ = width;
  height_ = height;
}

TTextureMetal::~TTextureMetal() { state_->Forget(this); }

// The checks come before any assignment, so a refused call keeps the previous storage, size and
// sampler. A successful one also replaces the sampler, which discards a wrap mode set earlier:
// SetWrapMode has to follow creation.
void TTextureMetal::Make(mtl::PixelFormat format, mtl::SamplerFilter filter, int bytesPerTexel, int width,
                         int height) {
  if (!HasDevice(*state_) || !SizeFits(width, height)) return;
  width_ = width;
  height_ = height;
  bytesPerTexel_ = bytesPerTexel;
  mtl::TextureDescriptor descriptor;
  descriptor.pixelFormat = format;
  descriptor.width = width;
  descriptor.height = height;
  descriptor.usage = mtl::kUsageShaderRead | mtl::kUsageRenderTarget;
  texture_ = state_->device->NewTexture(descriptor);
  filter_ = filter;
  sampler_ = MakeSampler(*state_->device, filter_, mtl::AddressMode::ClampToZero);
}

void TTextureMetal::Create(bool nearestMin, bool, int, int, int bytesPerTexel, int width, int height) {
  // Uploads read width x height pixels of this size, which must be one the texels can take.
  if (bytesPerTexel != 3 && bytesPerTexel != 4) {
    LogMessage(kLogError, L"Metal: a texture of %d bytes a pixel is not made", bytesPerTexel);
    return;
  }
  // Always 4 bytes a texel: 3-byte pictures are widened as they are uploaded.
  Make(mtl::PixelFormat::RGBA8Unorm, nearestMin ? mtl::SamplerFilter::Nearest : mtl::SamplerFilter::Linear,
       bytesPerTexel, width, height);
}

void TTextureMetal::CreateFloat(int width, int height) {
  // One 32-bit float fills the 4 bytes, so uploads take the direct path with rows of width * 4
  // bytes.
  Make(mtl::PixelFormat::R32Float, mtl::SamplerFilter::Linear, 4, width, height);
}

void TTextureMetal::Bind(int unit) {
  if (unit < 0 || unit >= kMetalTextureUnits) return;
  // A unit holds either a texture or a render target; this entry replaces whichever was there.
  state_->units[unit] = {this, nullptr, false};
}

void TTextureMetal::Upload(const void* pixels) { UploadRect(0, 0, width_, height_, pixels); }

void TTextureMetal::SetWrapMode(int mode, float r, float g, float b, float a) {
  border_[0] = r;
  border_[1] = g;
  border_[2] = b;
  border_[3] = a;
  if (!state_->device) return;
  mtl::AddressMode address = mode == kWrapClamp         ? mtl::AddressMode::ClampToZero
                             : mode == kWrapClampToEdge ? mtl::AddressMode::ClampToEdge
                                                        : mtl::AddressMode::Repeat;
  // The address mode is part of the sampler, so a change needs a new one; filter_ carries over the
  // filter chosen at creation.
  sampler_ = MakeSampler(*state_->device, filter_, address);
}

// Rows of the source must be tightly packed, width pixels each, because the row stride is derived
// from width alone.
void TTextureMetal::UploadRect(int x, int y, int width, int height, const void* pixels) {
  if (!texture_ || !pixels) return;
  // Subtracting keeps the test free of the overflow that x + width could cause. In a texture 256
  // wide, a rectangle of width 64 fits at x = 192 and is refused at x = 193.
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x > width_ - width || y > height_ - height) {
    LogMessage(kLogError, L"Metal: an upload of %dx%d at (%d, %d) lies outside its %dx%d texture; skipped", width,
               height, x, y, width_, height_);
    return;
  }
  if (bytesPerTexel_ != 3) {
    texture_->ReplaceRegion(x, y, width, height, 0, pixels, width * 4);
    return;
  }
  // The texture's texels are 4 bytes; reading 3-byte pixels as 4 would run past them.
  const auto* source = static_cast<const unsigned char*>(pixels);
  size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Two pixels take 6 source bytes and 8 here: pixel 1 is read from offset 3 and written to offset
  // 4, with its alpha at offset 7.
  std::vector<unsigned char> rgba(count * 4);
  for (size_t i = 0; i < count; ++i) {
    std::memcpy(&rgba[i * 4], source + i * 3, 3);
    rgba[i * 4 + 3] = 255;
  }
  texture_->ReplaceRegion(x, y, width, height, 0, rgba.data(), width * 4);
}

TFramebufferMetal::TFramebufferMetal(std::shared_ptr<TMetalState> state) : state_(std::move(state)) {
  // IsValid tests the width against -1, so a target counts as invalid until MakeTextures accepts a
  // size.
  width_ = height_ = -1;
}

TFramebufferMetal::~TFramebufferMetal() { state_->Forget(this); }

// Colour and depth are built from one descriptor, which keeps their size, usage and sample count
// equal, as attachments of one pass need.
bool TFramebufferMetal::MakeTextures(bool nearest, bool withDepth, int width, int height, bool multisampled) {
  if (!HasDevice(*state_) || !SizeFits(width, height)) return false;
  width_ = width;
  height_ = height;
  hasDepth_ = withDepth;
  const mtl::Device& device = *state_->device;
  mtl::TextureDescriptor descriptor;
  descriptor.pixelFormat = mtl::PixelFormat::BGRA8Unorm;
  descriptor.width = width;
  descriptor.height = height;
  descriptor.usage = mtl::kUsageShaderRead | mtl::kUsageRenderTarget;
  if (multisampled) {
    descriptor.storageMode = mtl::StorageMode::Private;
    descriptor.sampleCount = 4;
    descriptor.textureType = mtl::TextureType::Type2DMultisample;
  }
  color_ = device.NewTexture(descriptor);
  colorSampler_ = MakeSampler(device, nearest ? mtl::SamplerFilter::Nearest : mtl::SamplerFilter::Linear,
                              mtl::AddressMode::ClampToZero);
  // Dropped first, so that a target made again without depth does not keep the depth texture of
  // its earlier size.
  depth_.reset();
  depthSampler_.reset();
  if (withDepth) {
    // Only format and storage mode change here; with multisampling the depth texture inherits the
    // 4 samples and the multisample type set above.
    descriptor.pixelFormat = mtl::PixelFormat::Depth32Float;
    descriptor.storageMode = mtl::StorageMode::Private;
    depth_ = device.NewTexture(descriptor);
    depthSampler_ = MakeSampler(device, mtl::SamplerFilter::Nearest, mtl::AddressMode::ClampToZero);
  }
  return true;
}

void TFramebufferMetal::Create(bool nearest, bool withDepth, int width, int height) {
  if (MakeTextures(nearest, withDepth, width, height, true)) multisampled_ = true;
}

void TFramebufferMetal::CreateWithOptions(bool nearest, bool withDepth, int, int width, int height) {
  // The first target created this way while none is registered becomes the read-back target, even
  // if its size is then refused.
  if (!state_->readBackFramebuffer) state_->readBackFramebuffer = this;
  MakeTextures(nearest, withDepth, width, height, false);
}

// Hands a clear over in both directions: the old target keeps the one still pending, and this
// target's own saved clear becomes pending again. Binding the current target again therefore loses
// nothing, as the flag goes into clearPending_ and straight back out. With no target bound before,
// a pending clear stays in the state and falls to this one.
void TFramebufferMetal::Bind() {
  TMetalState& s = *state_;
  // A clear no pass has carried out yet stays with the target it was meant for.
  if (s.clearPending && s.framebuffer) {
    s.framebuffer->clearPending_ = true;
    s.clearPending = false;
  }
  s.framebuffer = this;
  s.EndPass();
  if (clearPending_) {
    clearPending_ = false;
    s.clearPending = true;
  }
}

void TFramebufferMetal::BindColorTexture(int unit) {
  if (unit < 0 || unit >= kMetalTextureUnits) return;
  state_->units[unit] = {nullptr, this, false};
}

void TFramebufferMetal::BindDepthTexture(int unit) {
  if (unit < 0 || unit >= kMetalTextureUnits) return;
  state_->units[unit] = {nullptr, this, true};
}

// Makes this target current and ends the running pass before checking anything, so both have
// happened even when the resolve is skipped.
void TFramebufferMetal::ResolveTo(TFramebuffer* target) {
  TMetalState& s = *state_;
  s.framebuffer = this;
  s.EndPass();
  // Gives null for a null target as well as for one of another class; the next test catches both.
  auto* into = dynamic_cast<TFramebufferMetal*>(target);
  if (!s.commandBuffer || !color_ || !into || !into->color_) {
    LogMessage(kLogError, L"Metal: a resolve needs a frame and two created targets; skipped");
    return;
  }
  mtl::RenderPassDescriptor pass;
  // Load keeps the samples already drawn. The resolve is a store action, which Metal carries out
  // when the pass ends, so the encoder opened below needs no draw but must be ended before the
  // target is sampled.
  pass.color = {color_, into->color_, mtl::LoadAction::Load, mtl::StoreAction::MultisampleResolve};
  if (depth_ && into->depth_)
    pass.depth = {depth_, into->depth_, mtl::LoadAction::Load, mtl::StoreAction::MultisampleResolve};
  s.encoder = s.commandBuffer->RenderCommandEncoderWithDescriptor(pass);
}

// The target keeps its own references, so it stays usable and later drawing into it shows in the
// returned texture. The object is allocated with new and nothing here retains it, so the caller
// has to delete it.
TTexture* TFramebufferMetal::DetachTexture() {
  return new TTextureMetal(state_, color_, colorSampler_, width_, height_);
}
