// What the Metal back end and its resources share: the device objects, the frame's command
// buffer and open pass, the upload ring, the current bindings and the live shaders and buffers.
#pragma once

#include "platform/metal/metal.h"
#include "platform/metal/quartzcore.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

class MetalView;
class TBufferMetal;
class TFramebufferMetal;
class TShaderMetal;
class TTextureMetal;

inline constexpr int kMetalTextureUnits = 8;
/// One buffer for every byte a frame's draws read from the CPU.
inline constexpr int32_t kUploadRingBytes = 62914560;
/// Every copy starts at a multiple of this.
inline constexpr int32_t kUploadRingAlignment = 256;

struct TMetalTextureUnit {
  TTextureMetal* texture = nullptr;
  TFramebufferMetal* framebuffer = nullptr;
  bool useDepth = false;  ///< the framebuffer's depth texture rather than its colour texture
};

/// The pipeline states already made, by everything that decides one.
struct TPipelineEntry {
  std::shared_ptr<mtl::Function> vertexFunction;
  std::shared_ptr<mtl::Function> fragmentFunction;
  mtl::BlendFactor blend[4];
  int sampleCount;
  mtl::PixelFormat depthFormat;
  std::shared_ptr<mtl::RenderPipelineState> state;  ///< null when the device refused it
};

class TMetalState {
public:
  TMetalState() = default;
  TMetalState(const TMetalState&) = delete;
  TMetalState& operator=(const TMetalState&) = delete;

  /// Ends the open pass, if any.
  void EndPass();
  /// Opens a pass on the current target when none is open; false when there is no target to
  /// draw into (no frame begun, or no drawable for the screen).
  bool OpenPass();
  /// The ring's memory (allocated once) and its one buffer over it.
  void EnsureRing();
  /// Copies size bytes into the ring; the offset, or -1 (logged) when they cannot fit without
  /// overwriting data still to be read. Waits on frames in flight whose data it would reach.
  int32_t CopyToRing(const void* bytes, int32_t size);
  /// The frame's command buffer is new: frames before last are waited on.
  void StartFrameInRing();
  /// The frame's command buffer is committed and in flight.
  void CommitFrame();
  /// The pipeline state for the current shader, blend factors and target; null (logged once)
  /// when the device refuses it.
  std::shared_ptr<mtl::RenderPipelineState> PipelineFor(const std::shared_ptr<mtl::Function>& vertex,
                                                        const std::shared_ptr<mtl::Function>& fragment);
  std::shared_ptr<mtl::DepthStencilState> DepthTestState();
  /// Every byte the ring has passed over so far, skipped ends included.
  int64_t RingPosition() const { return head_; }
  /// A deleted object leaves no binding that names it.
  void Forget(TBufferMetal* buffer);
  void Forget(const TTextureMetal* texture);
  void Forget(const TFramebufferMetal* framebuffer);
  void Forget(const TShaderMetal* shader);
  /// Drops the cached pipeline states made with the shader's functions.
  void ForgetPipelines(const TShaderMetal& shader);

  std::shared_ptr<mtl::Device> device;
  std::shared_ptr<MetalView> view;
  std::shared_ptr<mtl::CommandQueue> queue;
  std::shared_ptr<mtl::CommandBuffer> commandBuffer;
  std::shared_ptr<mtl::CAMetalDrawable> drawable;
  std::shared_ptr<mtl::RenderCommandEncoder> encoder;
  std::shared_ptr<mtl::Buffer> ringBuffer;

  bool clearPending = false;
  TBufferMetal* vertexBuffer = nullptr;
  TBufferMetal* indexBuffer = nullptr;
  TShaderMetal* shader = nullptr;
  TFramebufferMetal* framebuffer = nullptr;  ///< null while the screen is the target
  TMetalTextureUnit units[kMetalTextureUnits];
  TFramebufferMetal* readBackFramebuffer = nullptr;
  bool culling = false;
  bool depthTest = false;
  mtl::BlendFactor blend[4] = {mtl::BlendFactor::One, mtl::BlendFactor::One, mtl::BlendFactor::One,
                               mtl::BlendFactor::One};  ///< colour source, destination, alpha source, destination
  std::vector<TShaderMetal*> shaders;
  std::unordered_set<TBufferMetal*> buffers;
  int16_t osMajor = 0, osMinor = 0, osPatch = 0;  ///< major 0: not read yet
  int32_t pipelineCreations = 0;  ///< pipeline states made so far

private:
  struct TFrameInFlight {
    std::shared_ptr<mtl::CommandBuffer> commandBuffer;
    int64_t start;  ///< ring position where its data begins
  };
  struct TRingMemory {
    void operator()(unsigned char* memory) const;
  };

  void Wait(TFrameInFlight& frame);

  std::unique_ptr<unsigned char, TRingMemory> ring_;
  int32_t writeOffset_ = 0;
  // Positions count every byte the ring has passed over (skipped ends included), so the data of
  // a frame lies between its start and the next frame's.
  int64_t head_ = 0;
  int64_t frameStart_ = 0;
  std::deque<TFrameInFlight> inFlight_;
  std::vector<TPipelineEntry> pipelines_;
  std::shared_ptr<mtl::DepthStencilState> depthState_;
};
