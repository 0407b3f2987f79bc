/*
 * Exercises the shader container in both directions: picking one entry out of packed bytes, and
 * appending entries that are then listed and read back. An entry is language;stage;header
 * length;header and then body length;body, with no separator after the header or the body, so the
 * lengths alone show where the next entry starts. The parameterised suites pass hand-written
 * containers to ReadShaderEntry and bare header texts to ParseShaderHeader. A log capture is set
 * up before each parameterised read, because a refused read must log one line and a successful one
 * nothing.
 */
#include "graphics/shadercontainer.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

namespace {

// The line feed is part of the magic, so the first entry starts at byte 6.
const std::string kMagic = "QSBIN\n";

std::string LastLogLine(const testsupport::TLogCapture& log) {
  auto lines = log.Lines();
  // Calling back() on an empty vector is undefined, so a silent log becomes an empty string and
  // the comparison simply fails.
  return lines.empty() ? std::string() : lines.back();
}

bool EndsWith(const std::string& text, const std::string& tail) {
  // The size test has to come first: for a text shorter than the tail the unsigned subtraction
  // would wrap, and compare would throw out_of_range.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

struct TBadContainerCase {
  const char* label;
  std::string container;
  const char* message;
};

class BadContainers : public testing::TestWithParam<TBadContainerCase> {};

TEST_P(BadContainers, FailWithTheirMessageAndAnEmptyEntry) {
  testsupport::TLogCapture log;
  TShaderSourceEntry entry;
  // These stale values show that a failed read clears the entry instead of leaving what an earlier
  // read put there.
  entry.body = "left over";
  entry.constantsTotal = 9;
  EXPECT_FALSE(ReadShaderEntry(GetParam().container, "game.bin", "glsl", "vs", entry));
  EXPECT_TRUE(entry.body.empty());
  EXPECT_TRUE(entry.inputs.empty());
  EXPECT_TRUE(entry.constants.empty());
  EXPECT_EQ(entry.constantsTotal, 0);
  // Comparing the end of the line leaves room for whatever the logger writes before the message.
  EXPECT_TRUE(EndsWith(LastLogLine(log), GetParam().message)) << LastLogLine(log);
  EXPECT_EQ(log.Lines().size(), 1u);
}

// Containers of 0, 4 and 6 bytes count as absent, even when the 6 are the correct magic. A longer
// one whose magic differs is incompatible. Whatever follows a good magic without giving a whole
// glsl;vs entry is reported by language, so a ps entry alone still reads as "doesnt contain glsl".
// In body_cut_short the length says 5 but 4 bytes remain.
INSTANTIATE_TEST_SUITE_P(
    ShaderContainer, BadContainers,
    testing::Values(
        TBadContainerCase{"empty", "", "Shader Binary doesnt exist game.bin"},
        TBadContainerCase{"only_magic", kMagic, "Shader Binary doesnt exist game.bin"},
        TBadContainerCase{"truncated_magic", "QSBI", "Shader Binary doesnt exist game.bin"},
        TBadContainerCase{"wrong_magic", "QSBIX\nglsl;vs;0;1;A", "Shader Binary incompatible game.bin"},
        TBadContainerCase{"stray_byte", kMagic + "x", "Shader Binary doesnt contain glsl game.bin"},
        TBadContainerCase{"other_stage", kMagic + "glsl;ps;0;1;A", "Shader Binary doesnt contain glsl game.bin"},
        // A length running past the end ends the scan rather than reading beyond the data.
        TBadContainerCase{"body_too_long", kMagic + "glsl;vs;0;99;ABC", "Shader Binary doesnt contain glsl game.bin"},
        TBadContainerCase{"header_too_long", kMagic + "glsl;vs;2000000000;1;A",
                          "Shader Binary doesnt contain glsl game.bin"},
        TBadContainerCase{"body_cut_short", kMagic + "glsl;vs;0;5;ABCD", "Shader Binary doesnt contain glsl game.bin"},
        // The line feed becomes part of the next language field.
        TBadContainerCase{"line_feed_between", kMagic + "glsl;ps;0;1;A\nglsl;vs;0;1;B",
                          "Shader Binary doesnt contain glsl game.bin"}),
    [](const testing::TestParamInfo<TBadContainerCase>& info) { return info.param.label; });

struct TReadCase {
  const char* label;
  // Held as std::string because binary_body has a NUL inside, where a C string would end.
  std::string container;
  const char* language;
  const char* stage;
  std::string body;
};

class Entries : public testing::TestWithParam<TReadCase> {};

TEST_P(Entries, YieldTheirBody) {
  testsupport::TLogCapture log;
  TShaderSourceEntry entry;
  ASSERT_TRUE(ReadShaderEntry(GetParam().container, "memory-file", GetParam().language, GetParam().stage, entry));
  EXPECT_EQ(entry.body, GetParam().body);
  EXPECT_TRUE(log.Lines().empty());
}

// In after_skipped_entries the scan steps over header "abc" and body "xy", then over body "Pgl",
// whose last letters look like the start of a language. The entry it wants has the one-byte header
// ";", so a search for the next semicolon would misread it. With both lengths at -5 the next entry
// starts right after the second length. The 17 in binary_body counts 13 bytes of fields and 4 of
// body.
INSTANTIATE_TEST_SUITE_P(
    ShaderContainer, Entries,
    testing::Values(TReadCase{"plain", kMagic + "glsl;vs;0;5;ABCDE", "glsl", "vs", "ABCDE"},
                    TReadCase{"first_of_two_wins", kMagic + "glsl;vs;0;1;Aglsl;vs;0;1;B", "glsl", "vs", "A"},
                    TReadCase{"after_skipped_entries", kMagic + "hlsl4;vs;3;abc2;xyglsl;ps;0;3;Pglglsl;vs;1;;4;VVVV",
                              "glsl", "vs", "VVVV"},
                    TReadCase{"language_compared_in_length", kMagic + "glsl3;vs;0;1;Aglsl;vs;0;1;B", "glsl", "vs",
                              "B"},
                    TReadCase{"negative_lengths_are_zero", kMagic + "glsl;vs;-5;-5;glsl;ps;0;2;ok", "glsl", "ps",
                              "ok"},
                    TReadCase{"binary_body", kMagic + std::string("metal;ps;0;4;\0;\n\xff", 17), "metal", "ps",
                              std::string("\0;\n\xff", 4)}),
    [](const testing::TestParamInfo<TReadCase>& info) { return info.param.label; });

TEST(ShaderContainer, HeaderGivesInputsConstantsAndTotal) {
  // The type code is optional: mvp_mat is followed by another name and gets 0, while _t_texel and
  // depth carry 5 and 1.
  std::string header = "position;2;4;POSITION;uv;2;4;TEXCOORD;#mvp_mat;0;_t_texel;0;5;depth;16;1;#size;17;";
  std::string container = kMagic + "hlsl4;vs;" + std::to_string(header.size()) + ";" + header + "3;xyz";
  TShaderSourceEntry entry;
  ASSERT_TRUE(ReadShaderEntry(container, "c", "hlsl4", "vs", entry));
  ASSERT_EQ(entry.inputs.size(), 2u);
  EXPECT_EQ(entry.inputs[1].name, "uv");
  EXPECT_EQ(entry.inputs[1].components, 2);
  EXPECT_EQ(entry.inputs[1].componentBytes, 4);
  EXPECT_EQ(entry.inputs[1].semantic, "TEXCOORD");
  ASSERT_EQ(entry.constants.size(), 3u);
  EXPECT_EQ(entry.constants[0].name, "mvp_mat");
  EXPECT_EQ(entry.constants[0].typeCode, 0);
  EXPECT_EQ(entry.constants[1].name, "_t_texel");
  EXPECT_EQ(entry.constants[1].typeCode, 5);
  // Offsets count four-byte components, so depth follows the 16 floats of the matrix and the total
  // is 17.
  EXPECT_EQ(entry.constants[2].offset, 16);
  EXPECT_EQ(entry.constantsTotal, 17);
  EXPECT_EQ(entry.body, "xyz");
}

TEST(ShaderContainer, FragmentHeaderWithOneConstant) {
  TShaderSourceEntry entry;
  // The 17 is the exact length of "#color;0;#size;4;", so the body length 3 begins right behind
  // it.
  ASSERT_TRUE(ReadShaderEntry(kMagic + "hlsl4;ps;17;#color;0;#size;4;3;xyz", "c", "hlsl4", "ps", entry));
  ASSERT_EQ(entry.constants.size(), 1u);
  EXPECT_EQ(entry.constants[0].name, "color");
  EXPECT_EQ(entry.constants[0].offset, 0);
  EXPECT_EQ(entry.constants[0].typeCode, 0);
  EXPECT_EQ(entry.constantsTotal, 4);
  EXPECT_TRUE(entry.inputs.empty());
  EXPECT_EQ(entry.body, "xyz");
}

struct THeaderCase {
  const char* label;
  const char* header;
  std::vector<std::tuple<std::string, int, int>> constants;
  int total;
  size_t inputCount;
};

class Headers : public testing::TestWithParam<THeaderCase> {};

TEST_P(Headers, Parse) {
  TShaderSourceEntry entry;
  ParseShaderHeader(GetParam().header, entry);
  std::vector<std::tuple<std::string, int, int>> constants;
  for (const TShaderConstant& c : entry.constants) constants.emplace_back(c.name, c.offset, c.typeCode);
  EXPECT_EQ(constants, GetParam().constants);
  EXPECT_EQ(entry.constantsTotal, GetParam().total);
  EXPECT_EQ(entry.inputs.size(), GetParam().inputCount);
}

// Without a #size field the total stays 0, and an input list cut off after "p;2" still yields one
// input. In garbage_digits, "1x" becomes 10 + 72 = 82, and the empty size field gives 0.
INSTANTIATE_TEST_SUITE_P(
    ShaderContainer, Headers,
    testing::Values(
        THeaderCase{"pairs_and_triples_mixed", "#a;0;1;b;4;#size;5;", {{"a", 0, 1}, {"b", 4, 0}}, 5, 0},
        THeaderCase{"no_size_field", "#a;0;b;4;", {{"a", 0, 0}, {"b", 4, 0}}, 0, 0},
        THeaderCase{"hash_as_last_byte", "p;2;4;POSITION;#", {}, 0, 1},
        THeaderCase{"no_hash", "p;2;4;POSITION;q;3;4;TEXCOORD;", {}, 0, 2},
        THeaderCase{"negative_offset", "#a;-3;#size;1;", {{"a", -3, 0}}, 1, 0},
        THeaderCase{"inputs_cut_short", "p;2", {}, 0, 1},
        // Numbers take any bytes as digits, unchecked.
        THeaderCase{"garbage_digits", "#a;1x;#size;;", {{"a", 10 + ('x' - '0'), 0}}, 0, 0}),
    [](const testing::TestParamInfo<THeaderCase>& info) { return info.param.label; });

TEST(ShaderContainer, WrittenEntriesListAndReadBack) {
  std::string container = kShaderContainerMagic;
  // The second body holds a NUL and a semicolon, so its length is passed explicitly and the round
  // trip must not treat either byte as an end.
  std::vector<TShaderContainerEntry> written = {
      {"glsl", "vs", "position;2;4;POSITION;", "void main() {}"},
      {"hlsl4", "ps", "#color;0;4;#size;4;", std::string("DXBC\0\x01;", 7)},
  };
  for (const auto& entry : written) AppendShaderEntry(container, entry);
  auto listed = ListShaderEntries(container);
  // The assertion stops the test before the loop can index past the end of written.
  ASSERT_EQ(listed.size(), 2u);
  for (size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(listed[i].language, written[i].language);
    EXPECT_EQ(listed[i].stage, written[i].stage);
    EXPECT_EQ(listed[i].header, written[i].header);
    EXPECT_EQ(listed[i].body, written[i].body);
  }
  TShaderSourceEntry entry;
  ASSERT_TRUE(ReadShaderEntry(container, "c", "hlsl4", "ps", entry));
  EXPECT_EQ(entry.constants.at(0).typeCode, 4);
}

}  // namespace
