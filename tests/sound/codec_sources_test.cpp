/*
 * Makes small audio files with command-line encoders while the tests run, opens their bytes from
 * memory, and checks the 16-bit PCM that comes out against the decoding of a reference tool.
 * Further tests pin down which reader the leading bytes select, what length, position, seeking and
 * description report, and how refused, cut or damaged input ends. A fixture exists twice: as the
 * bytes handed to OpenSource, and as a file in a temporary directory for the reference decoders.
 * The encoders and decoders must therefore be installed on the machine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "base/log.h"
#include "sound/audiodatasource_ffmpeg.h"
#include "sound/audiodatasource_opus.h"
#include "sound/audiodatasource_vorbis.h"
#include "sound/audiodatasource_wave.h"
#include "tests/sound/sound_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using soundtest::MakeFixture;
using soundtest::OpenSource;
using soundtest::ReadWhole;
using soundtest::ReferenceDecoding;
using testsupport::TempDir;

// Copies the bytes into host-order 16-bit samples. An odd last byte is dropped: 5 bytes give 2
// samples. The empty check keeps memcpy away from the null pointer an empty vector may return.
std::vector<int16_t> Samples(const std::string& bytes) {
  std::vector<int16_t> samples(bytes.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// Looks only at the samples both strings have, so a shorter decoding, even an empty one, yields a
// small difference; callers compare the sizes separately. The subtraction is done in int, so 32767
// against -32768 gives 65535 without overflow.
int LargestDifference(const std::string& a, const std::string& b) {
  std::vector<int16_t> x = Samples(a), y = Samples(b);
  int largest = 0;
  for (size_t i = 0; i < std::min(x.size(), y.size()); ++i) largest = std::max(largest, std::abs(x[i] - y[i]));
  return largest;
}

// Each channel carries its own tone, 440 Hz and 660 Hz, so swapped or mixed channels show up as
// large sample differences.
constexpr const char* kStereoTone = "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=1.3 "
                                    "-f lavfi -i sine=frequency=660:sample_rate=44100:duration=1.3 "
                                    "-filter_complex amerge=inputs=2";

// Each reader against Debian's own decoder of the same file.
TEST(CodecSources, DecodeLikeTheReferenceTools) {
  struct Case {
    const char* name;
    const char* file;
    std::string make;
    const char* reference;
    int channels;
    int rate;
    int tolerance;  // the decoders' own rounding
  };
  // The Vorbis cases keep the rate of the file and must match bit for bit. The Opus and FFmpeg
  // cases come out at 48000 Hz even from 44100 Hz input, so their reference commands ask for 48000
  // too; otherwise neither the sizes nor the samples would line up.
  const Case cases[] = {
      {"vorbis stereo", "in.ogg", std::string("ffmpeg -v error ") + kStereoTone + " -c:a libvorbis {out}",
       "oggdec -Q -R -o - {in}", 2, 44100, 0},
      {"vorbis mono 22050", "in.ogg", "sox -n -r 22050 -c 1 {out} synth 0.8 sine 300", "oggdec -Q -R -o - {in}", 1,
       22050, 0},
      {"opus stereo", "in.opus", std::string("ffmpeg -v error ") + kStereoTone + " -c:a libopus {out}",
       "opusdec --quiet --rate 48000 --no-dither {in} -", 2, 48000, 16},
      {"mp3 through ffmpeg", "in.mp3", std::string("ffmpeg -v error ") + kStereoTone + " -c:a libmp3lame {out}",
       "ffmpeg -v error -i {in} -f s16le -ar 48000 -ac 2 -", 2, 48000, 1},
      // Frames of 4096 samples resampled: larger than any fixed block of output.
      {"flac through ffmpeg", "in.flac", "sox -n -r 44100 -c 2 -b 16 {out} synth 0.5 sine 500 sine 700",
       "ffmpeg -v error -i {in} -f s16le -ar 48000 -", 2, 48000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases reuse file names such as in.ogg, so each gets a directory of its own.
    TempDir dir;
    std::string file = MakeFixture(dir, c.file, c.make);
    std::string reference = ReferenceDecoding(dir.File(c.file), c.reference);
    auto source = OpenSource(file);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetChannels(), c.channels);
    EXPECT_EQ(source->GetSampleRate(), c.rate);
    // 3001 is odd, so it is no multiple of a 2-byte mono or 4-byte stereo frame.
    std::string decoded = ReadWhole(*source, 3001);
    // A reference tool that failed would leave next to nothing to compare with. The shortest case,
    // 0.8 s of mono at 22050 Hz, is 35280 bytes, well above this floor.
    ASSERT_GT(reference.size(), 20000u);
    EXPECT_EQ(decoded.size(), reference.size());
    EXPECT_LE(LargestDifference(decoded, reference), c.tolerance);
  }
}

TEST(CodecSources, SignatureChoosesTheReader) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string file;
    // A reference is enough here: type_info objects live until the program ends.
    const std::type_info& reader;
  };
  // All fixtures are made while this array is initialised and share one directory, hence the
  // distinct names.
  const Case cases[] = {
      {"wave", MakeFixture(dir, "a.wav", "sox -n -r 8000 -c 1 {out} synth 0.1 sine 300"),
       typeid(soundengine::AudioDataSourceWave)},
      {"vorbis", MakeFixture(dir, "a.ogg", "sox -n -r 8000 -c 1 {out} synth 0.1 sine 300"),
       typeid(soundengine::AudioDataSourceOggVorbis)},
      // The input rate is not Opus's own: it still decodes at 48000 Hz.
      {"opus", MakeFixture(dir, "a.opus", "ffmpeg -v error -f lavfi -i sine=sample_rate=44100:duration=0.2 -c:a libopus {out}"),
       typeid(soundengine::AudioDataSourceOggOpus)},
      {"opus in a file named .ogg", MakeFixture(dir, "b.ogg", "ffmpeg -v error -f lavfi -i sine=duration=0.2 -c:a libopus -f ogg {out}"),
       typeid(soundengine::AudioDataSourceOggOpus)},
      {"mp3", MakeFixture(dir, "a.mp3", "ffmpeg -v error -f lavfi -i sine=duration=0.2 {out}"),
       typeid(soundengine::AudioDataSourceFFMPEG)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = OpenSource(c.file);
    ASSERT_NE(source, nullptr);
    // Dereferencing gives the dynamic type, and the match is exact: a class derived from the
    // expected reader would fail.
    EXPECT_EQ(typeid(*source), c.reader);
    // Lengths are in milliseconds; the shortest fixture lasts 100.
    EXPECT_GT(source->GetLength(), 50);
  }
}

TEST(CodecSources, LengthPositionSeekAndDescription) {
  struct Case {
    const char* name;
    const char* file;
    std::string make;
    // Only a prefix is compared, so a case can stop before digits that depend on the encoder, as
    // the Opus bitrate does.
    const char* describe;
  };
  const Case cases[] = {
      {"vorbis", "in.ogg", "ffmpeg -v error -f lavfi -i sine=sample_rate=44100:duration=2 -c:a libvorbis -b:a 96k {out}",
       "OGG Vorbis V0 44100Hz 1 Channels 2.00s Bitrate: 93kb/s"},
      {"opus", "in.opus", "ffmpeg -v error -f lavfi -i sine=duration=2 -c:a libopus -b:a 64k {out}",
       "OGG Opus 48000Hz 1 Channels 2.00s Bitrate: "},
      {"mp3", "in.mp3", "ffmpeg -v error -f lavfi -i sine=sample_rate=44100:duration=2 -ac 2 {out}",
       "mp3float 48000Hz 2 Channels 2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string file = MakeFixture(dir, c.file, c.make);
    auto source = OpenSource(file);
    ASSERT_NE(source, nullptr);
    EXPECT_NEAR(source->GetLength(), 2000, 60);
    EXPECT_THAT(source->Describe(), testing::StartsWith(c.describe));
    // This reads to the end, so the seek below also shows that a source which has run out can be
    // rewound.
    std::string whole = ReadWhole(*source);
    source->Seek(1000);
    EXPECT_NEAR(source->GetPosition(), 1000, 40);
    std::string rest = ReadWhole(*source);
    // The second half, within a frame of where the seek landed.
    int frameBytes = source->GetChannels() * 2;
    // Both sides are counted in frames. For mono Opus the whole is about 96000 frames, so the rest
    // should be about 48000, give or take 1920, which is 40 ms at 48000 Hz.
    EXPECT_NEAR(static_cast<double>(rest.size()) / frameBytes, whole.size() / 2.0 / frameBytes, 48000 * 0.04);
    source->Seek(0);
    // Back at the start the count must be exact: a reader that lost or repeated its first samples
    // after a seek would fail here.
    EXPECT_EQ(ReadWhole(*source).size(), whole.size());
  }
}

TEST(CodecSources, FfmpegReadsWholeSamplesAndKeepsMonoMono) {
  TempDir dir;
  std::string file = MakeFixture(dir, "in.mp3", "ffmpeg -v error -f lavfi -i sine=sample_rate=44100:duration=0.5 {out}");
  // No channel count is given, so the reference keeps the one channel of the file; a source that
  // turned mono into stereo would be twice as long.
  std::string reference = ReferenceDecoding(dir.File("in.mp3"), "ffmpeg -v error -i {in} -f s16le -ar 48000 -");
  auto source = OpenSource(file);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->GetChannels(), 1);
  EXPECT_EQ(source->GetALFormat(), 0x1101);
  std::string decoded;
  // A full block of 777 bytes would split a 16-bit sample, so each read may return at most 776.
  std::vector<unsigned char> block(777);
  for (int got; (got = source->Read(block.data(), 777)) > 0;) {
    EXPECT_EQ(got % 2, 0);
    decoded.append(reinterpret_cast<const char*>(block.data()), static_cast<size_t>(got));
  }
  EXPECT_EQ(decoded.size(), reference.size());
  EXPECT_LE(LargestDifference(decoded, reference), 1);
}

TEST(CodecSources, FiveChannelVorbisIsRefused) {
  TempDir dir;
  // oggenc takes its input from a file, so the five-channel WAVE is written first.
  MakeFixture(dir, "in.wav", "sox -n -r 8000 -c 5 -b 16 {out} synth 0.2 sine 440");
  std::string file = MakeFixture(dir, "in.ogg", "oggenc -Q -o {out} " + dir.File("in.wav"));
  testsupport::TLogCapture log;
  EXPECT_EQ(OpenSource(file), nullptr);
  EXPECT_THAT(log.Bytes(), testing::HasSubstr("File contained more channels than we support (5).\n"));
}

// Cut and damaged files of each format: a message or fewer samples, never a crash or a hang.
TEST(CodecSources, TruncatedAndCorruptFiles) {
  struct Case {
    const char* name;
    const char* file;
    std::string make;
    size_t head;              // a cut this short cannot open...
    const char* openMessage;  // ...and logs this
  };
  // Opus appears twice because the cut decides which reader fails. Twenty bytes end inside the
  // 27-byte Ogg page header, before any codec signature, and the failure is logged as Vorbis;
  // forty bytes reach past the OpusHead mark at byte 28, so the Opus reader is the one to fail.
  const Case cases[] = {
      {"vorbis", "in.ogg", "ffmpeg -v error -f lavfi -i sine=duration=1 -c:a libvorbis {out}", 20, "Ogg/Vorbis failed"},
      {"opus, cut into its first page", "in.opus", "ffmpeg -v error -f lavfi -i sine=duration=1 -c:a libopus {out}", 20, "Ogg/Vorbis failed"},
      {"opus, cut after its first page", "in.opus", "ffmpeg -v error -f lavfi -i sine=duration=1 -c:a libopus {out}", 40, "Ogg/Opus failed"},
      {"mp3", "in.mp3", "ffmpeg -v error -f lavfi -i sine=duration=1 {out}", 20, "avformat_open_input failed"},
      {"aac", "in.m4a", "ffmpeg -v error -f lavfi -i sine=duration=1 -c:a aac {out}", 20, "avformat_open_input failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string file = MakeFixture(dir, c.file, c.make);
    std::string whole = ReadWhole(*OpenSource(file));
    for (size_t cut : {file.size() / 2, file.size() - 7}) {
      SCOPED_TRACE(cut);
      testsupport::TLogCapture log;
      auto source = OpenSource(file.substr(0, cut));
      // True only for the cut at half: with 1000 bytes the cuts are 500 and 993, and the limit is
      // 501. Losing the last 7 bytes need not cost a sample, so that cut is merely read to its
      // end.
      if (source && cut < file.size() / 2 + 1) {
        EXPECT_LT(ReadWhole(*source).size(), whole.size());
      } else if (source) {
        ReadWhole(*source);
      }
    }
    std::string damaged = file;
    // The fixed seed repeats the same damage on each run.
    srand(7);
    // The first 200 bytes stay whole, so the damage lies beyond the signature that selects the
    // reader. Either result of opening is accepted; what counts is that reading ends.
    for (size_t i = 200; i < damaged.size(); i += 97) damaged[i] = static_cast<char>(rand());
    {
      testsupport::TLogCapture log;
      auto source = OpenSource(damaged);
      if (source) ReadWhole(*source);
    }
    testsupport::TLogCapture log;
    gLogLevel = kLogWarning;
    EXPECT_EQ(OpenSource(file.substr(0, c.head)), nullptr);
    EXPECT_THAT(log.Bytes(), testing::HasSubstr(c.openMessage));
  }
}

TEST(CodecSources, UnknownBytesFailInFfmpeg) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The short inputs probe the signature check: three bytes are one fewer than RIFF needs, and
  // OggS is a page mark with no page behind it.
  const Case cases[] = {{"empty", ""}, {"three bytes", "RIF"}, {"text", std::string(3000, 'x')}, {"short Ogg", "OggS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TLogCapture log;
    EXPECT_EQ(OpenSource(c.bytes), nullptr);
  }
}

}  // namespace
