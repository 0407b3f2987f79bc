// What the back end plays, recorded by OpenAL Soft's wave writer and measured with sox: the
// four formats at three levels and at both sides, and the category levels through the game's
// mixers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/sound/backend/backend_fixture.h"

namespace {

constexpr int kHeaderBytes = 68;  // the wave writer's RIFF header of 32-bit float stereo
constexpr int kFrameBytes = 8;

struct TChannels {
  double left = -INFINITY, right = -INFINITY;  // RMS in dB
};

class WaveLevels : public backendtest::Backend {
protected:
  // The capture belongs to the whole process: the device opens once.
  static void SetUpTestSuite() {
    static testsupport::TempDir* captureDir = new testsupport::TempDir;
    capturePath_ = captureDir->File("capture.wav");
    const std::string conf = captureDir->File("alsoft.conf");
    std::ofstream(conf) << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=float32\nfrequency=44100\n"
                           "[wave]\nfile="
                        << capturePath_ << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
  }

  void SetUp() override { ASSERT_TRUE(Sound().IsDeviceOpen()) << "OpenAL Soft's wave writer"; }

  /// Plays the file as a sound and measures each channel of what was heard.
  TChannels Heard(const std::string& path, int volumeDb, int balance,
                  TSoundCategory category = SoundCategorySound) {
    const long before = Size();
    const int id = Sound().PlayFile(wxFileName(FromUTF8(path)), TQelObjRef(), volumeDb, balance, false, false, 0,
                                    category, 0);
    EXPECT_GE(id, 0) << path;
    for (int i = 0; i < 60 && Sound().GetVolumeOf(id) != -1; ++i) {
      SleepMs(20);
      Sound().Update();
    }
    SleepMs(150);  // the writer's last blocks
    return Measure(before);
  }

  /// sox's RMS per channel of the frames written since the offset that are not silent: a late
  /// refill on a busy machine leaves a gap, which is no part of the level.
  TChannels Measure(long from) {
    from = kHeaderBytes + (std::max(from, static_cast<long>(kHeaderBytes)) - kHeaderBytes) / kFrameBytes * kFrameBytes;
    std::string bytes(static_cast<size_t>(std::max(0L, Size() - from)), '\0');
    std::ifstream in(capturePath_, std::ios::binary);
    in.seekg(from);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    std::vector<float> frames;
    for (size_t at = 0; at + kFrameBytes <= bytes.size(); at += kFrameBytes) {
      float both[2];
      std::memcpy(both, bytes.data() + at, sizeof both);
      if (both[0] != 0.0f || both[1] != 0.0f) frames.insert(frames.end(), both, both + 2);
    }
    const std::string raw = dir.File("heard.f32");
    std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(frames.data()),
                                               static_cast<std::streamsize>(frames.size() * sizeof(float)));
    const testsupport::CommandResult stats = testsupport::RunCommand(
        "sox -V1 -t raw -e floating-point -b 32 -r 44100 -c 2 " + testsupport::ShellQuote(raw) +
        " -n stats 2>&1 | awk '/^RMS lev dB/ {print $5, $6}'");
    TChannels channels;
    if (std::sscanf(stats.output.c_str(), "%lf %lf", &channels.left, &channels.right) != 2) return TChannels();
    return channels;
  }

  static long Size() {
    std::ifstream in(capturePath_, std::ios::binary | std::ios::ate);
    return in ? static_cast<long>(in.tellg()) : 0;
  }

  /// sox's RMS in dB of a mono fixture.
  static double LevelOf(const std::string& path) {
    const testsupport::CommandResult stats = testsupport::RunCommand(
        "sox -V1 " + testsupport::ShellQuote(path) + " -n stats 2>&1 | awk '/^RMS lev dB/ {print $4}'");
    return std::atof(stats.output.c_str());
  }

  static inline std::string capturePath_;
};

std::string ToneCommand(const char* encoder) {
  return std::string("ffmpeg -v error -f lavfi -i sine=frequency=440:sample_rate=44100:duration=0.25 -ac 1 ") +
         encoder + " {out}";
}

constexpr double kSilent = -INFINITY;

TEST_F(WaveLevels, FormatsLevelsAndSides) {
  const struct {
    const char* name;
    const char* file;
    const char* encoder;
  } formats[] = {
      {"WAVE", "tone.wav", "-c:a pcm_s16le"},
      {"Ogg Vorbis", "tone.ogg", "-c:a libvorbis -q:a 8"},
      {"Ogg Opus", "tone.opus", "-c:a libopus -b:a 128k"},
      {"MP3", "tone.mp3", "-c:a libmp3lame -b:a 192k"},
  };
  // A side takes the whole sound; straight ahead, each side is levelled by OpenAL Soft's
  // panning, alike, and the levels asked for come on top of that.
  const struct {
    int volumeDb, balance;
    double left, right;  // dB: from the tone at a side, from the centre at full level otherwise
  } plays[] = {
      {-6, 0, -6, -6}, {-20, 0, -20, -20}, {0, -100, 0, kSilent}, {0, 100, kSilent, 0}, {-6, 100, kSilent, -6},
  };
  soundtest::MakeFixture(dir, "reference.wav", ToneCommand("-c:a pcm_s16le"));
  const double tone = LevelOf(dir.File("reference.wav"));
  for (const auto& format : formats) {
    soundtest::MakeFixture(dir, format.file, ToneCommand(format.encoder));
    const TChannels centre = Heard(dir.File(format.file), 0, 0);
    EXPECT_NEAR(centre.left, centre.right, 0.1) << format.name << " straight ahead";
    EXPECT_LT(centre.left, tone) << format.name << " straight ahead";
    for (const auto& play : plays) {
      const TChannels heard = Heard(dir.File(format.file), play.volumeDb, play.balance);
      const std::string what = std::string(format.name) + " at " + std::to_string(play.volumeDb) + " dB, balance " +
                               std::to_string(play.balance);
      const double base = play.balance == 0 ? centre.left : tone;
      for (const auto& [got, wanted, side] : {std::tuple{heard.left, play.left, "left"},
                                              std::tuple{heard.right, play.right, "right"}}) {
        if (std::isinf(wanted)) EXPECT_LT(got, tone - 60) << what << ", " << side;
        else EXPECT_NEAR(got, base + wanted, 0.5) << what << ", " << side;
      }
    }
  }
}

TEST_F(WaveLevels, TheCategoryLevelsActThroughTheGamesMixers) {
  const std::string tone = dir.File("tone.wav");
  soundtest::MakeFixture(dir, "tone.wav", ToneCommand("-c:a pcm_s16le"));
  const double full = Heard(tone, 0, 0).left;  // no game, no mixers
  const TQelObjRef game = db.GetGameObjectRef();
  Mixer(game, "eMusicVolume");
  Mixer(game, "eSoundVolume");
  Mixer(game, "eSpeechVolume");
  Sound().SetGame(&db);
  Sound().SetVolumes(50, 25, 0, -1, -1);
  Sound().Update();
  const struct {
    TSoundCategory category;
    double db;  // the mixer's 10 ln(level / 100)
  } cases[] = {{SoundCategoryMusic, 10 * std::log(0.5)}, {SoundCategorySound, 10 * std::log(0.25)},
               {SoundCategoryWalk, 10 * std::log(0.25)}, {SoundCategorySpeech, kSilent}};
  for (const auto& c : cases) {
    const TChannels heard = Heard(tone, 0, 0, c.category);
    if (std::isinf(c.db)) {
      EXPECT_LT(std::max(heard.left, heard.right), full - 60) << "a level of 0 is silence";
      continue;
    }
    EXPECT_NEAR(heard.left, full + c.db, 0.5) << c.category;
    EXPECT_NEAR(heard.right, full + c.db, 0.5) << c.category;
  }
}

}  // namespace
