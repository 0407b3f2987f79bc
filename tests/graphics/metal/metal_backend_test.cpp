// The back end's rules one case at a time: start-up, passes, the clear hand-off, scissors,
// blends, texture units, the read-back target, wrap modes and buffer bindings; and its answers
// to bad input.
#include "graphics/metal/metalresources.h"
#include "graphics/metal/metalshader.h"
#include "tests/graphics/metal/metalfixture.h"

#include <array>
#include <functional>
#include <vector>

namespace {

using MetalBackEnd = MetalTest;

// Four floats a vertex: x, y, u, v. The second vertex, for example, is at 10,0 with u 1 and v 0.
const float kTriangle[] = {0, 0, 0, 0, 10, 0, 1, 0, 10, 10, 1, 1};
const uint32_t kIndices[] = {0, 1, 2};

/// A back end with a loaded program and a triangle bound, inside a begun frame.
struct TDrawSetup {
  // Takes over a back end that has already started. It checks with EXPECT because the fatal ASSERT
  // macros return from the function and can't be used in a constructor.
  explicit TDrawSetup(std::unique_ptr<TGraphicsSubSystemMetal> started) : backEnd(std::move(started)) {
    shader.reset(backEnd->CreateShader());
    EXPECT_TRUE(shader->LoadFromContainer("textured.bin"));
    vertices.reset(backEnd->CreateBuffer(false, true, 0));
    indices.reset(backEnd->CreateBuffer(true, true, 0));
    // Upload also makes a buffer current for its kind, so neither buffer needs a Bind before the
    // draws.
    vertices->Upload(sizeof kTriangle, kTriangle);
    indices->Upload(sizeof kIndices, kIndices);
    shader->Use();
    backEnd->BeginFrame();
    // Throws away what the set-up recorded, so a case sees only its own calls.
    mtl::TakeRecording();
  }
  /// The recorded lines that contain word, one a line.
  static std::string Lines(const std::string& recording, const std::string& word) {
    std::string found;
    size_t start = 0;
    while (start < recording.size()) {
      size_t end = recording.find('\n', start);
      std::string line = recording.substr(start, end - start);
      // Every line found gets its newline back, which is why the expected texts end in one and why
      // no match gives an empty string.
      if (line.find(word) != std::string::npos) found += line + "\n";
      start = end + 1;
    }
    return found;
  }

  // Declared first so that it is destroyed last: members go in reverse order, and the shader and
  // buffers must be gone before the back end they came from.
  std::unique_ptr<TGraphicsSubSystemMetal> backEnd;
  std::unique_ptr<TShader> shader;
  std::unique_ptr<TBuffer> vertices, indices;
};

// Counts occurrences, several on one line included. The search resumes one character after each
// hit, so overlapping ones count too.
int Count(const std::string& text, const std::string& word) {
  int count = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

// Gives the load action of each stored pass as a word and a blank. The outer loop runs over the
// actions, so clears are listed before loads whatever their order in the recording: one of each
// reads "clear load ".
std::string PassLoads(const std::string& recording) {
  std::string loads;
  for (const char* action : {"clear/store", "load/store"})
    for (size_t at = recording.find(action); at != std::string::npos; at = recording.find(action, at + 1))
      loads += std::string(action).substr(0, std::string(action).find('/')) + " ";
  return loads;
}

// Each case boils its rule down to a string, so one loop can compare them all and a failure shows
// the whole answer.
TEST_F(MetalBackEnd, EachRuleOfTheBackEndHolds) {
  struct Case {
    const char* name;
    std::function<std::string(MetalTest&)> run;
    std::string expected;
  };
  const Case cases[] = {
      {"a Darwin 17 system refuses Metal",
       [](MetalTest&) {
         // Has to be set before Init, which decides by it. The reset ahead of the next case takes
         // it back.
         mtl::StandInSettings().osRelease = "17.7.0";
         TGraphicsSubSystemMetal backEnd;
         return std::string(backEnd.Init() ? "started" : "refused") + " " + mtl::TakeRecording();
       },
       "refused "},
      {"Darwin 18 starts once, with one view over the root view",
       [](MetalTest&) {
         TGraphicsSubSystemMetal backEnd;
         bool first = backEnd.Init();
         // Taken before the second Init, so that anything a repeated start recorded would turn up
         // by itself in the result.
         std::string recording = mtl::TakeRecording();
         // The second call reports success but records nothing: in the expected text the size
         // follows straight after the single addSubview line.
         bool second = backEnd.Init();
         return std::to_string(first) + std::to_string(second) + " " + TDrawSetup::Lines(recording, "addSubview") +
                mtl::TakeRecording() + std::to_string(backEnd.surfaceWidth) + "x" +
                std::to_string(backEnd.surfaceHeight);
       },
       "11 view.addSubview 100x80\n100x80"},
      {"an indexed draw of no indices opens no pass",
       [](MetalTest& test) {
         TDrawSetup s(test.StartBackEnd());
         // The set-up's recording is already discarded, so the empty result means that neither a
         // pass nor a draw was begun.
         s.backEnd->DrawIndexedTriangles(0, 0);
         return mtl::TakeRecording();
       },
       ""},
      {"a clear waits for its own target",
       [](MetalTest& test) {
         TDrawSetup s(test.StartBackEnd());
         std::unique_ptr<TFramebuffer> a(s.backEnd->CreateFramebuffer()), b(s.backEnd->CreateFramebuffer());
         a->CreateWithOptions(false, false, 0, 8, 8);
         b->CreateWithOptions(false, false, 0, 8, 8);
         a->Bind();
         // Only noted for now, as no pass is open. The draw into b must load b's contents and
         // leave the clear pending; the later draw into a then opens its pass with it. A lost
         // clear would read "load load ".
         s.backEnd->Clear(false);
         b->Bind();
         s.backEnd->DrawTriangles(0, 3);
         a->Bind();
         s.backEnd->DrawTriangles(0, 3);
         return PassLoads(mtl::TakeRecording());
       },
       "clear load "},
      {"a scissor reaching out of the target is cut and turned top-down",
       [](MetalTest& test) {
         TDrawSetup s(test.StartBackEnd());
         std::unique_ptr<TFramebuffer> target(s.backEnd->CreateFramebuffer());
         target->CreateWithOptions(false, false, 0, 100, 80);
         s.backEnd->EnableScissor(0, 0, 10, 10);  // no pass yet: nothing to clip
         target->Bind();
         // Opens the pass. A scissor goes to the pass's encoder, so the two calls below are
         // recorded only because this draw came first.
         s.backEnd->DrawTriangles(0, 3);
         // The target is 100x80 and Metal counts y from the top. Here y becomes 80 - (10 + 20) =
         // 50, x moves from -5 to 0 and the width stays 50.
         s.backEnd->EnableScissor(-5, 10, 50, 20);
         // Starting at 90, only 10 of the 50 columns are left before the right edge at 100; y
         // becomes 80 - (0 + 20) = 60.
         s.backEnd->EnableScissor(90, 0, 50, 20);
         return TDrawSetup::Lines(mtl::TakeRecording(), "setScissorRect");
       },
       "encoder1.setScissorRect 0 50 50 20\nencoder1.setScissorRect 90 60 10 20\n"},
      {"blend factors: alpha follows colour for 0, else its own pair",
       [](MetalTest& test) {
         auto backEnd = test.StartBackEnd();
         std::string text;
         // The first set has 0 as source alpha, so alpha repeats the colour pair 5, 6 and the 99
         // is never looked at. The second has 2 and 1, which give One and Zero for alpha alone.
         for (auto [src, dst, srcAlpha, dstAlpha] : {std::array{5, 6, 0, 99}, std::array{5, 6, 2, 1}}) {
           backEnd->SetBlendMode(src, dst, srcAlpha, dstAlpha);
           for (mtl::BlendFactor factor : backEnd->State().blend) text += std::string(mtl::Spelling(factor)) + " ";
         }
         return text;
       },
       "SourceAlpha OneMinusSourceAlpha SourceAlpha OneMinusSourceAlpha SourceAlpha OneMinusSourceAlpha One Zero "},
      {"a texture unit holds a texture or a target, not both",
       [](MetalTest& test) {
         auto backEnd = test.StartBackEnd();
         std::unique_ptr<TTexture> texture(backEnd->CreateTexture());
         std::unique_ptr<TFramebuffer> target(backEnd->CreateFramebuffer());
         texture->Bind(3);
         // Goes to the unit the texture has just taken, and must push it out rather than sit
         // beside it.
         target->BindColorTexture(3);
         const TMetalTextureUnit& unit = backEnd->State().units[3];
         return std::to_string(unit.texture == nullptr) + std::to_string(unit.framebuffer == target.get());
       },
       "11"},
      {"the first single-sample target is the one read back",
       [](MetalTest& test) {
         auto backEnd = test.StartBackEnd();
         unsigned char pixel[3];
         // With no target created yet there is nothing to read, so this has to return false rather
         // than fail some other way.
         bool before = backEnd->ReadPixels(0, 0, 1, 1, pixel);
         std::unique_ptr<TFramebuffer> a(backEnd->CreateFramebuffer()), b(backEnd->CreateFramebuffer());
         a->CreateWithOptions(false, false, 0, 4, 4);
         b->CreateWithOptions(false, false, 0, 4, 4);
         // Neither target was bound: creating a is enough to make it the read-back target, and
         // creating b later doesn't replace it.
         return std::to_string(before) + std::to_string(backEnd->State().readBackFramebuffer == a.get());
       },
       "01"},
      {"wrap modes 0, 1, 2 and 7",
       [](MetalTest& test) {
         auto backEnd = test.StartBackEnd();
         std::unique_ptr<TTexture> texture(backEnd->CreateTexture());
         texture->Create(false, false, 0, 0, 4, 2, 2);
         // Drops the calls made while creating the texture; the numbering goes on, so the first
         // sampler seen below is sampler2.
         mtl::TakeRecording();
         // Mode 7 lies outside the known modes and falls back to repeat. It still makes a sampler
         // of its own, sampler5, though mode 2 has just made an equal one.
         for (int mode : {0, 1, 2, 7}) texture->SetWrapMode(mode, 0, 0, 0, 0);
         return TDrawSetup::Lines(mtl::TakeRecording(), "newSamplerState");
       },
       "device1.newSamplerState linear/linear clampToZero,clampToZero,clampToZero -> sampler2\n"
       "device1.newSamplerState linear/linear clampToEdge,clampToEdge,clampToEdge -> sampler3\n"
       "device1.newSamplerState linear/linear repeat,repeat,repeat -> sampler4\n"
       "device1.newSamplerState linear/linear repeat,repeat,repeat -> sampler5\n"},
      {"an index buffer's upload leaves the vertex buffer current",
       [](MetalTest& test) {
         auto backEnd = test.StartBackEnd();
         std::unique_ptr<TBuffer> vertices(backEnd->CreateBuffer(false, true, 0));
         std::unique_ptr<TBuffer> indices(backEnd->CreateBuffer(true, true, 0));
         vertices->Bind();
         // Uploading makes the index buffer current. The two kinds are tracked separately, so the
         // vertex buffer bound above must survive it.
         indices->Upload(sizeof kIndices, kIndices);
         return std::to_string(backEnd->State().vertexBuffer == vertices.get()) +
                std::to_string(backEnd->State().indexBuffer == indices.get());
       },
       "11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Runs before each case, so a setting such as the old system release can't leak into the next
    // one, and names like encoder1 in the expected texts start counting afresh.
    ResetToTheTestSystem();
    EXPECT_EQ(c.run(*this), c.expected);
  }
}

// Rows come bottom-up as RGB from the texture's BGRA bytes, from the current target when it
// can be read, else from the read-back target.
TEST_F(MetalBackEnd, ReadPixelsReordersTheRowsAndChannelsOfTheCurrentTarget) {
  auto backEnd = StartBackEnd();
  // The first one created becomes the read-back target, so the picture goes into the second to
  // tell the two apart.
  std::unique_ptr<TFramebuffer> first(backEnd->CreateFramebuffer()), second(backEnd->CreateFramebuffer());
  first->CreateWithOptions(false, false, 0, 3, 2);
  second->CreateWithOptions(false, false, 0, 3, 2);
  // B, G, R, A per pixel; the top row first.
  const unsigned char bgra[] = {1,  2,  3,  255, 4,  5,  6,  255, 7,  8,  9,  255,
                                10, 11, 12, 255, 13, 14, 15, 255, 16, 17, 18, 255};
  // A handle on the second target's own texture, so uploading through it sets what ReadPixels
  // finds there.
  std::unique_ptr<TTexture> view(second->DetachTexture());
  view->UploadRect(0, 0, 3, 2, bgra);
  second->Bind();
  std::vector<unsigned char> rgb(18);
  ASSERT_TRUE(backEnd->ReadPixels(0, 0, 3, 2, rgb.data()));
  // The lower row comes first: its first pixel is stored as 10, 11, 12, 255 in B, G, R, A order
  // and comes out as 12, 11, 10 with alpha dropped.
  EXPECT_EQ(rgb, (std::vector<unsigned char>{12, 11, 10, 15, 14, 13, 18, 17, 16, 3, 2, 1, 6, 5, 4, 9, 8, 7}));
  backEnd->BindScreenFramebuffer();
  ASSERT_TRUE(backEnd->ReadPixels(0, 0, 3, 2, rgb.data()));
  EXPECT_EQ(rgb, std::vector<unsigned char>(18, 0));  // the read-back target, still blank
  // Columns 2 to 4 are asked of a target 3 wide, so the read is refused as a whole instead of
  // being cut to fit.
  EXPECT_FALSE(backEnd->ReadPixels(2, 0, 3, 2, rgb.data()));
}

TEST_F(MetalBackEnd, APictureOfThreeBytesAPixelIsWidenedToRGBA) {
  auto backEnd = StartBackEnd();
  std::unique_ptr<TFramebuffer> target(backEnd->CreateFramebuffer());
  target->CreateWithOptions(false, false, 0, 2, 1);
  // The picture uploads into the target's own texture, which the read-back then shows.
  std::unique_ptr<TTexture> texture(target->DetachTexture());
  auto& metal = static_cast<TTextureMetal&>(*texture);
  metal.Create(true, true, 0, 0, 3, 2, 1);
  // No spare byte follows the last pixel, so widening that read four bytes a pixel would run past
  // the end of the vector.
  const std::vector<unsigned char> rgb = {10, 20, 30, 40, 50, 60};  // exactly 2 pixels of 3 bytes
  metal.Upload(rgb.data());
  std::vector<unsigned char> texels(8);
  metal.Texture()->GetBytes(texels.data(), 8, 0, 0, 2, 1, 0);
  // The channels keep their order and each pixel gains an alpha of 255.
  EXPECT_EQ(texels, (std::vector<unsigned char>{10, 20, 30, 255, 40, 50, 60, 255}));
}

TEST_F(MetalBackEnd, BadInputIsRefusedOrSkippedWithAMessage) {
  {
    SCOPED_TRACE("a copy larger than the ring");
    ResetToTheTestSystem();
    TDrawSetup s(StartBackEnd());
    // One byte more than the entire ring, so no amount of waiting for earlier frames could make
    // room; the draw has to be dropped.
    std::vector<unsigned char> huge(static_cast<size_t>(kUploadRingBytes) + 1);
    s.vertices->Upload(static_cast<int>(huge.size()), huge.data());
    s.backEnd->DrawTriangles(0, 3);
    EXPECT_EQ(TDrawSetup::Lines(mtl::TakeRecording(), "draw"), "");
    EXPECT_NE(log_.Bytes().find("does not fit the upload ring"), std::string::npos);
  }
  {
    SCOPED_TRACE("textures no upload can fill");
    ResetToTheTestSystem();
    auto backEnd = StartBackEnd();
    std::unique_ptr<TTexture> texture(backEnd->CreateTexture());
    // One byte a pixel is refused here and a width of zero below. The same object must then still
    // accept a proper 4x4 creation.
    texture->Create(false, false, 0, 0, 1, 4, 4);
    EXPECT_FALSE(texture->IsValid());
    texture->Create(false, false, 0, 0, 4, 0, 4);
    EXPECT_FALSE(texture->IsValid());
    texture->Create(false, false, 0, 0, 4, 4, 4);
    // Only 16 bytes, while a 4x4 rectangle of four-byte pixels needs 64. The bounds check
    // therefore has to come before the data is read.
    const unsigned char pixels[16] = {};
    texture->UploadRect(2, 2, 4, 4, pixels);  // reaches past the texture
    EXPECT_EQ(TDrawSetup::Lines(mtl::TakeRecording(), "replaceRegion"), "");
    EXPECT_NE(log_.Bytes().find("lies outside its 4x4 texture"), std::string::npos);
  }
  {
    SCOPED_TRACE("a frame with no drawable");
    ResetToTheTestSystem();
    TDrawSetup s(StartBackEnd());
    // Ends the frame the set-up began, so that the two frames below are the first ones without a
    // drawable.
    s.backEnd->EndFrame();
    mtl::TakeRecording();
    mtl::StandInSettings().noDrawable = true;
    for (int frame = 0; frame < 2; ++frame) {
      s.backEnd->BeginFrame();
      s.backEnd->DrawTriangles(0, 3);
      s.backEnd->EndFrame();
    }
    std::string recording = mtl::TakeRecording();
    EXPECT_EQ(TDrawSetup::Lines(recording, "encoder") + TDrawSetup::Lines(recording, "present"), "");
    // Without a drawable nothing is encoded or presented, yet each frame still commits its command
    // buffer. Number 1 belonged to the set-up's frame.
    EXPECT_EQ(TDrawSetup::Lines(recording, "commit"), "commandBuffer2.commit\ncommandBuffer3.commit\n");
    EXPECT_EQ(Count(log_.Bytes(), "gave no drawable"), 1);  // once, when it starts
  }
  {
    SCOPED_TRACE("a pipeline the device refuses");
    ResetToTheTestSystem();
    TDrawSetup s(StartBackEnd());
    // Set only after the set-up, so the refusal meets the first draw and not the start.
    mtl::StandInSettings().refusePipelines = true;
    s.backEnd->DrawTriangles(0, 3);
    s.backEnd->DrawTriangles(0, 3);
    std::string recording = mtl::TakeRecording();
    // Proves that the device was really asked, so the missing draw comes from its refusal and not
    // from an earlier skip.
    EXPECT_EQ(TDrawSetup::Lines(recording, "newRenderPipelineState").empty(), false);
    EXPECT_EQ(TDrawSetup::Lines(recording, "draw"), "");
    EXPECT_EQ(s.backEnd->State().pipelineCreations, 1);  // refused once, not per draw
    EXPECT_NE(log_.Bytes().find("refused a pipeline state"), std::string::npos);
  }
  {
    SCOPED_TRACE("objects deleted while bound");
    ResetToTheTestSystem();
    TDrawSetup s(StartBackEnd());
    std::unique_ptr<TTexture> texture(s.backEnd->CreateTexture());
    std::unique_ptr<TFramebuffer> target(s.backEnd->CreateFramebuffer());
    target->CreateWithOptions(false, false, 0, 4, 4);
    // The next three calls put the objects into three different slots of the state: a texture on
    // unit 1, a target on unit 2, and the same target as the current one.
    texture->Bind(1);
    target->BindColorTexture(2);
    target->Bind();
    s.backEnd->DrawTriangles(0, 3);
    // The target goes while the pass drawing into it is still open.
    target.reset();
    texture.reset();
    s.shader.reset();
    // There is no shader any more, so this draw must be skipped; the indexed one further down
    // lacks its buffers as well.
    s.backEnd->DrawTriangles(0, 3);
    s.vertices.reset();
    s.indices.reset();
    s.backEnd->DrawIndexedTriangles(0, 3);
    // The state refers to these objects by plain pointers, so each destructor has to clear every
    // slot that names it. A pointer left behind would dangle at the next draw.
    const TMetalState& state = s.backEnd->State();
    EXPECT_EQ(state.shader, nullptr);
    EXPECT_EQ(state.framebuffer, nullptr);
    EXPECT_EQ(state.readBackFramebuffer, nullptr);
    EXPECT_EQ(state.units[1].texture, nullptr);
    EXPECT_EQ(state.units[2].framebuffer, nullptr);
    EXPECT_EQ(state.vertexBuffer, nullptr);
    EXPECT_TRUE(state.buffers.empty());
    // Only the draw made before the deletions got through.
    EXPECT_EQ(TDrawSetup::Lines(mtl::TakeRecording(), "draw"), "encoder1.drawPrimitives triangle start 0 count 3\n");
  }
  EXPECT_NE(log_.Bytes().find("skipped"), std::string::npos);
}

// A frame whose copy wraps onto the data of the frame still in flight waits on that frame
// first; never more than two frames are in flight.
TEST_F(MetalBackEnd, TheRingWaitsOnAFrameInFlightBeforeItOverwritesItsData) {
  TDrawSetup s(StartBackEnd());
  // Closes the set-up's frame, which drew nothing. It used commandBuffer1, so the first frame of
  // the loop gets commandBuffer2.
  s.backEnd->EndFrame();
  // Two thirds of the ring: one copy fits, but two need four thirds, so the second frame's copy
  // has to start again at offset 0.
  std::vector<unsigned char> big(static_cast<size_t>(kUploadRingBytes) / 3 * 2, 1);
  // Uploaded once, but each frame that draws it copies it into the ring again.
  s.vertices->Upload(static_cast<int>(big.size()), big.data());
  for (int frame = 0; frame < 3; ++frame) {
    s.backEnd->BeginFrame();
    s.backEnd->DrawTriangles(0, 3);
    s.backEnd->EndFrame();
    EXPECT_LE(mtl::FramesInFlight(), 2);
  }
  const std::string recording = mtl::TakeRecording();
  EXPECT_EQ(Count(recording, "drawPrimitives"), 3);
  // The second frame's vertices wrap to 0, where the first frame's still are.
  const std::string copyAtZero = "setVertexBuffer buffer1 offset 0 index 0";
  // The search restarts one character past the first hit, which belongs to the first frame, and so
  // finds the second frame's copy.
  size_t secondCopyAtZero = recording.find(copyAtZero, recording.find(copyAtZero) + 1);
  size_t wait = recording.find("commandBuffer2.waitUntilCompleted");
  // The second frame already has its command buffer when the wait comes: it is the copy that
  // waits, not the start of the frame.
  EXPECT_LT(recording.find("queue1.commandBuffer -> commandBuffer3"), wait) << recording;
  // If the wait never happened, its position is npos, the largest size_t, and this comparison
  // fails.
  EXPECT_LT(wait, secondCopyAtZero) << recording;
}

}  // namespace
