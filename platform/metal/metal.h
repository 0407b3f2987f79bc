// A small stand-in for the Metal objects the Metal back end uses. Objects are reference counted
// through shared pointers; every call is recorded as a line of text and no shader ever runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mtl {

enum class PixelFormat { Invalid, RGBA8Unorm, BGRA8Unorm, R32Float, Depth32Float };
enum class TextureType { Type2D, Type2DMultisample };
enum class StorageMode { Shared, Private };
enum TextureUsage : uint32_t { kUsageShaderRead = 1, kUsageRenderTarget = 4 };
enum class SamplerFilter { Nearest, Linear };
enum class AddressMode { ClampToEdge, Repeat, ClampToZero };
enum class LoadAction { DontCare, Load, Clear };
enum class StoreAction { DontCare, Store, MultisampleResolve };
enum class BlendFactor {
  Zero, One, SourceColor, OneMinusSourceColor, SourceAlpha, OneMinusSourceAlpha, DestinationColor,
  OneMinusDestinationColor, DestinationAlpha, OneMinusDestinationAlpha, SourceAlphaSaturated,
};
enum class PrimitiveType { Line, Triangle };
enum class CullMode { None, Back };

const char* Spelling(PixelFormat format);
const char* Spelling(BlendFactor factor);

/// Every object has a name of its kind and creation order ("texture3") that its calls record.
class Object {
public:
  explicit Object(const std::string& kind);
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  const std::string& Name() const { return name_; }

protected:
  void Call(const std::string& what) const;

private:
  std::string name_;
};

struct TextureDescriptor {
  PixelFormat pixelFormat = PixelFormat::RGBA8Unorm;
  TextureType textureType = TextureType::Type2D;
  int width = 1, height = 1, sampleCount = 1;
  uint32_t usage = kUsageShaderRead;
  StorageMode storageMode = StorageMode::Shared;
  bool mipmapped = false;
};

/// Keeps its texels (4 bytes each) unless its storage is private to the GPU.
class Texture : public Object {
public:
  explicit Texture(const TextureDescriptor& descriptor);
  int Width() const { return descriptor_.width; }
  int Height() const { return descriptor_.height; }
  /// bytesPerRow bytes per row of the region; a region outside the texture is refused.
  void ReplaceRegion(int x, int y, int width, int height, int level, const void* bytes, int bytesPerRow);
  void GetBytes(void* bytes, int bytesPerRow, int x, int y, int width, int height, int level) const;

private:
  bool Inside(int x, int y, int width, int height) const;

  TextureDescriptor descriptor_;
  std::vector<uint8_t> texels_;
};

struct SamplerDescriptor {
  SamplerFilter minFilter = SamplerFilter::Nearest, magFilter = SamplerFilter::Nearest;
  AddressMode sAddressMode = AddressMode::ClampToEdge, tAddressMode = AddressMode::ClampToEdge,
              rAddressMode = AddressMode::ClampToEdge;
};

class SamplerState : public Object {
public:
  explicit SamplerState(const SamplerDescriptor& descriptor) : Object("sampler"), descriptor(descriptor) {}
  const SamplerDescriptor descriptor;
};

/// Wraps memory it does not own; no shader reads it here.
class Buffer : public Object {
public:
  Buffer() : Object("buffer") {}
};

class Function : public Object {
public:
  Function() : Object("function") {}
};

/// Keeps the source it was made from and knows the functions the source defines.
class Library : public Object {
public:
  explicit Library(std::string source) : Object("library"), source(std::move(source)) {}
  /// Null when the source defines no function of that name.
  std::shared_ptr<Function> NewFunctionWithName(const std::string& name) const;
  const std::string source;
};

struct RenderPipelineDescriptor {
  std::shared_ptr<Function> vertexFunction, fragmentFunction;
  PixelFormat colorPixelFormat = PixelFormat::Invalid;
  bool blendingEnabled = false;
  BlendFactor sourceRGB = BlendFactor::One, destinationRGB = BlendFactor::Zero, sourceAlpha = BlendFactor::One,
              destinationAlpha = BlendFactor::Zero;
  int sampleCount = 1;
  PixelFormat depthPixelFormat = PixelFormat::Invalid;
};

class RenderPipelineState : public Object {
public:
  RenderPipelineState() : Object("pipeline") {}
};

struct DepthStencilDescriptor {
  bool compareLess = false;
  bool depthWriteEnabled = false;
};

class DepthStencilState : public Object {
public:
  DepthStencilState() : Object("depthStencil") {}
};

struct RenderPassAttachment {
  std::shared_ptr<Texture> texture, resolveTexture;
  LoadAction loadAction = LoadAction::DontCare;
  StoreAction storeAction = StoreAction::DontCare;
};

struct RenderPassDescriptor {
  RenderPassAttachment color, depth;
  float clearColor[4] = {0, 0, 0, 1};
  double clearDepth = 1.0;
};

struct ScissorRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class RenderCommandEncoder : public Object {
public:
  RenderCommandEncoder() : Object("encoder") {}
  void SetScissorRect(const ScissorRect& rect) const;
  void SetCullMode(CullMode mode) const;
  void SetDepthStencilState(const DepthStencilState& state) const;
  void SetRenderPipelineState(const RenderPipelineState& state) const;
  void SetVertexBuffer(const Buffer& buffer, size_t offset, int index) const;
  void SetFragmentBuffer(const Buffer& buffer, size_t offset, int index) const;
  void SetFragmentTexture(const Texture& texture, int index) const;
  void SetFragmentSamplerState(const SamplerState& sampler, int index) const;
  void DrawPrimitives(PrimitiveType type, int vertexStart, int vertexCount) const;
  /// The indices are 32-bit.
  void DrawIndexedPrimitives(PrimitiveType type, int indexCount, const Buffer& indexBuffer, size_t offset) const;
  void EndEncoding() const;
};

/// In flight from its commit until it is waited on: the stand-in's GPU finishes nothing alone.
class CommandBuffer : public Object {
public:
  CommandBuffer() : Object("commandBuffer") {}
  ~CommandBuffer() override;
  std::shared_ptr<RenderCommandEncoder> RenderCommandEncoderWithDescriptor(const RenderPassDescriptor& pass) const;
  void PresentDrawable(const Object& drawable) const;
  void Commit();
  void WaitUntilCompleted();

private:
  bool inFlight_ = false;
};

/// Command buffers committed and not yet waited on.
int FramesInFlight();

class CommandQueue : public Object {
public:
  CommandQueue() : Object("queue") {}
  std::shared_ptr<CommandBuffer> NewCommandBuffer() const;
  void InsertDebugCaptureBoundary() const;
};

class Device : public Object {
public:
  Device() : Object("device") {}
  std::string DeviceName() const { return "Recording Metal stand-in"; }
  std::shared_ptr<CommandQueue> NewCommandQueue() const;
  std::shared_ptr<Buffer> NewBufferWithBytesNoCopy(void* bytes, size_t length) const;
  std::shared_ptr<Texture> NewTexture(const TextureDescriptor& descriptor) const;
  std::shared_ptr<SamplerState> NewSamplerState(const SamplerDescriptor& descriptor) const;
  /// Null when the descriptor has no vertex function or the settings refuse pipelines.
  std::shared_ptr<RenderPipelineState> NewRenderPipelineState(const RenderPipelineDescriptor& descriptor) const;
  std::shared_ptr<DepthStencilState> NewDepthStencilState(const DepthStencilDescriptor& descriptor) const;
  /// Null, with the error's description in error, when the settings make compiles fail.
  std::shared_ptr<Library> NewLibraryWithSource(const std::string& source, std::string& error) const;
};

/// Null when the settings say there is no Metal device.
std::shared_ptr<Device> CreateSystemDefaultDevice();

}  // namespace mtl
