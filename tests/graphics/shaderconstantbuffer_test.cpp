/*
 * Checks how named shader constants land in a vertex and a fragment buffer in memory, and how
 * texture names reach pictures and slots, with mocks and fakes in place of a graphics device. A
 * test loads a program from a container built out of layout strings, sets values by name, then
 * looks at raw floats, dirty flags or recorded calls. Layout offsets count units of four bytes, so
 * unit 16 is byte 64. The picture factory is global, so the fixture installs the fake one before
 * each test and removes it afterwards.
 */
#include "graphics/shaderconstantbuffer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/graphicssubsystem.h"
#include "graphics/shadercontainer.h"
#include "graphics/shaderpicture.h"
#include "tests/support/log_capture.h"

namespace {

using testing::_;
using testing::InSequence;

// Calls without an expectation do nothing and return gmock's defaults, so IsValid answers false
// unless a test says otherwise.
class MockTexture : public TTexture {
public:
  MOCK_METHOD(void, Create, (bool, bool, int, int, int, int, int), (override));
  MOCK_METHOD(void, CreateFloat, (int, int), (override));
  MOCK_METHOD(void, Bind, (int), (override));
  MOCK_METHOD(void, Upload, (const void*), (override));
  MOCK_METHOD(void, SetWrapMode, (int, float, float, float, float), (override));
  MOCK_METHOD(void, UploadRect, (int, int, int, int, const void*), (override));
  MOCK_METHOD(void, EnableMipmapFilter, (bool), (override));
  MOCK_METHOD(void, GenerateMipmaps, (), (override));
  MOCK_METHOD(bool, IsValid, (), (override));
};

class MockFramebuffer : public TFramebuffer {
public:
  MOCK_METHOD(bool, IsValid, (), (override));
  MOCK_METHOD(void, Create, (bool, bool, int, int), (override));
  MOCK_METHOD(void, CreateWithOptions, (bool, bool, int, int, int), (override));
  MOCK_METHOD(void, Bind, (), (override));
  MOCK_METHOD(void, BindColorTexture, (int), (override));
  MOCK_METHOD(void, BindDepthTexture, (int), (override));
  MOCK_METHOD(void, ResolveTo, (TFramebuffer*), (override));
  MOCK_METHOD(void, GenerateMipmaps, (), (override));
  MOCK_METHOD(void, ReadPixels, (void*), (override));
  MOCK_METHOD(TTexture*, DetachTexture, (), (override));
};

/// Records what the shader asks of its pictures.
struct TFakePicture : TShaderPicture {
  // Paths are appended, so a reload of the same picture shows up as a second entry.
  void LoadFile(const std::string& path) override { loaded.push_back(path); }
  void ReleaseTexture() override { ++releases; }
  void SetFramebuffer(TFramebuffer* target) override { framebuffer = target; }
  TFramebuffer* GetPartFramebuffer() override { return framebuffer; }
  TTexture* GetPartTexture() override { return texture; }

  std::vector<std::string> loaded;
  int releases = 0;
  TFramebuffer* framebuffer = nullptr;
  // Null plays a picture that is not uploaded yet; a test points it at a mock to make the picture
  // bindable.
  TTexture* texture = nullptr;
};

// Pictures in the order they were made, not owned here: each pointer is good only while the holder
// of the factory's unique_ptr keeps it.
std::vector<TFakePicture*> gPictures;

std::unique_ptr<TShaderPicture> MakeFakePicture() {
  auto picture = std::make_unique<TFakePicture>();
  // The raw pointer is noted before ownership passes to the caller.
  gPictures.push_back(picture.get());
  return picture;
}

/// A program loaded from the constant layouts of a container's "hlsl4" entries.
class TTestProgram : public TShaderConstantBuffer {
public:
  bool LoadFromContainer(const char*) override { return false; }
  bool LoadFromBinary(const std::string& container, const char* name) override {
    TShaderSourceEntry vertex, fragment;
    // Both stages must be present; one missing entry fails the load before any layout is set.
    if (!ReadShaderEntry(container, name, "hlsl4", "vs", vertex) ||
        !ReadShaderEntry(container, name, "hlsl4", "ps", fragment))
      return false;
    return SetConstantLayouts(vertex, fragment);
  }
  void Use() override {}
  bool IsValid() override { return GetVertexBuffer() != nullptr; }
  using TShaderConstantBuffer::ClearDirty;

  // The index counts floats, the same unit as the layout offsets.
  float VertexFloat(int index) const { return Float(GetVertexBuffer(), index); }
  float FragmentFloat(int index) const { return Float(GetFragmentBuffer(), index); }

private:
  static float Float(const unsigned char* buffer, int index) {
    float value;
    // Copying the bytes reads a float out of a char buffer without aliasing or alignment trouble.
    std::memcpy(&value, buffer + 4 * index, 4);
    return value;
  }
};

// The layout travels in the header field; the last field stays empty because these tests compile
// nothing.
std::string Container(const std::string& vertexHeader, const std::string& fragmentHeader) {
  std::string container = kShaderContainerMagic;
  AppendShaderEntry(container, {"hlsl4", "vs", vertexHeader, ""});
  AppendShaderEntry(container, {"hlsl4", "ps", fragmentHeader, ""});
  return container;
}

class ConstantBuffer : public testing::Test {
protected:
  void SetUp() override {
    gPictures.clear();
    SetShaderPictureFactory(MakeFakePicture);
    // After the '#', a name is followed by its offset, a _t_ name by its texture slot, and #size
    // gives the total. The tint constant is in both stages at different offsets, depth only in the
    // vertex stage and count only in the fragment stage; the tests rely on this.
    ASSERT_TRUE(program_.LoadFromBinary(
        Container("position;2;4;POSITION;#mvp_mat;0;depth;16;1;boneMatrices[0];20;boneMatrices[1];36;tint;52;4;#size;56;",
                  "#color;0;4;tint;4;4;m3;8;_t_texel;0;5;_t_mask;1;5;count;17;6;#size;18;"),
        "memory-file"));
  }
  void TearDown() override {
    // The factory would otherwise stay installed for tests outside this fixture.
    SetShaderPictureFactory(nullptr);
    gPictures.clear();
  }

  TTestProgram program_;
};

TEST_F(ConstantBuffer, BuffersAreSizedByTheirTotalsAndStartDirtyWithWhite) {
  EXPECT_EQ(program_.GetVertexBufferSize(), 224);  // 56 units
  EXPECT_EQ(program_.GetFragmentBufferSize(), 80);  // 18 units, raised to a multiple of 16
  EXPECT_TRUE(program_.IsVertexDirty());
  EXPECT_TRUE(program_.IsFragmentDirty());
  // The first four floats are the color constant, which starts as opaque white; tint after it
  // starts at zero.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(program_.FragmentFloat(i), 1.0f);
  EXPECT_EQ(program_.FragmentFloat(4), 0.0f);

  TTestProgram empty;
  // A layout without constants still gets a buffer of 16 bytes.
  ASSERT_TRUE(empty.LoadFromBinary(Container("#", "#"), "memory-file"));
  EXPECT_EQ(empty.GetVertexBufferSize(), 16);
  EXPECT_EQ(empty.GetFragmentBufferSize(), 16);
}

TEST_F(ConstantBuffer, SettingAValueRaisesDirtyOnlyWhenItChanges) {
  // Buffers start dirty, so the flags are cleared first to see what the setters raise.
  program_.ClearDirty();
  program_.SetFloat("depth", 0.5f);
  EXPECT_EQ(program_.VertexFloat(16), 0.5f);  // bytes 64 to 67
  EXPECT_TRUE(program_.IsVertexDirty());
  EXPECT_FALSE(program_.IsFragmentDirty());
  program_.ClearDirty();
  program_.SetFloat("depth", 0.5f);
  EXPECT_FALSE(program_.IsVertexDirty());
  // Neither call may raise a flag: the first name is in no layout, and color already holds the
  // white it started with.
  program_.SetFloat("unknown", 3.0f);
  program_.SetVec4("color", 1, 1, 1, 1);
  EXPECT_FALSE(program_.IsVertexDirty());
  EXPECT_FALSE(program_.IsFragmentDirty());
}

TEST_F(ConstantBuffer, AUniformOfBothStagesGoesToBothBuffers) {
  program_.ClearDirty();
  const float tint[] = {0.25f, 0.5f, 0.75f, 1.0f};
  program_.SetVec4v("tint", tint);
  for (int i = 0; i < 4; ++i) {
    // One call writes unit 52 of the vertex buffer and unit 4 of the fragment buffer.
    EXPECT_EQ(program_.VertexFloat(52 + i), tint[i]);
    EXPECT_EQ(program_.FragmentFloat(4 + i), tint[i]);
  }
  EXPECT_TRUE(program_.IsVertexDirty());
  EXPECT_TRUE(program_.IsFragmentDirty());
}

TEST_F(ConstantBuffer, IntegersAreStoredAsThirtyTwoBitValues) {
  program_.SetInt("count", -7);
  int32_t stored;
  // The raw bits are compared, so a value converted to float on the way would fail.
  std::memcpy(&stored, program_.GetFragmentConstant("count"), 4);
  EXPECT_EQ(stored, -7);
  EXPECT_EQ(program_.GetFragmentConstant("depth"), nullptr);
  // Unit 16 times four bytes gives 64.
  EXPECT_EQ(program_.GetVertexConstant("depth"), program_.GetVertexBuffer() + 64);
}

TEST_F(ConstantBuffer, MatricesAreStoredTransposed) {
  float m4[16], m3[9];
  // Distinct values make a missing transpose visible: m4[1], which is 2, must land in float 4.
  for (int i = 0; i < 16; ++i) m4[i] = static_cast<float>(i + 1);
  for (int i = 0; i < 9; ++i) m3[i] = static_cast<float>(i + 1);
  program_.SetMat4("mvp_mat", m4);
  program_.SetMat3("m3", m3);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(program_.VertexFloat(r * 4 + c), m4[c * 4 + r]) << r << "," << c;
  // Nine consecutive floats, no gap between rows; the next constant is untouched.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(program_.FragmentFloat(8 + r * 3 + c), m3[c * 3 + r]) << r << "," << c;
  // The nine floats of m3 fill units 8 to 16, so unit 17 is count.
  EXPECT_EQ(program_.FragmentFloat(17), 0.0f);

  program_.ClearDirty();
  // The other setter must produce the same transposed bytes, or the comparison would raise the
  // flag.
  program_.SetMatrix4("mvp_mat", m4);
  EXPECT_FALSE(program_.IsVertexDirty());
}

TEST_F(ConstantBuffer, MatrixArraysFollowOneAnother) {
  float matrices[32];
  for (int i = 0; i < 32; ++i) matrices[i] = static_cast<float>(100 + i);
  // The array is set by its bare name, though the layout lists its elements with indices. The
  // second matrix starts at 20 + 16 = 36.
  program_.SetMat4Array("boneMatrices", 2, matrices);
  for (int m = 0; m < 2; ++m)
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_EQ(program_.VertexFloat(20 + 16 * m + r * 4 + c), matrices[16 * m + c * 4 + r]);
  // Two matrices end at 20 + 32 = 52, where tint begins.
  EXPECT_EQ(program_.VertexFloat(52), 0.0f);

  // More matrices than the buffer holds write nothing rather than past its end.
  program_.ClearDirty();
  std::vector<float> many(16 * 20, 9.0f);
  // Twenty matrices from unit 20 would end at unit 340, far beyond the 56 there are.
  program_.SetMat4Array("boneMatrices", 20, many.data());
  EXPECT_FALSE(program_.IsVertexDirty());
}

TEST_F(ConstantBuffer, AConstantPlacedPastItsLayoutsTotalIsNotWritten) {
  TTestProgram program;
  // The constant sits at unit 1000 while the total is 4 units, so the lookup gives null and the
  // setter leaves the buffer alone.
  ASSERT_TRUE(program.LoadFromBinary(Container("#far;1000;4;#size;4;", "#"), "memory-file"));
  program.ClearDirty();
  program.SetVec4("far", 1, 2, 3, 4);
  EXPECT_FALSE(program.IsVertexDirty());
  EXPECT_EQ(program.GetVertexConstant("far"), nullptr);
}

TEST_F(ConstantBuffer, ALayoutBeyondTheLargestBufferIsRefused) {
  testsupport::TLogCapture log;
  TTestProgram program;
  // Two billion units are eight billion bytes, more than a 32-bit size can hold.
  EXPECT_FALSE(program.LoadFromBinary(Container("#a;0;#size;2000000000;", "#"), "memory-file"));
  EXPECT_EQ(program.GetVertexBuffer(), nullptr);
  program.SetFloat("a", 1.0f);
  // The refused load and the set on a program without buffers log one line between them.
  EXPECT_EQ(log.Lines().size(), 1u);
  // The largest buffer itself is fine.
  EXPECT_TRUE(program.LoadFromBinary(Container("#a;0;#size;16384;", "#"), "memory-file"));
  // 16384 units of four bytes; the same object loads normally after the refusal.
  EXPECT_EQ(program.GetVertexBufferSize(), 65536);
}

TEST_F(ConstantBuffer, LocationsAreFragmentByteOffsets) {
  // The fragment layout decides: tint at unit 4 gives 16 despite its vertex offset of 52, and
  // depth, known only to the vertex stage, gives -1.
  EXPECT_EQ(program_.GetUniformLocation("tint"), 16);
  EXPECT_EQ(program_.GetUniformLocation("_t_mask"), 4);
  EXPECT_EQ(program_.GetUniformLocation("depth"), -1);
  EXPECT_EQ(program_.GetAttributeLocation("position"), 0);
}

TEST_F(ConstantBuffer, EachTextureSlotKeepsOnePicture) {
  // Textures are named without the _t_ prefix. The second file reuses the slot's picture, with one
  // release for the two loads, and an unknown name makes no picture.
  program_.SetTexture("texel", "a.png");
  program_.SetTexture("texel", "b.png");
  program_.SetTexture("mask", "m.png");
  program_.SetTexture("missing", "x.png");
  ASSERT_EQ(gPictures.size(), 2u);
  EXPECT_EQ(gPictures[0]->loaded, (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_EQ(gPictures[0]->releases, 1);
  EXPECT_EQ(gPictures[1]->loaded, (std::vector<std::string>{"m.png"}));
  MockFramebuffer framebuffer;
  program_.SetTextureFramebuffer("texel", &framebuffer);
  // The framebuffer went to the picture already on the slot, so no third one was made.
  ASSERT_EQ(gPictures.size(), 2u);
  EXPECT_EQ(gPictures[0]->framebuffer, &framebuffer);
}

TEST_F(ConstantBuffer, BindTexturesBindsEachUploadedPictureOnItsSlot) {
  MockTexture maskTexture;
  MockFramebuffer framebuffer;
  program_.SetTextureFramebuffer("texel", &framebuffer);
  program_.SetTexture("mask", "m.png");
  program_.SetTextureAddressing("mask", kWrapRepeat, 0.1f, 0.2f, 0.3f, 0.4f);
  // The texel slot was set first, so index 1 is the mask's picture.
  gPictures[1]->texture = &maskTexture;
  {
    // Slots bind in ascending order, and the wrap mode is set before its texture is bound.
    InSequence order;
    EXPECT_CALL(framebuffer, BindColorTexture(0));
    EXPECT_CALL(maskTexture, SetWrapMode(kWrapRepeat, 0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_CALL(maskTexture, Bind(1));
  }
  program_.BindTextures();

  // Without an addressing record a slot clamps, with a zero colour; a picture not uploaded yet
  // is skipped.
  TTestProgram other;
  ASSERT_TRUE(other.LoadFromBinary(Container("#", "#_t_a;0;_t_b;1;#size;0;"), "memory-file"));
  other.SetTexture("a", "a.png");
  other.SetTexture("b", "b.png");
  MockTexture texture;
  // The last picture made belongs to b; the one for a keeps its null texture and must be skipped.
  gPictures.back()->texture = &texture;
  EXPECT_CALL(texture, SetWrapMode(kWrapClamp, 0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_CALL(texture, Bind(1));
  other.BindTextures();
}

TEST_F(ConstantBuffer, WithoutAPictureFactoryTexturesAreIgnored) {
  // The program is already loaded here, so this also shows that the factory is consulted when a
  // texture is set. Binding with no pictures must then do nothing.
  SetShaderPictureFactory(nullptr);
  program_.SetTexture("texel", "a.png");
  EXPECT_TRUE(gPictures.empty());
  program_.BindTextures();
}

TEST(Shader, RuntimeCompilationIsRefusedUnlessTheBackEndHasIt) {
  testsupport::TLogCapture log;
  TTestProgram program;
  // TTestProgram does not override CompileRuntime, so this is the base class's answer: false and a
  // single log line.
  EXPECT_FALSE(program.CompileRuntime("void main() {}", "void main() {}", false));
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("SubSystem doesn't support runtime shaders"), std::string::npos);
}

}  // namespace
