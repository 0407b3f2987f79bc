// The value types' natives where a reference needs many values: Color's FromHSV and ToHSV
// against python3's colorsys on 100,000 colours, and mat4's Div against python3's fractions on
// 1,000 random invertible matrices; with the singular and zero cases that must not trap.
#include "data/textrecord.h"
#include "script/builtins/inline_text.h"
#include "script/builtins/native_descriptors.h"
#include "script/builtins/script_strings.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

/// The routine of the nth form of a method of a type in the table.
template <class TRoutine>
TRoutine Method(const char* type, const char* name, int form = 0) {
  for (const NativeTypeRecord& record : NativeTypeTable()) {
    if (std::strcmp(record.name, type) != 0 || !record.methods) continue;
    for (const NativeMethodRecord* method = record.methods; method->name; ++method)
      if (std::strcmp(method->name, name) == 0 && form-- == 0) return reinterpret_cast<TRoutine>(method->routine);
  }
  ADD_FAILURE() << type << "." << name;
  return nullptr;
}

/// Numbers of a python3 program's output, hexadecimal floats included.
std::vector<double> PythonNumbers(const std::string& program) {
  testsupport::TempDir dir;
  const std::string path = dir.File("reference.py");
  testsupport::WriteFileBytes(path, program);
  const testsupport::CommandResult done = testsupport::RunCommand(std::string(testsupport::DebianPython()) + " " + path);
  EXPECT_EQ(done.exitCode, 0);
  std::vector<double> numbers;
  const char* at = done.output.c_str();
  for (char* end = nullptr;; at = end) {
    const double number = std::strtod(at, &end);
    if (end == at) break;
    numbers.push_back(number);
  }
  return numbers;
}

struct Colour {
  float r, g, b, a;
};

TEST(ValueNatives, HsvColoursAgreeWithColorsys) {
  const std::vector<double> numbers = PythonNumbers(R"(
import colorsys, random, struct
def f32(x): return struct.unpack('<f', struct.pack('<f', x))[0]
chooser = random.Random(17128)
for n in range(100000):
    h, s, v = (f32(chooser.random()) for _ in range(3))
    r, g, b = (f32(chooser.random()) for _ in range(3))
    out = colorsys.hsv_to_rgb(h, s, v) + colorsys.rgb_to_hsv(r, g, b)
    print(*(x.hex() for x in (h, s, v, r, g, b)), *(repr(x) for x in out))
)");
  ASSERT_EQ(numbers.size(), 12u * 100000);
  using FromHSV = void (*)(Colour*, float, float, float, float);
  using ToHSV = void (*)(Colour*, const Colour*);
  const auto fromHsv = Method<FromHSV>("Color", "FromHSV");
  const auto toHsv = Method<ToHSV>("Color", "ToHSV");
  int worse = 0;
  for (size_t at = 0; at < numbers.size(); at += 12) {
    const double* n = &numbers[at];
    Colour rgb{}, hsv{};
    fromHsv(&rgb, static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]), 0.25f);
    const Colour source{static_cast<float>(n[3]), static_cast<float>(n[4]), static_cast<float>(n[5]), 0.75f};
    toHsv(&hsv, &source);
    const double got[] = {rgb.r, rgb.g, rgb.b, hsv.r, hsv.g, hsv.b};
    for (int k = 0; k < 6; ++k) {
      // A hue of 1 and one of 0 are the same colour.
      const double difference = std::fabs(got[k] - n[6 + k]);
      const bool same = difference <= 1e-6 || (k == 3 && std::fabs(difference - 1) <= 1e-6);
      if (!same && worse++ < 5) ADD_FAILURE() << "colour " << at / 12 << " value " << k << ": " << got[k] << " against " << n[6 + k];
    }
    ASSERT_EQ(rgb.a, 0.25f);
    ASSERT_EQ(hsv.a, 0.75f);
  }
  EXPECT_EQ(worse, 0);
}

TEST(ValueNatives, Mat4DivisionAgreesWithExactFractions) {
  // b's condition number stays below 1,000, so that single precision can hold 1e-4.
  const std::vector<double> numbers = PythonNumbers(R"(
import random
from fractions import Fraction as F
def inverse(m):
    n = [row[:] + [F(int(i == j)) for j in range(4)] for i, row in enumerate(m)]
    for c in range(4):
        p = next((r for r in range(c, 4) if n[r][c] != 0), None)
        if p is None: return None
        n[c], n[p] = n[p], n[c]
        pivot = n[c][c]
        n[c] = [x / pivot for x in n[c]]
        for r in range(4):
            if r != c and n[r][c] != 0:
                factor = n[r][c]
                n[r] = [x - factor * y for x, y in zip(n[r], n[c])]
    return [row[4:] for row in n]
def norm(m): return max(sum(abs(x) for x in row) for row in m)
chooser = random.Random(128)
made = 0
while made < 1000:
    a = [[F(chooser.randint(-64, 64), 8) for _ in range(4)] for _ in range(4)]
    b = [[F(chooser.randint(-64, 64), 8) for _ in range(4)] for _ in range(4)]
    inv = inverse(b)
    if inv is None or norm(b) * norm(inv) > 1000: continue
    q = [[sum(a[r][k] * inv[k][c] for k in range(4)) for c in range(4)] for r in range(4)]
    # Column-major, as the script's mat4 holds them.
    for m in (a, b, q):
        print(*(float(m[r][c]) for c in range(4) for r in range(4)))
    made += 1
)");
  ASSERT_EQ(numbers.size(), 48u * 1000);
  struct M4 {
    float m[16];
  };
  using Div = void (*)(M4*, const M4*, const M4*);
  using DivAssign = void (*)(M4*, const M4*);
  const auto div = Method<Div>("mat4", "Div");
  const auto divAssign = Method<DivAssign>("mat4", "DivAssign");
  for (size_t at = 0; at < numbers.size(); at += 48) {
    M4 a, b, q;
    double largest = 0;
    for (int k = 0; k < 16; ++k) {
      a.m[k] = static_cast<float>(numbers[at + k]);
      b.m[k] = static_cast<float>(numbers[at + 16 + k]);
      largest = std::fmax(largest, std::fabs(numbers[at + 32 + k]));
    }
    div(&q, &a, &b);
    M4 inPlace = a;
    divAssign(&inPlace, &b);
    for (int k = 0; k < 16; ++k) {
      ASSERT_LE(std::fabs(q.m[k] - numbers[at + 32 + k]), 1e-4 * largest) << "matrix " << at / 48 << " element " << k;
      ASSERT_EQ(inPlace.m[k], q.m[k]);
    }
  }
}

TEST(ValueNatives, SingularMatricesAndZeroVectorsGiveFloatResultsWithoutTrapping) {
  struct M4 {
    float m[16];
  };
  M4 a{}, zero{}, q{};
  for (int k = 0; k < 16; ++k) a.m[k] = static_cast<float>(k);
  Method<void (*)(M4*, const M4*, const M4*)>("mat4", "Div")(&q, &a, &zero);
  for (float element : q.m) EXPECT_FALSE(std::isfinite(element));
  float v[3] = {0, 0, 0};
  Method<void (*)(float*)>("vec3", "Normalize")(v);
  EXPECT_TRUE(std::isnan(v[0]));
  float divided[2];
  const float one[2] = {1, -1};
  Method<void (*)(float*, const float*, float)>("vec2", "Div")(divided, one, 0.0f);
  EXPECT_EQ(divided[0], INFINITY);
  EXPECT_EQ(divided[1], -INFINITY);
}

TEST(ValueNatives, InitsThatTheTypeLeavesOpenZeroTheValue) {
  for (const auto& [type, size] : {std::pair<const char*, size_t>{"userdata", 8}, {"b2Transform", 16}}) {
    unsigned char value[16];
    std::memset(value, 0x7f, sizeof value);
    Method<void (*)(void*)>(type, "Init")(value);
    for (size_t at = 0; at < size; ++at) EXPECT_EQ(value[at], 0) << type << " byte " << at;
  }
}

TEST(ValueNatives, TextFormsQuoteTheTextAndTurnTheSoundsSeparators) {
  struct Case {
    const char* text;
    const char* sound;
    int32_t language;
    const char* expected;
  };
  const Case cases[] = {
      {"", "", -1, "{text='',sound='',language=-1}"},
      {"it's a\\b", "speech\\hall\\1.ogg", 3, "{text='it\\'s a\\\\b',sound='speech/hall/1.ogg',language=3}"},
      {"''", "a/b", 0, "{text='\\'\\'',sound='a/b',language=0}"},
  };
  using ToString = void (*)(TScriptString*, const TTextRecord*);
  const auto toString = Method<ToString>("text", "ToString");
  for (const Case& c : cases) {
    TTextRecord record;
    record.text = c.text;
    record.speechPath = c.sound;
    record.language = c.language;
    TScriptString result;
    toString(&result, &record);
    EXPECT_EQ(ScriptStringText(&result), c.expected);
    result.Free();
  }
}

}  // namespace
