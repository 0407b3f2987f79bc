// Every built-in program translated for each target and handed to the compilers this machine
// has: glslang and spirv-val for SPIR-V and HLSL, Mesa through the GLES back end for GLSL ES,
// the Metal Shading Language's layout rules and spirv-cross for Metal, a golden text for PSSL.
#include "graphics/shadercontainer.h"
#include "graphics/shaderxlate/glslprogram.h"
#include "tests/graphics/gles/glfixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using testsupport::RunCommand;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

const std::string kShaders = testsupport::SourceDir() + "/graphics/builtin/shaders/";
const std::string kHere = testsupport::SourceDir() + "/tests/graphics/shaderxlate/";

struct TPair {
  std::string name, vertex, fragment;
};

std::vector<TPair> BuiltinPairs() {
  std::vector<TPair> pairs;
  std::istringstream manifest(testsupport::ReadFileBytes(kShaders + "manifest.txt"));
  for (std::string line; std::getline(manifest, line);) {
    std::istringstream fields(line);
    TPair pair;
    if (line.empty() || line[0] == '#' || !(fields >> pair.name >> pair.vertex >> pair.fragment)) continue;
    pair.vertex = testsupport::ReadFileBytes(kShaders + pair.vertex);
    pair.fragment = testsupport::ReadFileBytes(kShaders + pair.fragment);
    pairs.push_back(pair);
  }
  return pairs;
}

struct TTranslatedStage {
  std::string layout, source;
};

/// Both stages of a pair for one target, vertex first; empty sources when it fails.
std::vector<TTranslatedStage> TranslatePair(const TPair& pair, TShaderTarget target, std::string& log) {
  TGlslProgram program;
  std::vector<TTranslatedStage> stages(2);
  if (!program.Parse(pair.vertex, pair.fragment, log)) return stages;
  for (int fragment = 0; fragment < 2; ++fragment) {
    std::string entry = program.Translate(fragment, target, kTranslatePackedEntry, log);
    std::vector<TShaderContainerEntry> entries = ListShaderEntries(kShaderContainerMagic + entry);
    if (entries.size() == 1)
      stages[fragment] = {entries[0].header, entries[0].body};
  }
  return stages;
}

const char* const kGlslangStages[] = {"vert", "frag"};

/// Runs a shell loop over the written files; it prints what fails, so the answer is empty when
/// everything passes. One shell for all files keeps the sanitised test process from forking for
/// each of them.
std::string Failures(const std::string& script) { return RunCommand("( " + script + " ) 2>&1").output; }

class ShaderTranslatorCompilers : public ::testing::Test {
 protected:
  /// Writes each stage of every pair for the target as <pair>.<vert|frag>.<suffix>, with its
  /// layout text beside it.
  void WriteAll(TShaderTarget target, const std::string& suffix, const std::string& prologue) {
    for (const TPair& pair : pairs_) {
      std::string log;
      std::vector<TTranslatedStage> stages = TranslatePair(pair, target, log);
      for (int stage = 0; stage < 2; ++stage) {
        std::string base = dir_.File(pair.name + "." + kGlslangStages[stage]);
        EXPECT_EQ(stages[stage].source.rfind(prologue, 0), 0u) << pair.name << " " << kGlslangStages[stage] << log;
        WriteFileBytes(base + "." + suffix, stages[stage].source);
        WriteFileBytes(base + "." + suffix + ".layout", stages[stage].layout);
      }
    }
  }

  /// Runs the command for each written stage, four at a time: $f is the file, $b its name
  /// without the suffix and $k the stage.
  std::string ForEach(const std::string& suffix, const std::string& command) const {
    return "cd " + dir_.Path().string() + " && ls *." + suffix + " | xargs -P 4 -I{} sh -c 'f={}; b=${f%." + suffix +
           "}; k=${b##*.}; " + command + "'";
  }

  std::vector<TPair> pairs_ = BuiltinPairs();
  TempDir dir_;
};

TEST_F(ShaderTranslatorCompilers, SpirvOutputsValidateAndMetalAgreesWithTheLanguageAndSpirvCross) {
  ASSERT_GT(pairs_.size(), 20u);
  WriteAll(TargetSpirv, "glsl", "//spirv\n#version 450\n");
  WriteAll(TargetMetal, "metal", "//metal\n");
  EXPECT_EQ(Failures(ForEach("glsl", "glslangValidator -G -S $k -o $b.spv $f >$b.log || cat $b.log; "
                                     "spirv-val $b.spv || echo spirv-val refuses $b; "
                                     "spirv-cross --msl --msl-decoration-binding --output $b.msl $b.spv")),
            "");
  std::string stages;
  for (const TPair& pair : pairs_)
    for (const char* kind : kGlslangStages) {
      std::string base = dir_.File(pair.name + "." + kind);
      stages += " " + base + ".metal " + base + ".metal.layout " + base + ".msl";
    }
  EXPECT_EQ(Failures(std::string(testsupport::DebianPython()) + " " + kHere + "metal_reference.py" + stages), "");
}

TEST_F(ShaderTranslatorCompilers, HlslOutputsCompile) {
  WriteAll(TargetHlsl40, "hlsl4", "//hlsl_4_0\n");
  WriteAll(TargetHlsl30, "hlsl3", "//hlsl_3_0\n");
  EXPECT_EQ(Failures(ForEach("hlsl4", "glslangValidator -V -D -e main -S $k -o $b.h4.spv $f >$b.log || cat $b.log")),
            "");
  EXPECT_EQ(Failures(ForEach("hlsl3", "glslangValidator -V -D -e main --hlsl-dx9-compatible -S $k -o $b.h3.spv $f "
                                      ">$b.log || cat $b.log")),
            "");
}

TEST_F(ShaderTranslatorCompilers, PsslOfTheTexturedProgramEqualsItsGolden) {
  TPair textured{"textured", testsupport::ReadFileBytes(kShaders + "quad_depth.vs"),
                 testsupport::ReadFileBytes(kShaders + "textured.ps")};
  std::string log;
  std::vector<TTranslatedStage> pssl = TranslatePair(textured, TargetPssl, log);
  std::string text = "== vs layout\n" + pssl[0].layout + "\n== vs source\n" + pssl[0].source + "== ps layout\n" +
                     pssl[1].layout + "\n== ps source\n" + pssl[1].source;
  EXPECT_EQ(text, testsupport::ReadFileBytes(kHere + "golden/textured.pssl.txt"));
}

class ShaderTranslatorMesa : public GLBackEndTest {};

TEST_F(ShaderTranslatorMesa, GlslOutputsCompileAndLinkOnTheBackEndWithoutALog) {
  testsupport::TLogCapture log;
  for (const TPair& pair : BuiltinPairs()) {
    std::string messages;
    TGlslProgram program;
    ASSERT_TRUE(program.Parse(pair.vertex, pair.fragment, messages)) << messages;
    std::string container = kShaderContainerMagic;
    container += program.Translate(false, TargetGl100, kTranslatePackedEntry, messages);
    container += program.Translate(true, TargetGl100, kTranslatePackedEntry, messages);
    std::unique_ptr<TShader> shader(backEnd_->CreateShader());
    EXPECT_TRUE(shader->LoadFromBinary(container, pair.name.c_str())) << pair.name << messages;
    EXPECT_TRUE(shader->IsValid()) << pair.name;
  }
  EXPECT_EQ(log.Bytes(), "");
}

}  // namespace
