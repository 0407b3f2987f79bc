// Offline renders of sync buses over files of distinct tones, told apart by numpy's FFT: a
// transition on the tempo grid cuts at the beat or bar it asks for, into the right place of
// its target.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sound/engine/render.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

constexpr int kRate = 44100;
constexpr int kWindow = 32;  // frames: the tones below fall on its bins 2, 5 and 9
constexpr double kBin = static_cast<double>(kRate) / kWindow;

/// A stereo file of tones, each (bin of the window, seconds) after the other, at half level.
std::string ToneFile(const testsupport::TempDir& dir, const std::string& name,
                     const std::vector<std::pair<int, double>>& tones) {
  std::vector<int16_t> samples;
  for (const auto& [bin, seconds] : tones)
    for (int i = 0; i < static_cast<int>(seconds * kRate); ++i) {
      const auto s = static_cast<int16_t>(16000 * std::sin(2 * M_PI * bin * kBin * i / kRate));
      samples.insert(samples.end(), {s, s});
    }
  const std::string path = dir.File(name);
  enginetest::WriteWave16(path, samples, 2, kRate);
  return path;
}

struct Segment {
  long frame;
  double hz;
};

/// The runs of windows with one strongest tone, as the script finds them.
std::vector<Segment> Segments(const std::string& raw) {
  const auto result = testsupport::RunPythonScript(testsupport::SourceDir() + "/tests/sound/engine/pitch_segments.py",
                                                   {raw, std::to_string(kWindow), "4"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  std::vector<Segment> segments;
  std::istringstream lines(result.output);
  for (Segment s; lines >> s.frame >> s.hz;) segments.push_back(s);
  return segments;
}

TEST(SyncRender, TransitionsCutOnTheGridIntoTheirTarget) {
  testsupport::TempDir dir;
  const std::string verse = ToneFile(dir, "verse.wav", {{2, 10}});
  // The chorus changes its tone 1.5 s in: a cut into its fourth beat is heard as the higher
  // (4.8 s of output keep a cut at its start from getting there).
  const std::string chorus = ToneFile(dir, "chorus.wav", {{5, 1.5}, {9, 8.5}});
  const struct {
    int beat;
    double cut;  // seconds
    int bin;     // what plays after it
  } cases[] = {{2, 4.0, 5}, {1, 3.5, 5}, {3, 3.5, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.beat);
    const std::string description =
        "[{'type':'sync','volume':0,'tracks':[{'p':0,'l':10,'i':0},{'p':20,'l':10,'i':1}],'markers':["
        "{'typ':3,'p':0,'tem':120,'bar':4,'beat':4},{'typ':0,'p':20,'id':7},{'typ':4,'p':3.1,'len':1,'beat':" +
        std::to_string(c.beat) + ",'tar':7}]}]";
    const std::string raw = dir.File("out.raw");
    const std::string command = testsupport::BinaryDir() + "/tests/sound/engine/sound_render --limit " +
                                std::to_string(48 * kRate / 10 * 2) + " --child " +
                                testsupport::ShellQuote("[{'type':'sound','volume':0,'src':'" + verse + "'}]") +
                                " --child " +
                                testsupport::ShellQuote("[{'type':'sound','volume':0,'src':'" + chorus + "'}]") + " " +
                                testsupport::ShellQuote(description) + " " + raw;
    ASSERT_EQ(testsupport::RunCommand(command).exitCode, 0);
    const std::vector<Segment> segments = Segments(raw);
    ASSERT_GE(segments.size(), 2u);
    EXPECT_EQ(segments.front().frame, 0);
    EXPECT_NEAR(segments.front().hz, 2 * kBin, 0.1);
    EXPECT_NEAR(segments.back().hz, c.bin * kBin, 0.1);
    // The first window wholly of the new tone begins at the cut; the windows that hold the
    // fades between may find a mixture.
    EXPECT_NEAR(segments.back().frame, c.cut * kRate, 16);
    EXPECT_LT(segments.back().frame - segments[1].frame, 16);
  }
}

}  // namespace
