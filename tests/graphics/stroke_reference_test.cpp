// The path tessellator beside outside references: shapely's buffers for the area of the solid
// core, the exact cubic for the flattening, ImageMagick's colour-space conversions.
#include "graphics/strokecurve.h"
#include "tests/graphics/strokefixture.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The script has two modes: "areas" reads a case file and prints a ratio for each case, "cubic"
// prints points on exact curves.
const std::string kReference = testsupport::SourceDir() + "/tests/graphics/stroke_reference.py";
const TStrokeColor kWhite{1, 1, 1, 1};

// The polyline, moved to where the core of a cap kind ends: butt ends one cap step short,
// square ends t + r - 1 beyond.
std::vector<TStrokePoint> CoreLine(std::vector<TStrokePoint> points, int8_t cap, double width) {
  // Needs at least two points, with both end points distinct from their neighbours, or the
  // division by the length below fails. Width 5 has core 1.9 and fade 1.08, so a square cap moves
  // the end 1.98 outwards and a butt cap 1 inwards. Round and rect caps leave it in place.
  const TCoreAndFade cf = CoreAndFadeForWidth(width);
  const double shift = cap == kCapButt ? -1 : cap == kCapSquare ? cf.core + cf.fade - 1 : 0;
  const auto extend = [&](TStrokePoint& end, TStrokePoint inner) {
    const TStrokePoint d = end - inner;
    end = end + d * (shift / std::sqrt(Dot(d, d)));
  };
  extend(points.front(), points[1]);
  extend(points.back(), points[points.size() - 2]);
  return points;
}

// Writes 72 cases (2 paths, 3 widths, 3 joints, 4 caps) into one file, so that Python starts only
// once. A line holds the cap style, joint, core half-width and centre line, then a bar and the
// corners of the solid triangles.
TEST(StrokeReference, SolidCoreAreaMatchesShapelyBuffers) {
  const std::vector<TStrokePoint> zigzag = {{14, 50}, {30, 14}, {52, 46}, {82, 18}};
  std::vector<TStrokePoint> arcPoints;
  for (int i = 0; i <= 12; ++i) arcPoints.push_back({48 + 36 * std::cos(3.3 + i * 0.22), 52 + 36 * std::sin(3.3 + i * 0.22)});
  const std::vector<TStrokePoint>& arc = arcPoints;
  const struct {
    int8_t joint;
    const char* name;
  } joints[] = {{kJointMiter, "mitre"}, {kJointBevel, "bevel"}, {kJointRound, "round"}};
  testsupport::TempDir dir;
  std::ostringstream cases;
  std::vector<std::string> names;
  for (const std::vector<TStrokePoint>* path : {&zigzag, &arc})
    for (double width : {2.0, 5.0, 12.0})
      for (const auto& joint : joints)
        for (int8_t cap : {kCapButt, kCapRound, kCapSquare, kCapRect}) {
          TCollectingOptions o(joint.joint, cap);
          StrokePathSolid(path->data(), kWhite, width, static_cast<int32_t>(path->size()), &o.options);
          ASSERT_TRUE(AllFinite(o.mesh));
          // Everything but the round cap is "flat", since CoreLine has already moved the ends to
          // where the solid part stops.
          cases << (cap == kCapRound ? "round" : "flat") << ' ' << joint.name << ' ' << CoreAndFadeForWidth(width).core;
          for (const TStrokePoint& p : CoreLine(*path, cap, width)) cases << ' ' << p.x << ' ' << p.y;
          cases << " |";
          for (int32_t i = 0; i + 2 < o.mesh.GetCount(); i += 3) {
            // The stroke colour has alpha 1, so a triangle with a lower alpha at some corner
            // belongs to the faded rim and does not count towards the core.
            if (o.mesh.GetColor(i).a < 1 || o.mesh.GetColor(i + 1).a < 1 || o.mesh.GetColor(i + 2).a < 1) continue;
            for (int k = 0; k < 3; ++k) cases << ' ' << o.mesh.GetPoint(i + k).x << ' ' << o.mesh.GetPoint(i + k).y;
          }
          cases << '\n';
          names.push_back(std::string(path == &zigzag ? "zigzag" : "arc") + " width " + std::to_string(width) + " " +
                          joint.name + " cap " + std::to_string(cap));
        }
  testsupport::WriteFileBytes(dir.File("cases.txt"), cases.str());
  const auto result = testsupport::RunPythonScript(kReference, {"areas", dir.File("cases.txt")});
  ASSERT_EQ(result.exitCode, 0);
  std::istringstream ratios(result.output);
  // Ratios carry no label and are matched to names by position, so both must be produced in the
  // same loop order.
  for (const std::string& name : names) {
    double ratio = 0;
    ASSERT_TRUE(ratios >> ratio) << name;
    EXPECT_NEAR(ratio, 1.0, 0.02) << name;
  }
}

// The array reference lets the compiler reject anything but four control points.
std::vector<TStrokePoint> Flatten(const TStrokePoint (&c)[4], double angleTolerance, double cuspLimit) {
  TCurveSamples samples;
  FlattenCubicCurve(AddCurveSample, &samples, c[0], c[1], c[2], c[3], 1.0, angleTolerance, cuspLimit);
  return samples.points;
}

// The line must not be empty. Distances are compared squared and the root is taken once at the
// end.
double DistanceToPolyline(TStrokePoint p, const std::vector<TStrokePoint>& line) {
  double best = SquaredDistance(p, line.front());
  for (size_t i = 1; i < line.size(); ++i) {
    const TStrokePoint a = line[i - 1], d = line[i] - a;
    const double k = Dot(d, d);
    // The projection is clamped to the segment. For a segment from (0, 0) to (10, 0), the point
    // (5, 3) gives s = 0.5 and distance 3, while (14, 3) gives 1.4, clamped to 1, and distance 5.
    // A segment of zero length counts as its start point.
    const double s = k > 0 ? std::clamp(Dot(p - a, d) / k, 0.0, 1.0) : 0;
    best = std::min(best, SquaredDistance(p, a + d * s));
  }
  return std::sqrt(best);
}

TEST(StrokeReference, FlattenedCubicsStayWithinHalfAPixel) {
  const TStrokePoint curves[][4] = {
      {{0, 0}, {100, 0}, {0, 100}, {100, 100}},          // S
      {{0, 0}, {120, 80}, {-20, 80}, {100, 0}},          // loop
      {{0, 0}, {100, 100}, {0, 100}, {100, 0}},          // cusp
      {{10, 10}, {12, 10}, {13, 11}, {13, 13}},          // small
      {{0, 0}, {3000, -2000}, {-1000, 4000}, {2500, 2500}},  // large
  };
  std::vector<std::string> args = {"cubic", "10000"};
  // The control points are whole numbers, so the six decimals of to_string lose nothing.
  for (const auto& c : curves)
    for (const TStrokePoint& p : c) args.insert(args.end(), {std::to_string(p.x), std::to_string(p.y)});
  const auto exact = testsupport::RunPythonScript(kReference, args);
  ASSERT_EQ(exact.exitCode, 0);
  std::istringstream points(exact.output);
  for (const auto& c : curves) {
    // The tolerances the Bezier paths flatten with.
    const std::vector<TStrokePoint> line = Flatten(c, std::acos(-1.0) / 12, 5.0);
    ASSERT_GE(line.size(), 2u);
    double worst = 0;
    // 10000 steps make 10001 points per curve. The output of the five curves is one stream, so
    // reading a wrong number here would shift the later curves.
    for (int i = 0; i <= 10000; ++i) {
      TStrokePoint p;
      ASSERT_TRUE(points >> p.x >> p.y);
      worst = std::max(worst, DistanceToPolyline(p, line));
    }
    EXPECT_LE(worst, 0.5) << c[1].x << ", " << c[1].y;
  }
}

TEST(StrokeCurves, DegenerateCubics) {
  // Control points on the chord, in order: the chord itself.
  const TStrokePoint onChord[4] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
  EXPECT_EQ(Flatten(onChord, 0, 0).size(), 2u);
  // Four equal points: one sample, and nothing stroked.
  const TStrokePoint same[4] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
  EXPECT_EQ(Flatten(same, 0, 0).size(), 1u);
  TCollectingOptions o;
  const TCurveOptions curve{&o.options};
  StrokeBezierPathSolid(same, 4, &curve, kWhite, 5);
  EXPECT_EQ(o.mesh.GetCount(), 0);
  // Fewer than four points make no curve.
  StrokeBezierPathSolid(same, 3, &curve, kWhite, 5);
  EXPECT_EQ(o.mesh.GetCount(), 0);
}

TEST(StrokeCurves, SolidBezierPathTakesItsColourAndWidthEverywhere) {
  // Two cubics sharing the point (70, 30): the first takes four points, the next one three more.
  const TStrokePoint points[7] = {{10, 30}, {30, 0}, {50, 60}, {70, 30}, {80, 15}, {90, 45}, {100, 30}};
  TCollectingOptions o;
  const TCurveOptions curve{&o.options};
  const TStrokeColor color{1.0f, 0.5f, 0.25f, 0.8f};
  StrokeBezierPathSolid(points, 7, &curve, color, 5);
  ASSERT_GT(o.mesh.GetCount(), 0);
  ASSERT_TRUE(AllFinite(o.mesh));
  for (int32_t i = 0; i < o.mesh.GetCount(); ++i) {
    // A vertex takes three words, with the packed colour in the last and alpha in its top byte.
    // Fully transparent rim vertices are left out of the colour check.
    const uint32_t packed = o.mesh.GetWords()[static_cast<size_t>(i) * 3 + 2];
    if (packed >> 24) {
      // Channels are cut off, not rounded: 0.5 * 255 = 127.5 gives 127 and 0.25 * 255 = 63.75
      // gives 63.
      EXPECT_EQ(packed, PackRgba8(255, 127, 63, 204));
    }
  }
  // Width 5 all along: a straight Bezier's opaque vertices lie 1.9 from the line.
  TCollectingOptions straight;
  const TCurveOptions straightCurve{&straight.options};
  const TStrokePoint line[4] = {{0, 10}, {30, 10}, {60, 10}, {90, 10}};
  StrokeBezierPathSolid(line, 4, &straightCurve, color, 5);
  for (int32_t i = 0; i < straight.mesh.GetCount(); ++i)
    if (straight.mesh.GetColor(i).a > 0) {
      EXPECT_NEAR(std::fabs(straight.mesh.GetPoint(i).y - 10), 1.9, 1e-5);
    }
}

TEST(StrokeCurves, GradientStopsAlongTheLength) {
  TGradientStop stops[4];
  // Blue's alpha of 0.2 must not show in the result, because alpha comes from the alpha stops
  // alone.
  const TStrokeColor red{1, 0, 0, 1}, blue{0, 0, 1, 0.2f};
  stops[0] = {0.25, kStopColor, red, 0};
  stops[1] = {0.25, kStopAlpha, {0, 0, 0, 0.5f}, 0};
  stops[2] = {0.75, kStopColor, blue, 0};
  stops[3] = {0.75, kStopAlpha, {0, 0, 0, 1.0f}, 0};
  const TStrokeGradient gradient{stops, 4, 0};
  // Samples at 0, 0.1, 0.5, 0.9 and 1 of the length.
  const double lengths[5] = {0, 1, 4, 4, 1};
  TStrokeColor colors[5];
  double widths[5] = {};
  ApplyStrokeGradient(gradient, colors, widths, lengths, 5, 10);
  // Before the first stop and after the last, the nearest stop's value holds. The middle sample
  // lies halfway between 0.25 and 0.75, so red and blue are 0.5 each and alpha is (0.5 + 1) / 2 =
  // 0.75.
  const struct {
    TStrokeColor color;
  } expected[5] = {{{1, 0, 0, 0.5f}}, {{1, 0, 0, 0.5f}}, {{0.5f, 0, 0.5f, 0.75f}}, {{0, 0, 1, 1}}, {{0, 0, 1, 1}}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(colors[i].r, expected[i].color.r, 1e-6) << i;
    EXPECT_NEAR(colors[i].b, expected[i].color.b, 1e-6) << i;
    EXPECT_NEAR(colors[i].a, expected[i].color.a, 1e-6) << i;
  }
  // Widths interpolate by position, in pixels with unit 1.
  TGradientStop widthStops[2];
  widthStops[0] = {0, kStopWidth, {}, 2};
  widthStops[1] = {10, kStopWidth, {}, 10};
  ApplyStrokeGradient({widthStops, 2, 1}, colors, widths, lengths, 5, 10);
  EXPECT_DOUBLE_EQ(widths[0], 2);
  // Position 5 of 10 gives 2 + 0.5 * (10 - 2) = 6.
  EXPECT_DOUBLE_EQ(widths[2], 6);
  EXPECT_DOUBLE_EQ(widths[4], 10);
  // One stop changes nothing.
  widths[0] = 42;
  ApplyStrokeGradient({widthStops, 1, 1}, colors, widths, lengths, 5, 10);
  EXPECT_EQ(widths[0], 42);
}

// 1,000 colours through ImageMagick's 16-bit colour-space conversions; the result is labelled
// sRGB again, so that the raw writer passes it through unconverted.
std::vector<double> ImageMagickConvert(const std::vector<double>& rgb, const std::string& operation) {
  // Channels must lie in 0 to 1 and come in threes, as the data is passed as an image one pixel
  // high. The low byte goes first to match "-endian LSB".
  std::string raw;
  for (double c : rgb) {
    const uint16_t v = static_cast<uint16_t>(std::lround(c * 65535));
    raw.push_back(static_cast<char>(v & 0xFF));
    raw.push_back(static_cast<char>(v >> 8));
  }
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir.File("in.rgb"), raw);
  const std::string command = "/usr/bin/convert -size " + std::to_string(rgb.size() / 3) +
                              "x1 -depth 16 -endian LSB rgb:" + dir.File("in.rgb") + " " + operation +
                              " -set colorspace sRGB -depth 16 -endian LSB rgb:-";
  const auto result = testsupport::RunCommand(command);
  // Failures here do not stop the test, because GoogleTest's ASSERT macros cannot be used in a
  // function that returns a value.
  EXPECT_EQ(result.exitCode, 0) << command;
  std::vector<double> out;
  // The casts to uint8_t keep bytes above 0x7F from turning negative. The bytes 0x34, 0x12 give
  // 0x1234 = 4660, or about 0.0711.
  for (size_t i = 0; i + 1 < result.output.size(); i += 2)
    out.push_back((static_cast<uint8_t>(result.output[i]) | static_cast<uint8_t>(result.output[i + 1]) << 8) / 65535.0);
  EXPECT_EQ(out.size(), rgb.size()) << command;
  // Callers index up to rgb.size(), so a short result is filled with zeros after the mismatch has
  // been reported.
  out.resize(rgb.size());
  return out;
}

std::vector<double> RandomColours() {
  // A fixed seed repeats the same colours on each run, so a reported colour index can be looked up
  // again.
  std::mt19937 random(106);
  std::uniform_int_distribution<int> channel(0, 65535);
  std::vector<double> rgb(3000);
  // Values are whole 16-bit steps, so writing them for ImageMagick loses nothing.
  for (double& c : rgb) c = channel(random) / 65535.0;
  // Greys, black and white.
  for (int k : {0, 1, 2}) {
    rgb[k] = 0;
    rgb[3 + k] = 1;
    rgb[6 + k] = 0.5;
  }
  return rgb;
}

TEST(StrokeReference, ColourConversionsMatchImageMagick) {
  const std::vector<double> rgb = RandomColours();
  const std::vector<double> linear = ImageMagickConvert(rgb, "-colorspace RGB");
  // "-set colorspace" only relabels the numbers, here as linear, and the "-colorspace" after it
  // does the converting.
  const std::vector<double> srgb = ImageMagickConvert(rgb, "-set colorspace RGB -colorspace sRGB");
  const std::vector<double> hsv = ImageMagickConvert(rgb, "-colorspace HSV");
  const std::vector<double> fromHsv = ImageMagickConvert(rgb, "-set colorspace HSV -colorspace sRGB");
  int reported = 0;
  const auto expectNear = [&](double actual, double expected, double tolerance, const char* what, size_t i) {
    // The counter rises on each miss but only the first ten are printed; the final check on
    // reported still sees the full number.
    if (std::fabs(actual - expected) > tolerance && reported++ < 10)
      ADD_FAILURE() << what << " of colour " << i << ": " << actual << " instead of " << expected;
  };
  for (size_t i = 0; i < rgb.size(); i += 3) {
    // Two copies, because both conversions overwrite their input.
    double toLinear[3] = {rgb[i], rgb[i + 1], rgb[i + 2]}, fromLinear[3] = {rgb[i], rgb[i + 1], rgb[i + 2]};
    ToLinearColor(toLinear, 1);
    FromLinearColor(fromLinear, 1);
    for (int c = 0; c < 3; ++c) {
      expectNear(toLinear[c], linear[i + c], 1e-4, "linear", i / 3);
      expectNear(fromLinear[c], srgb[i + c], 1e-4, "sRGB", i / 3);
    }
    float h, s, v;
    RgbToHsv(float(rgb[i]), float(rgb[i + 1]), float(rgb[i + 2]), h, s, v);
    expectNear(v, hsv[i + 2], 1e-4, "value", i / 3);
    expectNear(s, hsv[i + 1], 1e-4, "saturation", i / 3);
    // Greys have no defined hue, so it is compared only where there is some saturation.
    if (s > 0) {
      // Hue is a circle, in degrees here and in turns from ImageMagick. The remainder takes the
      // short way round: 359.99 degrees against 0 gives about -0.00003, not 0.99997.
      const double turn = std::remainder(h / 360.0 - hsv[i], 1.0);
      expectNear(turn, 0, 1e-4, "hue", i / 3);
    }
    float r, g, b;
    // The same random triples are now read as hue, saturation and value. White becomes hue 360,
    // which covers the wrap-around end of the range.
    HsvToRgb(float(rgb[i] * 360), float(rgb[i + 1]), float(rgb[i + 2]), r, g, b);
    expectNear(r, fromHsv[i], 1e-4, "red from HSV", i / 3);
    expectNear(g, fromHsv[i + 1], 1e-4, "green from HSV", i / 3);
    expectNear(b, fromHsv[i + 2], 1e-4, "blue from HSV", i / 3);
  }
  EXPECT_EQ(reported, 0);
  // The gamma 2.2 curve (mode bit 0 clear) round-trips.
  double c[3] = {0.25, 0.5, 0.75};
  ToLinearColor(c, 0);
  // Checked before the way back, so that two curves that are wrong but inverse to each other
  // cannot pass.
  EXPECT_NEAR(c[0], std::pow(0.25, 2.2), 1e-12);
  FromLinearColor(c, 0);
  EXPECT_NEAR(c[2], 0.75, 1e-12);
}

}  // namespace
