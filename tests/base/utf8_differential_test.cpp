// The UTF-8 codec against Python's codecs over random and exhaustive edge-class inputs.
#include "base/tstring.h"

#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

// Python's UTF-8 decoder with errors dropped per maximal invalid subpart, except that encoded
// surrogates (ED A0..BF 80..BF) pass through as units. Units leave as UTF-16, as our decoder
// writes them. The encoder model pairs surrogates with Python's UTF-16 codec, dropping lone ones.
constexpr const char* kModel = R"(import codecs, sys

def drop_but_pass_surrogates(e):
    b, i = e.object, e.start
    if b[i] == 0xED and i + 2 < len(b) and 0xA0 <= b[i + 1] <= 0xBF and 0x80 <= b[i + 2] <= 0xBF:
        return chr(0xD000 | ((b[i + 1] & 0x3F) << 6) | (b[i + 2] & 0x3F)), i + 3
    return '', e.end

codecs.register_error('drop_pass_surrogates', drop_but_pass_surrogates)

with open(sys.argv[1]) as src, open(sys.argv[2], 'w') as dst:
    for line in src:
        text = bytes.fromhex(line.strip()).decode('utf-8', 'drop_pass_surrogates')
        dst.write(text.encode('utf-16-le', 'surrogatepass').hex() + '\n')

with open(sys.argv[3]) as src, open(sys.argv[4], 'w') as dst:
    for line in src:
        line = line.strip()
        units = [int(line[k:k + 8], 16) for k in range(0, len(line), 8)]
        utf16 = b''.join(chr(u).encode('utf-16-le', 'surrogatepass') for u in units)
        dst.write(utf16.decode('utf-16-le', 'ignore').encode('utf-8').hex() + '\n')
)";

constexpr char kHex[] = "0123456789abcdef";

// Writes a fixed number of digits, highest first, so that the model can cut a line into equal
// pieces: 0xE9 with two digits gives "e9".
void AppendHex(std::string& out, uint32_t value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 15];
}

// Reads lower-case digits only, the form that Python's hex() writes. The caller makes sure that
// all the digits lie within the text.
uint32_t ReadHex(const std::string& text, size_t at, int digits) {
  uint32_t v = 0;
  for (int i = 0; i < digits; ++i) {
    char c = text[at + static_cast<size_t>(i)];
    v = v * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
  }
  return v;
}

// Any code point as 1 to 4 bytes, without validity checks (so overlong and too-big forms too).
std::string EncodeRaw(uint32_t cp, int length) {
  std::string out;
  if (length == 1) return std::string(1, static_cast<char>(cp & 0x7F));
  // Indexed by length. The first two entries are never used, as length 1 has returned already.
  static const unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
  // The lead byte takes the bits above the continuation bytes, six for each of them. The value
  // 0x2F in two bytes gives C0 AF, an overlong form that a decoder has to refuse.
  out += static_cast<char>(kLead[length] | (cp >> (6 * (length - 1))));
  for (int k = length - 2; k >= 0; --k) out += static_cast<char>(0x80 | ((cp >> (6 * k)) & 0x3F));
  return out;
}

// Joins up to nine pieces, valid and broken ones mixed, so that errors also occur next to good
// characters and next to each other. With no pieces the input is empty.
std::string RandomBytes(std::mt19937& rng) {
  std::string s;
  int pieces = static_cast<int>(rng() % 10);
  for (int p = 0; p < pieces; ++p) {
    switch (rng() % 8) {
      case 0: s += static_cast<char>(rng() % 0x80); break;
      case 1: s += static_cast<char>(0x80 + rng() % 0x80); break;
      case 2: s += EncodeRaw(0x80 + rng() % 0x780, 2); break;
      case 3: s += EncodeRaw(0x800 + rng() % 0xF800, 3); break;  // surrogates included
      case 4: s += EncodeRaw(0x10000 + rng() % 0x100000, 4); break;
      case 5: {  // overlong: a value in a longer form than it needs
        int len = 2 + static_cast<int>(rng() % 3);
        // The limits are the first values that really need the length: 0x80 for two bytes, 0x800
        // for three, 0x10000 for four. Anything below them is overlong.
        s += EncodeRaw(rng() % (len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000), len);
        break;
      }
      case 6: s += EncodeRaw(0x110000 + rng() % 0xF0000, 4); break;  // above U+10FFFF
      default: {  // a truncated sequence
        // The value can be too big for the length drawn. Its upper bits then change the lead byte:
        // 0x10000 in three bytes starts with F0, which announces four.
        std::string full = EncodeRaw(0x80 + rng() % 0x10FF80, 2 + static_cast<int>(rng() % 3));
        // Keeps at least one byte and cuts at least one: of four bytes, one to three remain.
        s += full.substr(0, 1 + rng() % (full.size() - 1));
      }
    }
  }
  return s;
}

// Covers each single byte and each pair of bytes, then longer sequences with just a few values in
// the later places, where the decoder's choices differ. That makes 65,792 short inputs, 5,120 with
// three-byte leads and 4,096 with four-byte leads.
std::vector<std::string> EdgeClassBytes() {
  std::vector<std::string> out;
  for (int a = 0; a < 256; ++a) {
    out.push_back(std::string(1, static_cast<char>(a)));
    for (int b = 0; b < 256; ++b) out.push_back({static_cast<char>(a), static_cast<char>(b)});
  }
  // The ends of the continuation range, an ASCII letter and two lead bytes. The last three break
  // the sequence and must themselves be looked at again as a new start.
  const unsigned char thirds[] = {0x80, 0xBF, 0x41, 0xC3, 0xE2};
  for (int lead = 0xE0; lead <= 0xEF; ++lead)
    for (int b = 0x80; b <= 0xBF; ++b)
      for (unsigned char c : thirds) out.push_back({char(lead), char(b), char(c)});
  const unsigned char fourths[] = {0x80, 0xBF, 0x41};
  for (int lead = 0xF0; lead <= 0xF7; ++lead)
    for (int b = 0x80; b <= 0xBF; ++b)
      for (unsigned char c : {0x80, 0xBF}) {
        out.push_back({char(lead), char(b), char(c)});
        // The z at the end shows whether decoding goes on at the right byte after a good or a
        // dropped sequence.
        for (unsigned char d : fourths) out.push_back({char(lead), char(b), char(c), char(d), 'z'});
      }
  return out;
}

std::vector<uint32_t> RandomUnits(std::mt19937& rng) {
  std::vector<uint32_t> units(rng() % 10);
  for (auto& u : units) {
    switch (rng() % 7) {
      case 0: u = rng() % 0x80; break;
      case 1: u = 0x80 + rng() % 0x780; break;
      // This range runs up to 0xFFFF and so contains surrogates as well.
      case 2: u = 0x800 + rng() % 0xF800; break;
      case 3: u = 0xD800 + rng() % 0x400; break;
      case 4: u = 0xDC00 + rng() % 0x400; break;
      case 5: u = 0x10000 + rng() % 0x100000; break;  // one unit above the BMP
      default: u = rng() % 2 ? 0xD83D : 0xDE00;       // halves that often pair up
    }
  }
  return units;
}

TEST(Utf8Differential, AgreesWithPythonCodec) {
  // The seed is fixed, so a failure comes back on the next run. Both random lists draw from this
  // one generator, so changing the number of byte inputs also changes the unit inputs.
  std::mt19937 rng(2026);
  std::vector<std::string> inputs = EdgeClassBytes();
  for (int i = 0; i < 100000; ++i) inputs.push_back(RandomBytes(rng));
  std::vector<std::vector<uint32_t>> unitInputs;
  for (int i = 0; i < 100000; ++i) unitInputs.push_back(RandomUnits(rng));

  // One line per input, and an empty input is an empty line. The model answers line by line, so
  // the results are matched to the inputs by order alone.
  std::string decodeIn, encodeIn;
  for (const auto& s : inputs) {
    for (unsigned char b : s) AppendHex(decodeIn, b, 2);
    decodeIn += '\n';
  }
  for (const auto& units : unitInputs) {
    for (uint32_t u : units) AppendHex(encodeIn, u, 8);
    encodeIn += '\n';
  }
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir.File("model.py"), kModel);
  testsupport::WriteFileBytes(dir.File("decode.in"), decodeIn);
  testsupport::WriteFileBytes(dir.File("encode.in"), encodeIn);
  std::string command = std::string(testsupport::DebianPython());
  // The order of the names is the order in which the model reads its arguments: the input and
  // output of decoding, then those of encoding. One Python process handles all the inputs.
  for (const char* name : {"model.py", "decode.in", "decode.out", "encode.in", "encode.out"})
    command += " " + testsupport::ShellQuote(dir.File(name));
  ASSERT_EQ(testsupport::RunCommand(command).exitCode, 0);

  std::istringstream decoded(testsupport::ReadFileBytes(dir.File("decode.out")));
  int mismatches = 0, surrogatesPassed = 0;
  for (const auto& s : inputs) {
    std::string line;
    ASSERT_TRUE(std::getline(decoded, line));
    std::vector<uint32_t> expected;
    for (size_t k = 0; k + 4 <= line.size(); k += 4) {  // UTF-16-LE: low byte first
      uint32_t le = ReadHex(line, k, 4);
      // Swaps the two bytes back: U+00E9 arrives as "e900", is read as 0xE900 and becomes 0x00E9.
      expected.push_back(((le & 0xFF) << 8) | (le >> 8));
    }
    const int len = static_cast<int>(s.size());
    int need = UTF8ToWideChars(0, s.data(), len, nullptr, 0);
    // The extra element gives out.data() storage to point to even when nothing is decoded.
    std::vector<wchar_t> out(static_cast<size_t>(need) + 1);
    int got = UTF8ToWideChars(0, s.data(), len, out.data(), need);
    // One unit less than needed must fail. A need of 1 is left out because it would pass size 0,
    // the size used for measuring.
    if (need > 1) EXPECT_EQ(UTF8ToWideChars(0, s.data(), len, out.data(), need - 1), -1);
    // A failed conversion returns -1, which must not become the end of the range.
    std::vector<uint32_t> units(out.begin(), out.begin() + std::max(got, 0));
    if (units != expected || got != need) {
      // Every mismatch is counted but only the first five are printed, so a broken codec doesn't
      // flood the log.
      if (++mismatches <= 5) ADD_FAILURE() << "decode " << testing::PrintToString(s);
    }
    // Counts surrogate units from inputs that contain an ED byte, the lead byte of encoded
    // surrogates. Halves of a pair from a four-byte character in the same input count too.
    for (uint32_t u : units) surrogatesPassed += s.find('\xED') != std::string::npos && u >= 0xD800 && u <= 0xDFFF;
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(surrogatesPassed, 0);

  std::istringstream encoded(testsupport::ReadFileBytes(dir.File("encode.out")));
  // The counter is shared with the decoding half, so it starts again here.
  mismatches = 0;
  for (const auto& units : unitInputs) {
    std::string line;
    ASSERT_TRUE(std::getline(encoded, line));
    std::string expected;
    for (size_t k = 0; k + 2 <= line.size(); k += 2) expected += static_cast<char>(ReadHex(line, k, 2));
    // One wchar_t for each unit, so values above 0xFFFF reach the encoder whole and not as pairs.
    std::vector<wchar_t> src(units.begin(), units.end());
    const int len = static_cast<int>(src.size());
    int need = WideToUTF8Chars(0, src.data(), len, nullptr, 0);
    std::string out(static_cast<size_t>(need), '\0');
    int got = WideToUTF8Chars(0, src.data(), len, out.data(), need);
    if (need > 1) EXPECT_EQ(WideToUTF8Chars(0, src.data(), len, out.data(), need - 1), -1);
    if (out != expected || got != need) {
      if (++mismatches <= 5) ADD_FAILURE() << "encode " << testing::PrintToString(units);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
