/*
 * Builds small wave files in memory, or has sox and ffmpeg make them, and checks what the wave
 * reader reports and decodes from them. PutU16 and PutU32 write little-endian numbers, from which
 * Chunk, FormatBody, Riff and Wave assemble a file whose header may contradict its contents.
 * Opened keeps those bytes alive beside the source that reads them, and ReadSamples turns what
 * Read delivers into 16-bit values to compare. Files made by the tools go through OpenSource and
 * ReadWhole instead.
 */
#include "sound/audiodatasource_wave.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/sound/sound_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using soundengine::AudioDataSourceWave;
using soundtest::MakeFixture;
using soundtest::OpenSource;
using soundtest::ReadWhole;
using testsupport::TempDir;

void PutU16(std::string& out, unsigned value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
void PutU32(std::string& out, uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}
// A declared length below zero stands for the real size of the body; any other value is written as
// it is, so a header can promise more than follows. The parameter has 64 bits so that 0xFFFFFFFF
// stays distinct from -1. No pad byte follows an odd body: the next chunk starts right after it.
std::string Chunk(const char* id, const std::string& body, int64_t declared = -1) {
  std::string out(id, 4);
  PutU32(out, static_cast<uint32_t>(declared < 0 ? static_cast<int64_t>(body.size()) : declared));
  return out + body;
}
// Byte rate and block size derive from the other fields: 2 channels of 16 bits at 8000 Hz give
// 32000 bytes a second and 4 bytes a frame. Nothing is checked, and products that are too large
// wrap.
std::string FormatBody(unsigned tag, int channels, uint32_t rate, unsigned bits) {
  std::string body;
  PutU16(body, tag);
  PutU16(body, static_cast<unsigned>(channels) & 0xFFFF);
  PutU32(body, rate);
  PutU32(body, rate * static_cast<uint32_t>(channels) * bits / 8);
  PutU16(body, static_cast<unsigned>(channels) * bits / 8);
  PutU16(body, bits);
  return body;
}
std::string Riff(const std::string& chunks) {
  std::string out = "RIFF";
  PutU32(out, static_cast<uint32_t>(chunks.size() + 4));
  return out + "WAVE" + chunks;
}
std::string Wave(unsigned tag, int channels, uint32_t rate, unsigned bits, const std::string& samples) {
  return Riff(Chunk("fmt ", FormatBody(tag, channels, rate, bits)) + Chunk("data", samples));
}

// The bytes are declared before the source, so they are in place when Open runs and outlive it.
// Copying or moving an Opened would leave the source with the address of the old object's bytes.
struct Opened {
  std::string file;  // the source reads it in place
  AudioDataSourceWave source;
  bool ok = false;
  explicit Opened(std::string bytes) : file(std::move(bytes)) {
    ok = source.Open(reinterpret_cast<const unsigned char*>(file.data()), static_cast<int64_t>(file.size()));
  }
};

std::vector<int16_t> ReadSamples(AudioDataSourceWave& source, int bytes) {
  std::vector<unsigned char> out(static_cast<size_t>(bytes));
  int got = source.Read(out.data(), bytes);
  std::vector<int16_t> samples(static_cast<size_t>(got / 2));
  // An empty vector may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!samples.empty()) std::memcpy(samples.data(), out.data(), samples.size() * 2);
  return samples;
}

// The conversion to 16 bits matches FFmpeg's for every integer width it has.
TEST(WaveReader, DecodesLikeFfmpeg) {
  struct Case {
    const char* name;
    const char* make;
  };
  const Case cases[] = {
      {"u8 mono", "ffmpeg -v error -f lavfi -i sine=frequency=440:sample_rate=11025:duration=0.7 -c:a pcm_u8 {out}"},
      {"s16 stereo", "sox -n -r 44100 -c 2 -b 16 {out} synth 0.6 sine 300 sine 500 gain -1"},
      {"s24 stereo", "sox -n -r 22050 -c 2 -b 24 {out} synth 0.5 sine 440 pinknoise gain -2"},
      {"s32 mono", "sox -n -r 8000 -c 1 -b 32 {out} synth 0.5 whitenoise gain -3"},
      {"s16 six channels", "sox -n -r 16000 -c 6 -b 16 {out} synth 0.3 sine 200 sine 300 sine 400 sine 500 sine 600 sine 700"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string file = MakeFixture(dir, "in.wav", c.make);
    std::string reference = soundtest::ReferenceDecoding(dir.File("in.wav"), "ffmpeg -v error -i {in} -f s16le -");
    auto source = OpenSource(file);
    ASSERT_NE(source, nullptr);
    // Without this check, an empty decoding on both sides would count as a match.
    ASSERT_FALSE(reference.empty());
    EXPECT_TRUE(ReadWhole(*source, 1000) == reference);
  }
}

TEST(WaveReader, OpensFormatAndSizesFromTheHeader) {
  TempDir dir;
  std::string file = MakeFixture(dir, "in.wav", "sox -n -r 22050 -c 2 -b 24 {out} synth 1.5 sine 440");
  auto source = OpenSource(file);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->GetChannels(), 2);
  EXPECT_EQ(source->GetSampleRate(), 22050);
  EXPECT_EQ(source->GetALFormat(), 0x1103);
  EXPECT_EQ(source->GetLength(), 1500);
  // Positions are milliseconds: from 1000 on, 0.5 s remain, which is 11025 frames of 2 channels at
  // 2 bytes, or 44100 bytes, because 24-bit samples are delivered as 16-bit ones.
  source->Seek(1000);
  EXPECT_EQ(source->GetPosition(), 1000);
  EXPECT_EQ(ReadWhole(*source).size(), 22050u / 2 * 2 * 2);
  // The bit rate is that of the file, not of the converted output: 22050 * 2 * 24 = 1058400 bits a
  // second.
  EXPECT_EQ(source->Describe(), "WAV 24-Bit Signed 22050Hz Channels:2 1.50s 1058kb/s");
}

// Integers keep their top 16 bits: 8-bit 0xFF becomes (255 - 128) * 256 = 32512, and a 32-bit
// sample ending in 03 84 gives 0x8403, which is -31741 when signed. Floats are multiplied by 32767
// and cut towards zero, so 0.5 gives 16383; 1.5 gives 49150, which wraps to 49150 - 65536 =
// -16386.
TEST(WaveReader, SampleConversions) {
  struct Case {
    const char* name;
    unsigned tag;
    unsigned bits;
    std::string bytes;
    std::vector<int16_t> expected;
  };
  auto floats = [](std::initializer_list<float> values) {
    std::string out;
    for (float v : values) out.append(reinterpret_cast<const char*>(&v), sizeof v);
    return out;
  };
  const Case cases[] = {
      {"8-bit is unsigned", 1, 8, std::string("\x00\x80\xFF", 3), {-32768, 0, 32512}},
      {"24-bit keeps the upper two bytes", 1, 24, "\x01\x02\x03", {0x0302}},
      {"32-bit integer keeps the upper half", 1, 32, "\x01\x02\x03\x84", {-31741}},
      {"float is scaled and truncated", 3, 32, floats({0.5f, -1.0f, 1.0f, -0.00001f}), {16383, -32767, 32767, 0}},
      {"float outside the range wraps", 3, 32, floats({1.5f}), {-16386}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Opened wave(Wave(c.tag, 1, 8000, c.bits, c.bytes + std::string(32, '\0')));
    ASSERT_TRUE(wave.ok);
    EXPECT_EQ(ReadSamples(wave.source, static_cast<int>(c.expected.size()) * 2), c.expected);
  }
}

TEST(WaveReader, FloatFilesUseTheFloatFormats) {
  EXPECT_EQ(Opened(Wave(3, 1, 8000, 32, std::string(40, '\0'))).source.GetALFormat(), 0x10010);
  EXPECT_EQ(Opened(Wave(3, 2, 8000, 32, std::string(40, '\0'))).source.GetALFormat(), 0x10011);
  EXPECT_EQ(Opened(Wave(1, 3, 8000, 16, std::string(40, '\0'))).source.GetALFormat(), -1);
}

// Request and result are counted in output bytes. Each 8-bit sample grows to two bytes, so 300 of
// them yield 600, while a request for 7 bytes is cut to 6 because no sample is split.
TEST(WaveReader, ReadStopsAtTheEndOfTheData) {
  struct Case {
    const char* name;
    unsigned bits;
    int dataBytes;
    int request;
    int expected;
  };
  const Case cases[] = {
      {"16-bit, 300 bytes left", 16, 300, 1000, 300},
      {"8-bit, 300 samples left", 8, 300, 1000, 600},
      {"odd request reads whole samples", 16, 300, 7, 6},
      {"widths under a byte read nothing", 4, 300, 1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Opened wave(Wave(1, 1, 8000, c.bits, std::string(static_cast<size_t>(c.dataBytes), '\x11')));
    ASSERT_TRUE(wave.ok);
    std::vector<unsigned char> out(1000);
    EXPECT_EQ(wave.source.Read(out.data(), c.request), c.expected);
  }
}

// A second takes 8000 * 2 * 2 = 32000 bytes, so 50 ms in, 1600 of the 3200 bytes remain, or 800
// samples. A negative target becomes 0, but one past the end is kept as the position, and reads
// then give nothing.
TEST(WaveReader, SeekIsMeasuredInFramesAndNotLimited) {
  Opened wave(Wave(1, 2, 8000, 16, std::string(3200, '\0')));  // 100 ms
  ASSERT_TRUE(wave.ok);
  wave.source.Seek(-5);
  EXPECT_EQ(wave.source.GetPosition(), 0);
  wave.source.Seek(50);
  EXPECT_EQ(wave.source.GetPosition(), 50);
  EXPECT_EQ(ReadSamples(wave.source, 4000).size(), 800u);
  wave.source.Seek(5000);
  EXPECT_EQ(wave.source.GetPosition(), 5000);
  EXPECT_TRUE(ReadSamples(wave.source, 4000).empty());
  wave.source.Seek(2147483647);  // far past the end, without overflowing
  EXPECT_TRUE(ReadSamples(wave.source, 4000).empty());
}

TEST(WaveReader, HeaderLayouts) {
  std::string format = Chunk("fmt ", FormatBody(1, 1, 8000, 16));
  std::string samples = std::string(40, '\x22');
  struct Case {
    const char* name;
    std::string file;
    bool opens;
    int dataBytes;
    const char* message;
  };
  // Chunk lengths have to be added in more than 32 bits: the body of a first LIST chunk starts at
  // offset 20, and 20 + 0xFFFFFFFF would wrap to 19, back inside the file. A data chunk that
  // promises too much is cut to the bytes that are there.
  const Case cases[] = {
      {"chunks before fmt are skipped", Riff(Chunk("LIST", "abcde") + format + Chunk("data", samples)), true, 40, ""},
      {"chunks between fmt and data", Riff(format + Chunk("fact", "1234") + Chunk("data", samples)), true, 40, ""},
      {"data declared past the end", Riff(format + Chunk("data", samples, 100000)), true, 40, ""},
      {"data declared 4 GiB", Riff(format + Chunk("data", samples, 0xFFFFFFFF)), true, 40, ""},
      {"29 bytes", Riff(format).substr(0, 29), false, 0, ""},
      {"data before fmt", Riff(Chunk("data", samples) + format), false, 0, ""},
      {"no data chunk", Riff(format + Chunk("junk", samples)), false, 0, ""},
      {"chunk length leaving the file", Riff(Chunk("LIST", "", 0xFFFFFFF0) + format + Chunk("data", samples)), false, 0,
       ""},
      {"chunk length wrapping to the start", Riff(Chunk("LIST", "", 0xFFFFFFFF) + format), false, 0, ""},
      {"not WAVE", "RIFF\x10\0\0\0AVI " + format + samples, false, 0, "Error: RIFF file but not a wave file\n"},
      {"no channels", Riff(Chunk("fmt ", FormatBody(1, 0, 8000, 16)) + Chunk("data", samples)), false, 0,
       "Error: wave file without channels\n"},
      {"negative channel count", Riff(Chunk("fmt ", FormatBody(1, -2, 8000, 16)) + Chunk("data", samples)), false, 0,
       "Error: wave file without channels\n"},
      {"format chunk cut short", Riff(Chunk("LIST", "ab") + Chunk("fmt ", "\x01\x00\x01", 16)), false, 0,
       "Error: wave format chunk is cut short\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opened opens the file in its constructor, so the capture has to exist first.
    testsupport::TLogCapture log;
    Opened wave(c.file);
    EXPECT_EQ(wave.ok, c.opens);
    if (c.opens) {
      EXPECT_EQ(ReadSamples(wave.source, 1000).size() * 2, static_cast<size_t>(c.dataBytes));
    }
    if (*c.message) {
      EXPECT_THAT(log.Bytes(), testing::HasSubstr(c.message));
    } else {
      EXPECT_EQ(log.Bytes(), "");
    }
  }
}

TEST(WaveReader, NotRiffIsLogged) {
  testsupport::TLogCapture log;
  AudioDataSourceWave source;
  std::string file = "RIFX" + std::string(40, '\0');
  EXPECT_FALSE(source.Open(reinterpret_cast<const unsigned char*>(file.data()), static_cast<int64_t>(file.size())));
  EXPECT_THAT(log.Bytes(), testing::HasSubstr("Error: not a RIFF file\n"));
}

TEST(WaveReader, AbsurdRatesAndChannelsDoNotBreakTheQueries) {
  struct Case {
    const char* name;
    int channels;
    uint32_t rate;
    unsigned bits;
  };
  const Case cases[] = {{"rate 0", 2, 0, 16},
                        {"rate 4 GHz", 2, 0xFFFFFFFF, 16},
                        {"32767 channels", 32767, 48000, 16},
                        {"seek past what 64 bits hold", 32767, 0x7FFFFFFF, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Opened wave(Wave(1, c.channels, c.rate, c.bits, std::string(64, '\x01')));
    ASSERT_TRUE(wave.ok);
    wave.source.Seek(2147483647);
    wave.source.GetPosition();
    wave.source.GetLength();
    wave.source.Describe();
    ReadSamples(wave.source, 1000);
    wave.source.Seek(0);
    // Samples are read without regard to whole frames: with 32767 channels of 16 bits one frame
    // takes 65534 bytes, yet all 32 samples in the 64 bytes come out.
    EXPECT_EQ(ReadSamples(wave.source, 1000).size(), 64u * 8 / c.bits);
  }
}

}  // namespace
