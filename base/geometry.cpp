// Whole-pixel geometry: the float rule of points and the rectangle tests.
#include "base/geometry.h"

#include "base/log.h"

#include <algorithm>
#include <climits>
#include <cmath>

// Does the pixel arithmetic behind scaling points and overlapping, testing and joining rectangles.
// Conversions from float to int go through TruncateToInt, which keeps the cast defined for huge
// values and NaN. Overlap and union work on inclusive right and bottom edges, hence the - 1 and +
// 1 pairs, while Intersects and Contains compare with x + width and y + height.
int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

// 7 * 0.5 gives 3 and -7 * 0.5 gives -3. A float holds every whole number only up to 2^24, so
// larger coordinates may lose their low digits even with a factor of 1.
TPoint TPoint::operator*(float factor) const {
  return {TruncateToInt(static_cast<float>(x) * factor), TruncateToInt(static_cast<float>(y) * factor)};
}

TPoint TPoint::operator/(float factor) const {
  return {TruncateToInt(static_cast<float>(x) / factor), TruncateToInt(static_cast<float>(y) / factor)};
}

void TRect::Intersect(const TRect& other) {
  // Both old edges are taken before x and y move, since they are computed from them. With columns
  // 0 to 9 and 5 to 14, x becomes 5, the right edge stays 9 and the width is 5.
  const int oldRight = GetRight();
  const int oldBottom = GetBottom();
  x = std::max(x, other.x);
  y = std::max(y, other.y);
  const int right = std::min(oldRight, other.GetRight());
  const int bottom = std::min(oldBottom, other.GetBottom());
  width = right - x + 1;
  height = bottom - y + 1;
  if (right - x < 0 || bottom - y < 0) width = height = 0;
}

bool TRect::Intersects(const TRect& other) const {
  return !(x >= other.x + other.width || x + width <= other.x || y >= other.y + other.height ||
           y + height <= other.y);
}

bool TRect::Contains(const TPoint& p) const {
  return x <= p.x && p.x <= x + width && y <= p.y && p.y <= y + height;
}

bool TRect::IsNear(const TRect& other, int distance) const {
  return other.x - GetRight() <= distance && x - other.GetRight() <= distance &&
         other.y - GetBottom() <= distance && y - other.GetBottom() <= distance;
}

bool TRect::Combine(const TRect& other, int distance, bool strict, TRect& combined) const {
  // These were thrown once; a caller that forgot to catch them took the engine down.
  if (!IsNear(other, distance)) {
    if (gLogLevel >= kLogWarning)
      LogMessage(kLogWarning, L"combined(a,b): a and b don't satisfy adjacency requirements (are the coords normalized?)");
    return false;
  }
  const int left = std::min(x, other.x);
  const int top = std::min(y, other.y);
  const int right = std::max(GetRight(), other.GetRight());
  const int bottom = std::max(GetBottom(), other.GetBottom());
  const TRect result(left, top, right - left + 1, bottom - top + 1);
  if (strict && (result.height > std::max(height, other.height) ||
                 result.width > std::max(width, other.width))) {
    if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, L"combined(a,b): strict combination not available");
    return false;
  }
  // Written only on success and after the last read, so combined may be one of the two inputs.
  combined = result;
  return true;
}

bool TRect::IntersectFloat(const TFloatRect& f, TFloatRect& out) const {
  out = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
         static_cast<float>(height)};
  if (f.x > out.x) out.x = f.x;
  if (f.y > out.y) out.y = f.y;
  // fmin drops a NaN operand, as the edge minimum must.
  out.width = std::fmin(static_cast<float>(x - 1 + width), f.x + (f.width - 1)) - out.x + 1;
  out.height = std::fmin(static_cast<float>(y - 1 + height), f.y + (f.height - 1)) - out.y + 1;
  if (!(out.width > 0) || !(out.height > 0)) out.width = out.height = 0;
  // The result comes from whole values and can differ from out: for x 0 and width 10, a float x of
  // -0.5 with width 0.9 leaves out 0.4 wide, but truncates to x 0 and width 0, which Intersects
  // rejects.
  return Intersects(TRect(TruncateToInt(f.x), TruncateToInt(f.y), TruncateToInt(f.width),
                          TruncateToInt(f.height)));
}
