// Sprites of scripts on a renderer in an off-screen context: nine-patches against ImageMagick's
// crops, the memory loaders against the format tools' own decoders, and bad bytes.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/log.h"
#include "tests/lua/lua_gpu_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// Draws sprites from Lua chunks into a frame of this size and compares the pixels with what
// command-line picture tools make of the same files. Shell writes the pictures, the chunk loads
// them by path or from a global string of bytes, and Drawn turns the finished frame into RGB.
// Values and error texts that need no frame are read through Results. The width is also the row
// stride that Corner relies on.
constexpr int kWidth = 128, kHeight = 64;

// Each of the nine regions of the 16 x 16 picture (borders 4) has a colour of its own.
const char* const kRegionColors[9] = {"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#ff00ff",
                                      "#00ffff", "#804000", "#408000", "#004080"};

class LuaSprites : public luatest::LuaGpuTest {
protected:
  void SetUp() override { StartGpu(kWidth, kHeight); }

  /// RGB of a frame (RGBA rows from the top).
  static std::string Rgb(const std::string& rgba) {
    std::string rgb;
    // Copies three bytes of each four and so drops the alpha; an incomplete group at the end is
    // left out.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) rgb.append(rgba, i, 3);
    return rgb;
  }
  /// The frame the chunk draws, as RGB; a Lua error fails the test.
  std::string Drawn(const std::string& code) {
    std::string error;
    // The chunk runs inside the frame callback, so its error is carried out in a variable and
    // checked once the frame is finished.
    const std::string frame = Frame([&] { error = Run(code); });
    EXPECT_EQ(error, "") << code;
    return Rgb(frame);
  }
  /// The top-left width x height RGB of a frame.
  static std::string Corner(const std::string& rgb, int width, int height) {
    std::string corner;
    // Rows are found by the full frame's stride of kWidth * 3 bytes, so rgb must be a whole frame
    // and not an already cropped one.
    for (int y = 0; y < height; ++y) corner.append(rgb, size_t(y) * kWidth * 3, size_t(width) * 3);
    return corner;
  }
  /// The pixels after a header of `lines` text lines (a PAM's ends with "ENDHDR").
  static std::string PixelsAfterHeader(const std::string& file, const std::string& last) {
    // Takes the first place where the marker occurs, and the pixels start after the newline ending
    // that line. In the header "P6, 20 10, 255" the marker 255 is unique; a picture 255 wide would
    // match too early. A missing marker gives an empty string, which the callers' size check then
    // reports.
    const size_t end = file.find(last);
    return end == std::string::npos ? std::string() : file.substr(file.find('\n', end) + 1);
  }
  /// The sprite's width after the chunk made it as `s`.
  std::string WidthOf(const std::string& make) { return Results(make + " return s.width, s.height"); }
};

TEST_F(LuaSprites, NinePatchesEqualImageMagicksPointScaledCrops) {
  // Antialiasing is off so that each region keeps hard edges and exactly its own colour, which the
  // pixel-for-pixel comparison needs.
  std::string draw = "convert -size 16x16 xc:black +antialias";
  const int edges[4] = {0, 4, 12, 16};
  // Region i lies in column i % 3 and row i / 3. For i = 5 that is column 2, row 1, hence the
  // rectangle 12,4 to 15,11; the 1 is taken off because ImageMagick's far corner belongs to the
  // rectangle.
  for (int i = 0; i < 9; ++i)
    draw += std::string(" -fill '") + kRegionColors[i] + "' -draw 'rectangle " + std::to_string(edges[i % 3]) + "," +
            std::to_string(edges[i / 3]) + " " + std::to_string(edges[i % 3 + 1] - 1) + "," +
            std::to_string(edges[i / 3 + 1] - 1) + "'";
  Shell(draw + " nine.png");
  struct Case {
    TRect destination;
  };
  // The first destination stretches the middle to 92 x 42. The second is only 6 wide, less than
  // the two borders of 4 together, so its middle column vanishes.
  for (const Case& c : {Case{{10, 6, 100, 50}}, Case{{115, 10, 6, 20}}}) {
    const TRect& d = c.destination;
    // Columns: the left border, the middle (none when too narrow) and the rest.
    const int middleWidth = std::max(0, d.width - 8), middleHeight = std::max(0, d.height - 8);
    // For the width 6 the columns are 0, 4, 4, 6: the left border keeps its 4 pixels, the middle
    // has none and the right border is squeezed from 4 into 2. The height 20 gives the rows 0, 4,
    // 16, 20.
    const int columns[4] = {0, 4, 4 + middleWidth, d.width}, rows[4] = {0, 4, 4 + middleHeight, d.height};
    std::string reference = "convert -size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) + " xc:black";
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column) {
        const int w = columns[column + 1] - columns[column], h = rows[row + 1] - rows[row];
        // A vanished column or row has no pixels to composite, and a resize to zero would be no
        // valid request.
        if (w <= 0 || h <= 0) continue;
        const int sw = edges[column + 1] - edges[column], sh = edges[row + 1] - edges[row];
        // Each piece is cut from the source grid and scaled on its own. The repage drops the
        // offset the crop leaves behind, the exclamation mark lets the proportions change, and the
        // point filter keeps colours unmixed.
        reference += " \\( nine.png -crop " + std::to_string(sw) + "x" + std::to_string(sh) + "+" +
                     std::to_string(edges[column]) + "+" + std::to_string(edges[row]) + " +repage -filter point -resize " +
                     std::to_string(w) + "x" + std::to_string(h) + "! \\) -geometry +" + std::to_string(d.x + columns[column]) +
                     "+" + std::to_string(d.y + rows[row]) + " -composite";
      }
    const std::string expected = Shell(reference + " -depth 8 rgb:-");
    const std::string drawn = Drawn("local s = graphics.loadFromFile('qelpath:" + File("nine.png") +
                                    "') graphics.drawSpriteWithNineRect(s, {x = " + std::to_string(d.x) +
                                    ", y = " + std::to_string(d.y) + ", width = " + std::to_string(d.width) +
                                    ", height = " + std::to_string(d.height) + "}, {x = 4, y = 4, width = 4, height = 4})");
    ASSERT_EQ(drawn.size(), expected.size());
    // An all-black reference would let a frame in which nothing was drawn pass the comparison
    // below.
    ASSERT_NE(expected, std::string(expected.size(), '\0'));
    // Differing pixels are counted so that a failure prints one number instead of two frames of
    // raw bytes.
    int differing = 0;
    for (size_t i = 0; i < drawn.size(); i += 3) differing += drawn.compare(i, 3, expected, i, 3) != 0;
    EXPECT_EQ(differing, 0) << d.width << " x " << d.height;
  }
}

TEST_F(LuaSprites, MemoryLoadersGiveTheFormatToolsPixels) {
  // The gradient changes from row to row and the single white point sits near one corner, so a
  // flipped or shifted picture cannot match. The WebP is lossless and must agree exactly, while
  // the JPEG may be off by one step per channel.
  Shell("convert -size 20x10 gradient:'#ff8000'-'#0040ff' -fill white -draw 'point 3,3' -depth 8 x.png && "
        "cwebp -quiet -lossless x.png -o x.webp && convert x.png x.ppm && cjpeg -quality 90 x.ppm > x.jpg");
  struct Case {
    const char* function;
    const char* file;
    std::string reference;
    int tolerance;
  };
  const Case cases[] = {
      {"loadMemoryPNG", "x.png", Shell("convert x.png -depth 8 rgb:-"), 0},
      {"loadMemoryWEBP", "x.webp", PixelsAfterHeader(Shell("dwebp -quiet x.webp -pam -o -"), "ENDHDR"), 0},
      {"loadMemoryJPG", "x.jpg", PixelsAfterHeader(Shell("djpeg x.jpg"), "255"), 1},
  };
  for (const Case& c : cases) {
    SetBytes("bytes", ReadFile(c.file));
    // s is a global here, so the sprite outlives the drawing chunk and the next line can ask for
    // its size.
    const std::string drawn = Corner(Drawn(std::string("s = graphics.") + c.function + "(bytes) graphics.drawSprite(s)"), 20, 10);
    EXPECT_EQ(Results("return s.width, s.height"), "20.0 10.0") << c.function;
    // The PAM's fourth channel is its alpha, which is opaque here.
    std::string reference = c.reference;
    // 20 x 10 pixels take 800 bytes with alpha and 600 without; the size alone tells which form
    // the tool wrote.
    if (reference.size() == size_t(20) * 10 * 4) reference = Rgb(reference);
    ASSERT_EQ(drawn.size(), reference.size()) << c.function;
    // The worst difference of any channel is kept. The bytes pass through uint8_t first because
    // char may be signed: 0x7F and 0x80 differ by 1, but as signed values by 255.
    int worst = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
      worst = std::max(worst, std::abs(int(uint8_t(drawn[i])) - int(uint8_t(reference[i]))));
    EXPECT_LE(worst, c.tolerance) << c.function;
  }
}

// Builds a PNG chunk: the length of the data as four bytes with the highest first, the type, the
// data, and a CRC in the same byte order. The length counts the data only, while the CRC covers
// type and data but not the length. Correct checksums matter here, since a decoder could otherwise
// reject the chunk before it looks at the sizes.
std::string PngChunk(const std::string& type, const std::string& data) {
  std::string chunk;
  for (int shift = 24; shift >= 0; shift -= 8) chunk += char((data.size() >> shift) & 0xFF);
  const std::string body = type + data;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
  chunk += body;
  for (int shift = 24; shift >= 0; shift -= 8) chunk += char((crc >> shift) & 0xFF);
  return chunk;
}

// Highest byte first, as PNG stores its numbers: 100000 is 0x000186A0 and becomes 00 01 86 A0.
std::string BigEndian(uint32_t value) {
  return {char(value >> 24), char((value >> 16) & 0xFF), char((value >> 8) & 0xFF), char(value & 0xFF)};
}

TEST_F(LuaSprites, HugeHeadersAndBrokenBytesGiveEmptySprites) {
  Shell("convert -size 20x10 xc:orange x.png && cwebp -quiet -lossless x.png -o x.webp && convert x.png x.ppm && "
        "cjpeg x.ppm > x.jpg");
  const std::string png = ReadFile("x.png"), webp = ReadFile("x.webp");
  std::string jpeg = ReadFile("x.jpg");
  // IHDR: 100000 x 100000, 8-bit RGBA.
  const std::string hugePng = std::string("\x89PNG\r\n\x1a\n", 8) +
                              PngChunk("IHDR", BigEndian(100000) + BigEndian(100000) + std::string("\x08\x06\0\0\0", 5)) +
                              PngChunk("IEND", "");
  // A lossless WebP of 16384 x 16384, the largest its header holds.
  std::string hugeWebp = "RIFF" + std::string("\x1a\0\0\0", 4) + "WEBPVP8L" + std::string("\x0d\0\0\0\x2f", 5);
  // The header stores width - 1 and height - 1 in 14 bits each, width in the low bits, so 16383 in
  // both fields stands for 16384. The loop below writes the word lowest byte first.
  const uint32_t bits = 16383u | (16383u << 14);
  for (int shift = 0; shift < 32; shift += 8) hugeWebp += char((bits >> shift) & 0xFF);
  // Eight zeros complete the chunk's 13 bytes after the signature byte and the four size bytes;
  // the ninth pads the odd length to an even one. The RIFF size of 26 counts it too: 4 + 8 + 13 +
  // 1.
  hugeWebp += std::string(9, '\0');
  // The JPEG's frame header claims 65000 x 65000.
  std::string hugeJpeg = jpeg;
  // Finds the baseline frame header. After its two marker bytes come two of length and one of
  // precision, which puts the height at +5 and the width at +7.
  const size_t frame = hugeJpeg.find("\xff\xc0");
  ASSERT_NE(frame, std::string::npos);
  // 0xFDE8 is 65000, written highest byte first into both fields; the rest of the picture's data
  // stays as it was.
  for (size_t at : {frame + 5, frame + 7}) hugeJpeg[at] = char(0xFD), hugeJpeg[at + 1] = char(0xE8);
  struct Case {
    const char* function;
    std::string bytes;
  };
  // Besides the huge headers there are files cut in half, plain text, no bytes at all, and a PNG
  // handed to the JPEG loader.
  const Case cases[] = {
      {"loadMemoryPNG", hugePng},          {"loadMemoryWEBP", hugeWebp},         {"loadMemoryJPG", hugeJpeg},
      {"loadMemoryPNG", png.substr(0, png.size() / 2)}, {"loadMemoryWEBP", webp.substr(0, webp.size() / 2)},
      {"loadMemoryJPG", jpeg.substr(0, jpeg.size() / 2)}, {"loadMemoryPNG", "no picture at all"},
      {"loadMemoryWEBP", ""}, {"loadMemoryJPG", png},
  };
  testsupport::TLogCapture log;
  // The level is put back after the loop. The checks in between are EXPECTs, which do not leave
  // the test when they fail, so later tests do not inherit the changed level.
  const int savedLevel = gLogLevel;
  SetLogLevel(2);
  // Starts once the pictures are made and read, so that work is not counted as growth.
  testsupport::PeakMemory peak;
  for (const Case& c : cases) {
    SetBytes("bytes", c.bytes);
    // Loading must raise no Lua error, and drawing the empty sprite must leave the whole frame
    // black.
    EXPECT_EQ(Drawn(std::string("s = graphics.") + c.function + "(bytes) graphics.drawSprite(s)"),
              std::string(size_t(kWidth) * kHeight * 3, '\0'))
        << c.function << " of " << c.bytes.size() << " bytes";
    EXPECT_EQ(Results("return s.width, s.height"), "0.0 0.0") << c.function << " of " << c.bytes.size() << " bytes";
  }
  // Far below what the headers claim: 16384 x 16384 pixels at four bytes would fill 1 GiB.
  EXPECT_LT(peak.GrowthBytes(), uint64_t(64) << 20);
  SetLogLevel(savedLevel);
  EXPECT_NE(log.Bytes().find("too big"), std::string::npos) << log.Bytes();
}

TEST_F(LuaSprites, PropertiesAndArgumentErrors) {
  Shell("convert -size 6x4 xc:'#404040' grey.png");
  Run("s = graphics.loadFromFile('" + File("grey.png") + "')");
  // The cases share the global s and run in order: the third sets x to 10, and the fourth shows
  // that assigning a number to position keeps it. Assigning a table to path or to rotationCenter
  // raises nothing, and unknown keys read as nil. A rectangle is refused when a field such as
  // height is missing or when it is no table.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"return graphics.loadFromFile('" + File("missing.png") + "')", "nil"},
      {"return s.width, s.height", "6.0 4.0"},
      {"s.position = {x = 10, y = 20} local p = s.position return p.x, p.y", "10 20"},
      {"s.position = 5 s.path = {} s.rotationCenter = {x = 1, y = 1} return s.position.x, s.unknown, s[1]", "10 nil nil"},
      {"return type(s.new), type(s.clear), s.clear == s.new", "function function false"},
      {"local t = s:new() return t.width, getmetatable(t) == getmetatable(s)", "0.0 true"},
      {"graphics.drawSpriteWithNineRect(s, {x = 1, y = 2, width = 3}, {x = 0, y = 0, width = 0, height = 0})",
       "destRect invalid"},
      {"graphics.drawSpriteWithNineRect(s, {x = 1, y = 2, width = 3, height = 4}, {})", "ninerect invalid"},
      {"graphics.drawSpriteWithNineRect(s, 7, {x = 0, y = 0, width = 0, height = 0})", "destRect invalid"},
      {"graphics.drawSpriteWithNineRect(s, {x = 1, y = 2, width = 3, height = 4}, 'r')", "ninerect invalid"},
      {"graphics.drawSprite(graphics.createTextScrollPane())", "invalid object"},
      {"graphics.drawSprite({})", "invalid object"},
  };
  for (const auto& [code, expected] : cases) {
    const std::string got = Results(code);
    // The expected text only has to occur in the result, so an error message may carry more around
    // it.
    EXPECT_NE(got.find(expected), std::string::npos) << code << " gave " << got;
  }
}

TEST_F(LuaSprites, BlendIsSetByABooleanOnly) {
  Shell("convert -size 4x4 xc:'#404040' grey.png");
  const std::string under = "graphics.drawBox(0, 0, 4, 4, 0x202020) ";
  // Each call loads a sprite of its own, so a blend setting cannot carry over from one check to
  // the next. The box is drawn first, with the sprite on top of it.
  const auto corner = [&](const std::string& blend) {
    return Corner(Drawn("local s = graphics.loadFromFile('" + File("grey.png") + "') " + blend + under +
                        "graphics.drawSprite(s)"),
                  1, 1);
  };
  // Without blending the sprite's 0x40 replaces the box's 0x20; with it the two add up to 0x60.
  // The number 1 counts as true in Lua's conditions, yet it does not switch blending on.
  EXPECT_EQ(corner("s.blend = 1 "), std::string(3, '\x40'));
  EXPECT_EQ(corner("s.blend = true "), std::string(3, '\x60'));
  EXPECT_EQ(corner("s.blend = true s.blend = false "), std::string(3, '\x40'));
}

// A sprite value measures its picture as uploaded: its size as ImageMagick reads the file, and
// the rectangle left once the transparent border is trimmed, as ImageMagick's trim box has it
// (the last pixel inside as the far corner).
TEST_F(LuaSprites, SpriteValuesMeasureTheirPictureAsImageMagickDoes) {
  // The rectangle 5,7 to 24,19 includes both corners, so it covers 20 x 13 pixels and getInnerRect
  // is expected to give 5 7 19 12. The opaque picture has nothing to trim and gives 0 0 99 49.
  Shell("convert -size 100x50 xc:'#406080' opaque.png && "
        "convert -size 40x30 xc:none -fill '#c08040' -draw 'rectangle 5,7 24,19' framed.png");
  for (const char* name : {"opaque.png", "framed.png"}) {
    int width = 0, height = 0, trimWidth = 0, trimHeight = 0, trimX = 0, trimY = 0;
    std::istringstream(Shell(std::string("identify -format '%w %h' ") + name)) >> width >> height;
    // ImageMagick trims by colour: the alpha channel alone, on a border of its own, is trimmed.
    std::string box = Shell(std::string("convert ") + name +
                            " -alpha extract -bordercolor black -border 1 -format '%@' info:");
    // The box reads like 20x13+6+8; with its separators turned into blanks the stream can take the
    // four numbers in turn.
    std::replace(box.begin(), box.end(), 'x', ' ');
    std::replace(box.begin(), box.end(), '+', ' ');
    std::istringstream(box) >> trimWidth >> trimHeight >> trimX >> trimY;
    // Takes the added one-pixel border off the offsets again, 6,8 becoming 5,7. The border is
    // there so that a fully opaque picture, whose alpha is a single colour, still has an edge to
    // trim to.
    --trimX, --trimY;
    const std::string make = "local s = createSprite('" + File(name) + "') ";
    EXPECT_EQ(Results(make + "local size = s:getSize() return size.x, size.y"),
              std::to_string(width) + " " + std::to_string(height))
        << name;
    EXPECT_EQ(Results(make + "local r = s:getInnerRect() return r.x, r.y, r.width, r.height"),
              std::to_string(trimX) + " " + std::to_string(trimY) + " " + std::to_string(trimWidth - 1) + " " +
                  std::to_string(trimHeight - 1))
        << name;
  }
}

}  // namespace
