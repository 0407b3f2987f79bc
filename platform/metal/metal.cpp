// The recording Metal objects.
#include "platform/metal/metal.h"

#include "platform/metal/recording.h"

#include <cstring>

namespace mtl {

namespace {

// Turns calls on the Metal objects into lines of text. A device makes queues, textures, libraries
// and states, a queue makes command buffers, and a command buffer makes the encoder for a pass;
// the maker's line ends with the new object's name, so later lines can be matched to it.
// Descriptors are spelled out in the line that creates the object. Commit, WaitUntilCompleted and
// the destructor of CommandBuffer share this count, which ResetStandIn leaves alone, so it falls
// only as buffers are waited on or destroyed.
int gFramesInFlight = 0;

// The result must exist before this runs, because its constructor gives it the name:
// "commandBuffer" and a first command buffer give "commandBuffer -> commandBuffer1".
std::string Join(const std::string& what, const Object& result) { return what + " -> " + result.Name(); }

const char* Spelling(TextureType type) { return type == TextureType::Type2D ? "2D" : "2DMultisample"; }
const char* Spelling(SamplerFilter filter) { return filter == SamplerFilter::Nearest ? "nearest" : "linear"; }
const char* Spelling(LoadAction action) {
  return action == LoadAction::Load ? "load" : action == LoadAction::Clear ? "clear" : "dontCare";
}
const char* Spelling(StoreAction action) {
  return action == StoreAction::Store ? "store" : action == StoreAction::MultisampleResolve ? "resolve" : "dontCare";
}
const char* Spelling(AddressMode mode) {
  return mode == AddressMode::ClampToEdge ? "clampToEdge" : mode == AddressMode::Repeat ? "repeat" : "clampToZero";
}

// Joins the set bits with a bar: 1 gives "read", 4 gives "target" and 5 gives "read|target".
// Without either bit the text is empty.
std::string Usage(uint32_t usage) {
  std::string text = usage & kUsageShaderRead ? "read" : "";
  if (usage & kUsageRenderTarget) text += text.empty() ? "target" : "|target";
  return text;
}

// Starts with a space so that the caller can append it directly, and is empty for an attachment
// without a texture. A multisampled color target might read " color=texture1 clear/resolve into
// texture2".
std::string Attachment(const char* kind, const RenderPassAttachment& attachment) {
  if (!attachment.texture) return "";
  std::string text = std::string(" ") + kind + "=" + attachment.texture->Name() + " " +
                     Spelling(attachment.loadAction) + "/" + Spelling(attachment.storeAction);
  if (attachment.resolveTexture) text += " into " + attachment.resolveTexture->Name();
  return text;
}

// Shortens a float for the recording, to at most six decimals: 0.5 becomes "0.500000", then "0.5".
std::string Number(float value) {
  std::string text = std::to_string(value);
  // The decimal point stops the trimming, so 100 goes from "100.000000" to "100." and keeps its
  // own zeros; the next step drops the point.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

const char* Spelling(PixelFormat format) {
  switch (format) {
    case PixelFormat::RGBA8Unorm: return "RGBA8Unorm";
    case PixelFormat::BGRA8Unorm: return "BGRA8Unorm";
    case PixelFormat::R32Float: return "R32Float";
    case PixelFormat::Depth32Float: return "Depth32Float";
    default: return "Invalid";
  }
}

// The enum value is the index into the table, so the names must stay in the order of BlendFactor:
// SourceAlpha is 4 and finds the fifth name. A factor added to the enum needs its name at the same
// place here.
const char* Spelling(BlendFactor factor) {
  static const char* const kNames[] = {"Zero", "One", "SourceColor", "OneMinusSourceColor", "SourceAlpha",
                                       "OneMinusSourceAlpha", "DestinationColor", "OneMinusDestinationColor",
                                       "DestinationAlpha", "OneMinusDestinationAlpha", "SourceAlphaSaturated"};
  return kNames[static_cast<int>(factor)];
}

// The name is drawn once, at construction, so creating an object uses up a number even if nothing
// is ever called on it.
Object::Object(const std::string& kind) : name_(NewObjectName(kind)) {}

void Object::Call(const std::string& what) const { Record(name_ + "." + what); }

Texture::Texture(const TextureDescriptor& descriptor) : Object("texture"), descriptor_(descriptor) {
  // Only shared, single-sample textures get storage; for the others texels_ stays empty, which is
  // how ReplaceRegion and GetBytes know to refuse. The texels start as zeros, and a 320x240
  // texture takes 307200 bytes. Widening before multiplying keeps the product out of int range
  // limits.
  if (descriptor.storageMode == StorageMode::Shared && descriptor.sampleCount == 1)
    texels_.resize(static_cast<size_t>(descriptor.width) * static_cast<size_t>(descriptor.height) * 4);
}

// Subtracts the region's size from the texture's instead of adding it to x or y, so a huge x
// cannot overflow the sum. In a texture 4 wide, a region 2 wide fits at x = 2 (2 <= 2) but not at
// x = 3. The sign checks come first, so the subtraction only sees sizes of zero or more.
bool Texture::Inside(int x, int y, int width, int height) const {
  return x >= 0 && y >= 0 && width >= 0 && height >= 0 && x <= descriptor_.width - width &&
         y <= descriptor_.height - height;
}

// The call is recorded before it is checked, so a refused upload leaves two lines: the call and
// the refusal. The level appears in the recording but does not affect where the bytes go.
void Texture::ReplaceRegion(int x, int y, int width, int height, int level, const void* bytes, int bytesPerRow) {
  Call("replaceRegion " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + "x" +
       std::to_string(height) + " level " + std::to_string(level) + " bytesPerRow " + std::to_string(bytesPerRow));
  // A null pointer and a row stride shorter than the region's texels are refused with the same
  // message. The stride check keeps successive source rows from overlapping.
  if (texels_.empty() || !bytes || !Inside(x, y, width, height) || bytesPerRow < width * 4) {
    Record("  refused: the region is outside " + Name() + " or its storage is the GPU's");
    return;
  }
  const auto* source = static_cast<const uint8_t*>(bytes);
  // Copies row by row because the two sides have different strides: the texture's rows are packed,
  // the caller's are bytesPerRow apart and may end in padding, which is skipped. In a texture 4
  // wide, the region at x = 1, y = 2 starts at byte (2 * 4 + 1) * 4 = 36.
  for (int row = 0; row < height; ++row)
    std::memcpy(&texels_[(static_cast<size_t>(y + row) * descriptor_.width + x) * 4],
                source + static_cast<size_t>(row) * bytesPerRow, static_cast<size_t>(width) * 4);
}

// The mirror of ReplaceRegion, with the same checks. On a refusal the caller's buffer is left as
// it was, so its contents say nothing about success.
void Texture::GetBytes(void* bytes, int bytesPerRow, int x, int y, int width, int height, int level) const {
  Call("getBytes " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + "x" +
       std::to_string(height) + " level " + std::to_string(level) + " bytesPerRow " + std::to_string(bytesPerRow));
  if (texels_.empty() || !bytes || !Inside(x, y, width, height) || bytesPerRow < width * 4) {
    Record("  refused: the region is outside " + Name() + " or its storage is the GPU's");
    return;
  }
  auto* target = static_cast<uint8_t*>(bytes);
  // Padding between the caller's rows is not written.
  for (int row = 0; row < height; ++row)
    std::memcpy(target + static_cast<size_t>(row) * bytesPerRow,
                &texels_[(static_cast<size_t>(y + row) * descriptor_.width + x) * 4], static_cast<size_t>(width) * 4);
}

std::shared_ptr<Function> Library::NewFunctionWithName(const std::string& name) const {
  // A plain text search, not a parse: the name must follow a space and be followed directly by a
  // parenthesis, so "vertex Out vmain(" defines vmain, while a line break before the name or a
  // space after it prevents the match.
  bool defined = source.find(" " + name + "(") != std::string::npos;
  auto function = defined ? std::make_shared<Function>() : nullptr;
  Call("newFunctionWithName " + name + " -> " + (function ? function->Name() : "nil"));
  return function;
}

// Like the encoder's other methods, this keeps no state and checks no argument; the order of calls
// survives only in the recording.
void RenderCommandEncoder::SetScissorRect(const ScissorRect& r) const {
  Call("setScissorRect " + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
       std::to_string(r.height));
}

void RenderCommandEncoder::SetCullMode(CullMode mode) const {
  Call(std::string("setCullMode ") + (mode == CullMode::Back ? "back" : "none"));
}

void RenderCommandEncoder::SetDepthStencilState(const DepthStencilState& state) const {
  Call("setDepthStencilState " + state.Name());
}

void RenderCommandEncoder::SetRenderPipelineState(const RenderPipelineState& state) const {
  Call("setRenderPipelineState " + state.Name());
}

void RenderCommandEncoder::SetVertexBuffer(const Buffer& buffer, size_t offset, int index) const {
  Call("setVertexBuffer " + buffer.Name() + " offset " + std::to_string(offset) + " index " + std::to_string(index));
}

void RenderCommandEncoder::SetFragmentBuffer(const Buffer& buffer, size_t offset, int index) const {
  Call("setFragmentBuffer " + buffer.Name() + " offset " + std::to_string(offset) + " index " + std::to_string(index));
}

void RenderCommandEncoder::SetFragmentTexture(const Texture& texture, int index) const {
  Call("setFragmentTexture " + texture.Name() + " index " + std::to_string(index));
}

void RenderCommandEncoder::SetFragmentSamplerState(const SamplerState& sampler, int index) const {
  Call("setFragmentSamplerState " + sampler.Name() + " index " + std::to_string(index));
}

void RenderCommandEncoder::DrawPrimitives(PrimitiveType type, int vertexStart, int vertexCount) const {
  Call(std::string("drawPrimitives ") + (type == PrimitiveType::Line ? "line" : "triangle") + " start " +
       std::to_string(vertexStart) + " count " + std::to_string(vertexCount));
}

void RenderCommandEncoder::DrawIndexedPrimitives(PrimitiveType type, int indexCount, const Buffer& indexBuffer,
                                                 size_t offset) const {
  // The "uint32" is fixed text, as the index type is not a parameter.
  Call(std::string("drawIndexedPrimitives ") + (type == PrimitiveType::Line ? "line" : "triangle") + " count " +
       std::to_string(indexCount) + " uint32 " + indexBuffer.Name() + " offset " + std::to_string(offset));
}

void RenderCommandEncoder::EndEncoding() const { Call("endEncoding"); }

// A buffer dropped after its commit without a wait still gives back its place in the count.
CommandBuffer::~CommandBuffer() {
  if (inFlight_) --gFramesInFlight;
}

std::shared_ptr<RenderCommandEncoder> CommandBuffer::RenderCommandEncoderWithDescriptor(
    const RenderPassDescriptor& pass) const {
  auto encoder = std::make_shared<RenderCommandEncoder>();
  std::string text = "renderCommandEncoder" + Attachment("color", pass.color) + Attachment("depth", pass.depth);
  // The clear color is recorded only when the color attachment is cleared, since other load
  // actions do not use it.
  if (pass.color.loadAction == LoadAction::Clear)
    text += " clearColor " + Number(pass.clearColor[0]) + "," + Number(pass.clearColor[1]) + "," +
            Number(pass.clearColor[2]) + "," + Number(pass.clearColor[3]);
  Call(Join(text, *encoder));
  return encoder;
}

void CommandBuffer::PresentDrawable(const Object& drawable) const { Call("presentDrawable " + drawable.Name()); }

void CommandBuffer::Commit() {
  Call("commit");
  // The flag makes a second commit count once, so one wait or the destructor balances it.
  if (!inFlight_) ++gFramesInFlight;
  inFlight_ = true;
}

void CommandBuffer::WaitUntilCompleted() {
  Call("waitUntilCompleted");
  // Waiting on a buffer that was not committed, or was already waited on, records the call but
  // leaves the count unchanged.
  if (inFlight_) --gFramesInFlight;
  inFlight_ = false;
}

int FramesInFlight() { return gFramesInFlight; }

std::shared_ptr<CommandBuffer> CommandQueue::NewCommandBuffer() const {
  auto buffer = std::make_shared<CommandBuffer>();
  Call(Join("commandBuffer", *buffer));
  return buffer;
}

void CommandQueue::InsertDebugCaptureBoundary() const { Call("insertDebugCaptureBoundary"); }

std::shared_ptr<CommandQueue> Device::NewCommandQueue() const {
  auto queue = std::make_shared<CommandQueue>();
  Call(Join("newCommandQueue", *queue));
  return queue;
}

// The pointer is neither read nor kept; only the length reaches the recording.
std::shared_ptr<Buffer> Device::NewBufferWithBytesNoCopy(void*, size_t length) const {
  auto buffer = std::make_shared<Buffer>();
  Call(Join("newBufferWithBytesNoCopy length " + std::to_string(length), *buffer));
  return buffer;
}

std::shared_ptr<Texture> Device::NewTexture(const TextureDescriptor& d) const {
  auto texture = std::make_shared<Texture>(d);
  Call(Join(std::string("newTexture ") + Spelling(d.pixelFormat) + " " + Spelling(d.textureType) + " " +
                std::to_string(d.width) + "x" + std::to_string(d.height) + " samples " +
                std::to_string(d.sampleCount) + " usage " + Usage(d.usage) +
                (d.storageMode == StorageMode::Private ? " private" : " shared") + (d.mipmapped ? " mipmapped" : ""),
            *texture));
  return texture;
}

std::shared_ptr<SamplerState> Device::NewSamplerState(const SamplerDescriptor& d) const {
  auto sampler = std::make_shared<SamplerState>(d);
  Call(Join(std::string("newSamplerState ") + Spelling(d.minFilter) + "/" + Spelling(d.magFilter) + " " +
                Spelling(d.sAddressMode) + "," + Spelling(d.tAddressMode) + "," + Spelling(d.rAddressMode),
            *sampler));
  return sampler;
}

std::shared_ptr<RenderPipelineState> Device::NewRenderPipelineState(const RenderPipelineDescriptor& d) const {
  // Built before the refusal check, so a failed creation records the same description as a
  // successful one. A missing fragment function is spelled "nil" and does not cause a refusal.
  std::string text = std::string("newRenderPipelineState ") + (d.vertexFunction ? d.vertexFunction->Name() : "nil") +
                     " " + (d.fragmentFunction ? d.fragmentFunction->Name() : "nil") + " " +
                     Spelling(d.colorPixelFormat) + (d.blendingEnabled ? " blend " : " noBlend ") +
                     Spelling(d.sourceRGB) + "," + Spelling(d.destinationRGB) + "," + Spelling(d.sourceAlpha) + "," +
                     Spelling(d.destinationAlpha) + " samples " + std::to_string(d.sampleCount) + " depth " +
                     Spelling(d.depthPixelFormat);
  // No state object is made on this path, so a refusal uses up no pipeline number.
  if (!d.vertexFunction || StandInSettings().refusePipelines) {
    Call(text + " -> nil");
    return nullptr;
  }
  auto state = std::make_shared<RenderPipelineState>();
  Call(Join(text, *state));
  return state;
}

std::shared_ptr<DepthStencilState> Device::NewDepthStencilState(const DepthStencilDescriptor& d) const {
  auto state = std::make_shared<DepthStencilState>();
  Call(Join(std::string("newDepthStencilState") + (d.compareLess ? " less" : " always") +
                (d.depthWriteEnabled ? " write" : ""),
            *state));
  return state;
}

std::shared_ptr<Library> Device::NewLibraryWithSource(const std::string& source, std::string& error) const {
  // A set libraryError fails the compile whatever the source says. On success error is not
  // touched, so callers should test the returned pointer.
  if (!StandInSettings().libraryError.empty()) {
    error = StandInSettings().libraryError;
    Call("newLibraryWithSource " + std::to_string(source.size()) + " bytes -> nil");
    return nullptr;
  }
  auto library = std::make_shared<Library>(source);
  Call(Join("newLibraryWithSource " + std::to_string(source.size()) + " bytes", *library));
  return library;
}

std::shared_ptr<Device> CreateSystemDefaultDevice() {
  // Returns before recording anything, so a missing device leaves no line.
  if (StandInSettings().noDevice) return nullptr;
  auto device = std::make_shared<Device>();
  // Goes through Record directly, as there is no object yet to make the call on.
  Record("MTLCreateSystemDefaultDevice -> " + device->Name());
  return device;
}

}  // namespace mtl
