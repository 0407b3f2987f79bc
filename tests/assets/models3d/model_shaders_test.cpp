// The screen-space and shadow shaders of the 3D models, each drawn over a 1024 x 1024 target
// from random texels and compared by shader_reference.py with numpy's evaluation of the same
// formulas.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/graphics/gles/glfixture.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

constexpr int kSide = 1024;

struct TUniform {
  const char* name;
  float value;
};

// One shader's run: the file is both loaded by Draw and named to the script, and the uniforms go
// to both sides, so a value changed here reaches the shader and the formulas together.
struct TShaderCase {
  const char* file;
  std::vector<TUniform> uniforms;
  bool opaqueAlphas;  // half of the texels fully opaque, for the dilation's "exactly 1"
};

class ModelShaders : public GLBackEndTest {
protected:
  std::vector<uint8_t> Random(unsigned seed, bool opaqueAlphas) {
    std::mt19937 random(seed);
    std::vector<uint8_t> texels(static_cast<size_t>(kSide) * kSide * 4);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint8_t>(random() & 0xFF);
    // The alphas are overwritten in a second pass, after all bytes are drawn, so the colours for
    // one seed are the same with and without opaqueAlphas.
    for (size_t i = 3; opaqueAlphas && i < texels.size(); i += 4)
      if (random() & 1) texels[i] = 255;
    return texels;
  }
  static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the script is started.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Renders one full-target quad with the case's shader and returns the pixels read back.
  std::vector<uint8_t> Draw(const TShaderCase& c, TTexture& input, TTexture& noise) {
    std::unique_ptr<TFramebuffer> target = MakeTarget(kSide, kSide);
    // One and zero make the shader's output replace the target, so the pixels read back are not
    // mixed with what was there before.
    backEnd_->SetBlendMode(kBlendOne, kBlendZero, kBlendSameAsColor, kBlendSameAsColor);
    std::unique_ptr<TShader> shader = Builtin(c.file);
    shader->Use();
    // The units bound here must match the sampler numbers set below: 0 for the input, 1 for the
    // noise.
    input.Bind(0);
    noise.Bind(1);
    shader->SetInt("_texture", 0);
    shader->SetInt("randomNormalTexture", 1);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    shader->SetMat4("modelViewProjectionMatrix", identity);
    for (const TUniform& u : c.uniforms) shader->SetFloat(u.name, u.value);
    shader->SetVec4("contourColor", 0.25f, 0.5f, 0.75f, 1.0f);
    // Four vertices of six floats: x, y, z, w, then u, v. Positions from -1 to 1 carry coordinates
    // from 0 to 1, so each of the 1024 x 1024 pixels falls on one texel.
    const float quad[24] = {-1, -1, 0, 1, 0, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1};
    vertices_->Upload(sizeof quad, quad);
    const TVertexAttribute position{shader->GetAttributeLocation("inPosition"), 0, 24, 4, 4, true};
    // The coordinates start after four floats, at byte 16 of a 24-byte vertex.
    const TVertexAttribute uv{shader->GetAttributeLocation("inTexCoord"), 16, 24, 2, 4, true};
    backEnd_->SetVertexLayout(position, uv);
    indices_->Bind();
    backEnd_->DrawIndexedTriangles(0, 6);
    return ReadTarget(*target);
  }
};

TEST_F(ModelShaders, EachShaderGivesTheFormulasResult) {
  const std::vector<TShaderCase> cases = {
      {"3d_blur.bin", {}, false},
      {"3d_blurhori.bin", {}, false},
      {"3d_blurvert.bin", {}, false},
      {"3d_dilation.bin", {{"size", 1024}, {"offset", 1 / 1024.0f}}, true},
      {"3d_edge.bin", {{"size", 1024}, {"offset", 1 / 1024.0f}, {"threshold", 1.5f}}, false},
      {"3d_ao.bin", {{"strength", 500}}, false},
      {"3d_blobshadow.bin", {{"shadowVisibility", 0.8f}}, false},
      {"3d_shadowproj.bin", {{"shadowVisibility", 0.8f}}, false},
  };
  const testsupport::TempDir dir;
  const std::vector<uint8_t> noiseTexels = Random(7, false);
  std::unique_ptr<TTexture> noise = MakeTexture(4, kSide, kSide, noiseTexels);
  noise->SetWrapMode(kWrapRepeat, 0, 0, 0, 0);
  Write(dir.File("noise.rgba"), noiseTexels);
  for (const TShaderCase& c : cases) {
    // Seed 1 is used for each case and seed 7 for the noise, so runs repeat exactly and the two
    // pictures differ.
    const std::vector<uint8_t> inputTexels = Random(1, c.opaqueAlphas);
    std::unique_ptr<TTexture> input = MakeTexture(4, kSide, kSide, inputTexels);
    Write(dir.File("in.rgba"), inputTexels);
    Write(dir.File("out.rgba"), Draw(c, *input, *noise));
    std::string command = std::string(testsupport::DebianPython()) + " " + testsupport::SourceDir() +
                          "/tests/assets/models3d/shader_reference.py " + c.file + " " + dir.File("in.rgba") + " " +
                          dir.File("noise.rgba") + " " + dir.File("out.rgba");
    // Each uniform becomes an argument such as size=1024.000000. The contour colour and the matrix
    // are fixed in Draw and are not passed.
    for (const TUniform& u : c.uniforms) command += " " + std::string(u.name) + "=" + std::to_string(u.value);
    const testsupport::CommandResult result = testsupport::RunCommand(command + " 2>&1");
    // An expectation rather than an assertion, so the remaining shaders still run after one
    // differs.
    EXPECT_EQ(result.exitCode, 0) << c.file << "\n" << result.output;
  }
}

}  // namespace
