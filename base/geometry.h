// Whole-pixel positions, sizes and rectangles, and their float forms.
#pragma once

/// Truncates toward zero; values beyond int saturate and NaN gives 0 (so no cast is undefined).
int TruncateToInt(double value);

struct TPoint {
  int x = 0;
  int y = 0;

  constexpr TPoint() = default;
  constexpr TPoint(int x, int y) : x(x), y(y) {}

  bool operator==(const TPoint& other) const = default;
  TPoint& operator+=(const TPoint& other) { x += other.x; y += other.y; return *this; }
  TPoint& operator-=(const TPoint& other) { x -= other.x; y -= other.y; return *this; }
  TPoint operator+(const TPoint& other) const { return {x + other.x, y + other.y}; }
  TPoint operator-(const TPoint& other) const { return {x - other.x, y - other.y}; }
  TPoint Negate() const { return {-x, -y}; }
  TPoint operator-() const { return Negate(); }
  // Scaling goes through single-precision floats and truncates toward zero.
  TPoint operator*(float factor) const;
  TPoint operator/(float factor) const;
  TPoint& operator*=(float factor) { return *this = *this * factor; }
  TPoint& operator/=(float factor) { return *this = *this / factor; }
};

struct TSize {
  int width = 0;
  int height = 0;

  constexpr TSize() = default;
  constexpr TSize(int width, int height) : width(width), height(height) {}
  bool operator==(const TSize& other) const = default;
  int GetWidth() const { return width; }
  int GetHeight() const { return height; }
};

struct TFloatPoint {
  float x = 0;
  float y = 0;
};

struct TFloatRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

/// Covers columns x .. x + width - 1 and rows y .. y + height - 1; never normalised.
struct TRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  constexpr TRect() = default;
  constexpr TRect(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}
  bool operator==(const TRect& other) const = default;

  int GetX() const { return x; }
  int GetY() const { return y; }
  int GetWidth() const { return width; }
  int GetHeight() const { return height; }
  void SetX(int value) { x = value; }
  void SetY(int value) { y = value; }
  void SetWidth(int value) { width = value; }
  void SetHeight(int value) { height = value; }
  /// Inclusive edges.
  int GetRight() const { return x + width - 1; }
  int GetBottom() const { return y + height - 1; }
  void SetRight(int right) { width = right - x + 1; }
  void SetBottom(int bottom) { height = bottom - y + 1; }
  TPoint GetPosition() const { return {x, y}; }
  void SetPosition(const TPoint& p) { x = p.x; y = p.y; }
  TSize GetSize() const { return {width, height}; }
  void SetSize(const TSize& s) { width = s.width; height = s.height; }
  void Offset(const TPoint& d) { Offset(d.x, d.y); }
  void Offset(int dx, int dy) { x += dx; y += dy; }
  bool IsZero() const { return x == 0 && y == 0 && width == 0 && height == 0; }

  /// Becomes the overlap; an empty overlap keeps the moved x, y with width and height 0.
  void Intersect(const TRect& other);
  /// Rectangles that only touch do not intersect.
  bool Intersects(const TRect& other) const;
  /// The far bounds are x + width and y + height: one column and row beyond the edges count.
  bool Contains(const TPoint& p) const;
  /// True when the gap to the other is at most the distance on both axes (touching is a gap of 1).
  bool IsNear(const TRect& other, int distance) const;
  /// The rect covering both when they are near enough and, when strict, when it is no wider and
  /// no higher than the larger of the two; false with a warning otherwise.
  bool Combine(const TRect& other, int distance, bool strict, TRect& combined) const;
  /// The overlap with a float rectangle into out (empty: width and height 0); the result is
  /// Intersects with the float rectangle truncated to whole values.
  bool IntersectFloat(const TFloatRect& f, TFloatRect& out) const;
};
