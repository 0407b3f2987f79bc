// Stroked paths and polygon outlines read back from the render target beside ImageMagick
// stroking the same polylines.
#include "graphics/strokepath.h"
#include "tests/graphics/rendererfixture.h"
#include "tests/support/support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;
// Mean alpha difference over the pixels either picture covers. ImageMagick's thin strokes are
// sharper than cairo's and ours, which spread a width's coverage over a fade band.
constexpr double kImageMagickTolerance = 0.16;
constexpr double kCairoTolerance = 0.1;

struct TCoverage {
  std::vector<int> alpha;  // 0..255, rows from the top
  int At(int x, int y) const { return alpha[static_cast<size_t>(y) * kWidth + x]; }
};

// The polyline as an open path: Debian's ImageMagick 6 refuses "polyline" after a round cap.
// Its pixel centres lie on whole coordinates, the render target's half a pixel further on.
std::string Polyline(const std::vector<TStrokePoint>& points) {
  std::ostringstream text;
  text << "path 'M";
  for (size_t i = 0; i < points.size(); ++i)
    text << (i == 1 ? " L " : " ") << points[i].x - 0.5 << ',' << points[i].y - 0.5;
  text << "'";
  return text.str();
}

// ImageMagick's stroke coverage: the alpha of a white stroke on nothing.
TCoverage ImageMagickStroke(const std::vector<TStrokePoint>& points, double width, const char* join, const char* cap) {
  std::ostringstream command;
  command << "/usr/bin/convert -size " << kWidth << 'x' << kHeight << " xc:none -fill none -stroke white -strokewidth "
          << width << " -draw " << testsupport::ShellQuote(std::string("stroke-linejoin ") + join + " stroke-linecap " +
                                                           cap + " " + Polyline(points))
          << " -alpha extract -depth 8 gray:-";
  const auto result = testsupport::RunCommand(command.str());
  EXPECT_EQ(result.exitCode, 0) << command.str();
  TCoverage coverage{std::vector<int>(static_cast<size_t>(kWidth) * kHeight, 0)};
  if (result.output.size() != coverage.alpha.size()) {
    ADD_FAILURE() << "ImageMagick gave " << result.output.size() << " bytes";
    return coverage;
  }
  for (size_t i = 0; i < coverage.alpha.size(); ++i) coverage.alpha[i] = static_cast<uint8_t>(result.output[i]);
  return coverage;
}

// Debian's ImageMagick 6 closes a polyline back to its first miter joint, so mitred strokes
// are compared with librsvg (cairo) stroking the same SVG polyline.
TCoverage SvgStroke(const std::vector<TStrokePoint>& points, double width, const char* cap) {
  std::ostringstream svg;
  svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << kWidth << "' height='" << kHeight
      << "'><polyline fill='none' stroke='white' stroke-linejoin='miter' stroke-miterlimit='10' stroke-width='" << width
      << "' stroke-linecap='" << cap << "' points='";
  for (const TStrokePoint& p : points) svg << p.x << ',' << p.y << ' ';
  svg << "'/></svg>";
  const std::string command = "printf '%s' " + testsupport::ShellQuote(svg.str()) +
                              " | /usr/bin/rsvg-convert -f png | /usr/bin/convert png:- -alpha extract -depth 8 gray:-";
  const auto result = testsupport::RunCommand(command);
  EXPECT_EQ(result.exitCode, 0) << command;
  TCoverage coverage{std::vector<int>(static_cast<size_t>(kWidth) * kHeight, 0)};
  if (result.output.size() != coverage.alpha.size()) {
    ADD_FAILURE() << "rsvg-convert gave " << result.output.size() << " bytes";
    return coverage;
  }
  for (size_t i = 0; i < coverage.alpha.size(); ++i) coverage.alpha[i] = static_cast<uint8_t>(result.output[i]);
  return coverage;
}

// Within a pixel of p the picture covers something.
bool CoveredNear(const TCoverage& c, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight && c.At(nx, ny) > 0) return true;
    }
  return false;
}

// Mean alpha difference over the pixels either covers, and the pixels one covers well where
// the other has nothing within a pixel.
void ExpectCoverageNear(const TCoverage& ours, const TCoverage& reference, double tolerance, const std::string& name) {
  double difference = 0;
  int touched = 0, stray = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int a = ours.At(x, y), b = reference.At(x, y);
      if (a == 0 && b == 0) continue;
      ++touched;
      difference += std::abs(a - b) / 255.0;
      if ((a >= 128 && !CoveredNear(reference, x, y)) || (b >= 128 && !CoveredNear(ours, x, y))) {
        if (stray++ < 4) ADD_FAILURE() << name << ": pixel (" << x << ", " << y << ") " << a << " against " << b;
      }
    }
  ASSERT_GT(touched, 0) << name;
  EXPECT_LT(difference / touched, tolerance) << name;
  EXPECT_EQ(stray, 0) << name;
}

class StrokeRenderTest : public RendererTest {
protected:
  // Meshes draw through the one renderer.
  void StartRenderer() {
    Start({kWidth, kHeight}, {kWidth, kHeight});
    gRenderer = renderer_.get();
  }
  void TearDown() override {
    gRenderer = nullptr;
    RendererTest::TearDown();
  }
  // The render target's red channel: white strokes on black blend to their coverage.
  TCoverage Render(const std::function<void()>& draw) {
    const std::string rgba = Frame(draw);
    TCoverage coverage{std::vector<int>(static_cast<size_t>(kWidth) * kHeight, 0)};
    for (size_t i = 0; i < coverage.alpha.size(); ++i) coverage.alpha[i] = static_cast<uint8_t>(rgba[i * 4]);
    return coverage;
  }
};

TEST_F(StrokeRenderTest, TessellateOnlyDrawsNothingAndLaterDrawsBlendAsBefore) {
  StartRenderer();
  const TStrokePoint line[3] = {{10, 10}, {80, 30}, {20, 50}};
  TStrokeMesh mesh;
  TStrokeTarget target;
  target.tessellateOnly = true;
  target.mesh = &mesh;
  TStrokeOptions options;
  options.target = &target;
  const TCoverage collected = Render([&] { StrokePathSolid(line, {1, 1, 1, 1}, 5, 3, &options); });
  EXPECT_GT(mesh.GetCount(), 0);
  EXPECT_EQ(std::count(collected.alpha.begin(), collected.alpha.end(), 0), kWidth * kHeight);
  // A half-transparent box after a stroke still blends premultiplied: 0.5 of white.
  const TCoverage after = Render([&] {
    mesh.Draw();
    renderer_->DrawBox({0, 0, 4, 4}, 0xFFFFFF, 0.5f);
  });
  EXPECT_NEAR(after.At(1, 1), 128, 1);
  EXPECT_EQ(after.At(45, 20), 255);  // on the first segment's core
}

TEST_F(StrokeRenderTest, PolygonOutlineMatchesImageMagick) {
  StartRenderer();
  const std::vector<TPoint> polygon = {{10, 10}, {80, 14}, {60, 50}, {20, 40}};
  const TCoverage ours = Render([&] { renderer_->DrawPolygonOutline(polygon, 0xFFFFFF, 0.7f); });
  std::vector<TStrokePoint> closed;
  for (const TPoint& p : polygon) closed.push_back({double(p.x), double(p.y)});
  closed.push_back(closed.front());
  // The outline is white at 0.7: scale the reference's coverage to match.
  TCoverage reference = ImageMagickStroke(closed, 5, "bevel", "round");
  for (int& a : reference.alpha) a = static_cast<int>(a * 0.7);
  ExpectCoverageNear(ours, reference, kImageMagickTolerance, "polygon outline");
}

// A path whose bends are gentle: the tessellator strokes it as nearly straight runs.
std::vector<TStrokePoint> GentleArc() {
  std::vector<TStrokePoint> points;
  for (int i = 0; i <= 12; ++i) {
    const double a = 3.3 + i * 0.22;
    points.push_back({48 + 36 * std::cos(a), 52 + 36 * std::sin(a)});
  }
  return points;
}

TEST_F(StrokeRenderTest, StrokedPathsMatchImageMagick) {
  StartRenderer();
  const std::vector<TStrokePoint> zigzag = {{14, 50}, {30, 14}, {52, 46}, {82, 18}};
  const struct {
    int8_t joint;
    const char* name;
  } joints[] = {{kJointMiter, "miter"}, {kJointBevel, "bevel"}, {kJointRound, "round"}};
  // Rect keeps the core to the end point, as ImageMagick's butt cap does.
  const struct {
    int8_t cap;
    const char* name;
  } caps[] = {{kCapButt, "butt"}, {kCapRound, "round"}, {kCapSquare, "square"}, {kCapRect, "butt"}};
  const TStrokeColor white{1, 1, 1, 1};
  const std::vector<TStrokePoint> arc = GentleArc();
  for (const std::vector<TStrokePoint>* path : {&zigzag, &arc})
    for (double width : {0.5, 1.0, 2.0, 5.0, 12.0})
      for (const auto& joint : joints)
        for (const auto& cap : caps) {
          // The arc has no corners: one joint kind is enough.
          if (path == &arc && joint.joint != kJointBevel) continue;
          TStrokeOptions options;
          options.joint = joint.joint;
          options.cap = cap.cap;
          const TCoverage ours = Render([&] {
            StrokePathSolid(path->data(), white, width, static_cast<int32_t>(path->size()), &options);
          });
          const std::string name = std::string(path == &zigzag ? "zigzag" : "arc") + " width " +
                                   std::to_string(width) + " " + joint.name + " cap " + std::to_string(cap.cap);
          const TCoverage reference = joint.joint == kJointMiter ? SvgStroke(*path, width, cap.name)
                                                                 : ImageMagickStroke(*path, width, joint.name, cap.name);
          ExpectCoverageNear(ours, reference, joint.joint == kJointMiter ? kCairoTolerance : kImageMagickTolerance, name);
        }
}

}  // namespace
