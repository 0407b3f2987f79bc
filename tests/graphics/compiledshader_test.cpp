#include "graphics/compiledshader.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include "base/base64.h"
#include "graphics/shadercontainer.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

const char kFailure[] = "decompressing shader failed";

// The claimed size is passed apart from the stream so that a test can make the two disagree.
std::string Text(int32_t claimedSize, const std::string& stream) {
  std::string payload(4, '\0');
  // Writes the lowest byte first: 23 becomes 17 00 00 00 in hex. Converting to unsigned before the
  // shift lets -1 come out as four FF bytes.
  for (int i = 0; i < 4; ++i) payload[i] = static_cast<char>(static_cast<uint32_t>(claimedSize) >> (8 * i));
  payload += stream;
  return "QSCBIN" + Base64Encode(reinterpret_cast<const unsigned char*>(payload.data()), static_cast<int>(payload.size()));
}

std::string Deflate(const std::string& data) {
  // compressBound gives an upper limit for the buffer; compress then replaces size with the real
  // length, to which the string is cut.
  uLongf size = compressBound(data.size());
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()), data.size());
  out.resize(size);
  return out;
}

// 23 bytes long, the size that the cases below claim when only the stream is at fault. The entry
// line gives language, stage, length of the layout text (0) and length of the body (5).
const std::string kContainer = "QSBIN\nglsl;vs;0;5;ABCDE";

struct TBrokenTextCase {
  const char* label;
  std::string text;
  // A text without the magic is turned down silently; one that has it but cannot be unpacked logs
  // exactly one line.
  bool logged;
};

class BrokenCompiledShaders : public testing::TestWithParam<TBrokenTextCase> {};

TEST_P(BrokenCompiledShaders, DecodeToNothing) {
  testsupport::TLogCapture log;
  EXPECT_EQ(DecodeCompiledShader(GetParam().text), "");
  auto lines = log.Lines();
  if (GetParam().logged) {
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(kFailure), std::string::npos);
  } else {
    EXPECT_TRUE(lines.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    CompiledShader, BrokenCompiledShaders,
    testing::Values(TBrokenTextCase{"shorter_than_magic", "QSCB", false},
                    TBrokenTextCase{"no_magic", "SOMETHING ELSE ENTIRELY", false},
                    TBrokenTextCase{"magic_only", "QSCBIN", true},
                    TBrokenTextCase{"payload_under_four_bytes", "QSCBINAAA=", true},
                    TBrokenTextCase{"not_a_zlib_stream", Text(23, "not zlib at all"), true},
                    TBrokenTextCase{"stream_cut_short", Text(23, Deflate(kContainer).substr(0, 8)), true},
                    TBrokenTextCase{"size_too_small", Text(10, Deflate(kContainer)), true},
                    // A claimed size far beyond what the stream can give is refused before
                    // anything is allocated for it.
                    TBrokenTextCase{"size_oversized", Text(0x7fffffff, Deflate(kContainer)), true},
                    TBrokenTextCase{"size_negative", Text(-1, Deflate(kContainer)), true}),
    [](const testing::TestParamInfo<TBrokenTextCase>& info) { return info.param.label; });

TEST(CompiledShader, MagicMayStandAnywhereButTheFirstSixBytesAreSkipped) {
  // The text is taken from its seventh byte on, wherever "QSCBIN" stands; what follows the
  // zlib stream is not read.
  std::string text = Text(static_cast<int32_t>(kContainer.size()), Deflate(kContainer));
  EXPECT_EQ(DecodeCompiledShader(text), kContainer);
  // The six leading characters are replaced and the magic stands only at the end, so finding it
  // and skipping six bytes are shown to be separate steps.
  EXPECT_EQ(DecodeCompiledShader("xxxxxx" + text.substr(6) + "QSCBIN"), kContainer);
}

// A container and its text written by an independent script from the byte format alone.
class ReferenceContainer : public testing::Test {
protected:
  void SetUp() override {
    WriteFileBytes(dir_.File("vs.txt"), vertexBody_);
    WriteFileBytes(dir_.File("ps.bin"), fragmentBody_);
    // After the two output paths the arguments come in fours: language, stage, layout text and
    // body file. The last entry has an empty layout and uses the second body again.
    auto result = testsupport::RunPythonScript(
        testsupport::SourceDir() + "/tests/graphics/shader_container_reference.py",
        {dir_.File("c.bin"), dir_.File("c.txt"), "glsl", "vs", "position;2;4;POSITION;uv;2;4;TEXCOORD;",
         dir_.File("vs.txt"), "hlsl4", "ps", "#color;0;4;_t_texel;0;5;#size;4;", dir_.File("ps.bin"), "glsl", "ps",
         "", dir_.File("ps.bin")});
    // A fatal failure in SetUp keeps the test body from running on a missing container.
    ASSERT_EQ(result.exitCode, 0);
    container_ = ReadFileBytes(dir_.File("c.bin"));
  }

  // Returns the whole result without checking it, because one test expects the tool to fail.
  testsupport::CommandResult Tool(const std::string& arguments) {
    return testsupport::RunCommand(testsupport::BinaryDir() + "/graphics/tools/shadertool " + arguments);
  }

  TempDir dir_;
  std::string vertexBody_ = "//gl_100\nattribute vec2 position;\nvoid main() {}\n";
  // The length 11 is given because the body holds a null byte, at which the constructor would
  // otherwise stop. It also holds semicolons and a newline, so a reader that looks for separators
  // instead of using the stored length would cut it short.
  std::string fragmentBody_ = std::string("DXBC\0\x01\x02;\n;\xfe", 11);
  std::string container_;
};

TEST_F(ReferenceContainer, ToolExtractsByteIdenticalBodies) {
  // The tool has to accept both forms, the plain container and its encoded text.
  for (const char* input : {"c.bin", "c.txt"}) {
    SCOPED_TRACE(input);
    std::string path = testsupport::ShellQuote(dir_.File(input));
    ASSERT_EQ(Tool("extract " + path + " glsl vs " + dir_.File("out_vs")).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(dir_.File("out_vs")), vertexBody_);
    ASSERT_EQ(Tool("extract " + path + " hlsl4 ps " + dir_.File("out_ps")).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(dir_.File("out_ps")), fragmentBody_);
    // The container has no entry for this language, so the tool has to report failure.
    EXPECT_NE(Tool("extract " + path + " metal ps " + dir_.File("none") + " 2>/dev/null").exitCode, 0);
  }
}

TEST_F(ReferenceContainer, ToolListsEveryEntry) {
  auto listed = Tool("list " + testsupport::ShellQuote(dir_.File("c.bin")));
  ASSERT_EQ(listed.exitCode, 0);
  // The columns are language, stage, layout length, body length and layout text. The last line
  // ends in a space because its layout is empty.
  EXPECT_EQ(listed.output,
            "glsl vs 38 " + std::to_string(vertexBody_.size()) + " position;2;4;POSITION;uv;2;4;TEXCOORD;\n"
            "hlsl4 ps 32 11 #color;0;4;_t_texel;0;5;#size;4;\n"
            "glsl ps 0 11 \n");
}

TEST_F(ReferenceContainer, TextDecodesToTheSameContainer) {
  EXPECT_EQ(DecodeCompiledShader(ReadFileBytes(dir_.File("c.txt"))), container_);
  TShaderSourceEntry entry;
  ASSERT_TRUE(ReadShaderEntry(container_, "c.bin", "hlsl4", "ps", entry));
  // The layout text names three things, but #size gives the total and is not a constant, so two
  // remain.
  ASSERT_EQ(entry.constants.size(), 2u);
  EXPECT_EQ(entry.constants[1].name, "_t_texel");
  EXPECT_EQ(entry.constants[1].typeCode, 5);
}

}  // namespace
