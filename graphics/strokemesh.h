// The path tessellator's vertex mesh: 12-byte vertices (position as floats, colour as RGBA8)
// in a triangle list or a triangle strip, drawn through the renderer or appended to another mesh.
#pragma once

#include "graphics/strokecolor.h"

#include <cstdint>
#include <vector>

struct TStrokePoint {
  double x = 0, y = 0;
};
inline TStrokePoint operator+(TStrokePoint a, TStrokePoint b) { return {a.x + b.x, a.y + b.y}; }
inline TStrokePoint operator-(TStrokePoint a, TStrokePoint b) { return {a.x - b.x, a.y - b.y}; }
inline TStrokePoint operator-(TStrokePoint a) { return {-a.x, -a.y}; }
inline TStrokePoint operator*(TStrokePoint a, double s) { return {a.x * s, a.y * s}; }
inline double Dot(TStrokePoint a, TStrokePoint b) { return a.x * b.x + a.y * b.y; }
inline double Cross(TStrokePoint a, TStrokePoint b) { return a.x * b.y - a.y * b.x; }
inline bool operator==(TStrokePoint a, TStrokePoint b) { return a.x == b.x && a.y == b.y; }
inline TStrokePoint Midpoint(TStrokePoint a, TStrokePoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
double SquaredDistance(TStrokePoint a, TStrokePoint b);

enum TStrokeMeshMode : int32_t { kStrokeTriangles = 4, kStrokeStrip = 5 };

/// A vertex to push: faded vertices get alpha 0 whatever the colour's alpha.
struct TStrokeVertex {
  TStrokePoint point;
  TStrokeColor color;
  bool fade = false;
};

class TStrokeMesh {
public:
  explicit TStrokeMesh(int32_t mode = kStrokeTriangles) : mode_(mode) {}

  int32_t GetMode() const { return mode_; }
  void SetMode(int32_t mode) { mode_ = mode; }
  /// Returns the index of the vertex; after Jump the vertex is pushed twice.
  int32_t Push(TStrokePoint point, const TStrokeColor& color, bool fade = false);
  int32_t Push(const TStrokeVertex& v) { return Push(v.point, v.color, v.fade); }
  void PushTriangle(const TStrokeVertex& a, const TStrokeVertex& b, const TStrokeVertex& c);
  /// The triangles (a, b, c) and (b, c, d).
  void PushQuad(const TStrokeVertex& a, const TStrokeVertex& b, const TStrokeVertex& c, const TStrokeVertex& d);
  /// Equal modes add the other's vertices; a strip into a triangle list adds its triangles;
  /// anything else adds nothing.
  void Append(const TStrokeMesh& other);
  /// Strips only: repeats the last vertex and doubles the next push, so that two strips in one
  /// mesh meet in degenerate triangles.
  void Jump();
  void RepeatLast();
  /// Nothing below one vertex.
  void Draw() const;
  /// Every triangle stroked as a thin red line (a debug view).
  void DrawOutline() const;

  int32_t GetCount() const { return count_; }
  TStrokePoint GetPoint(int32_t i) const;
  /// Vertex count + i, clamped to the mesh.
  TStrokePoint GetPointFromEnd(int32_t i) const;
  TStrokeColor GetColor(int32_t i) const;
  void CopyVertex(int32_t from, int32_t to);
  void SetVertex(int32_t i, TStrokePoint point, const TStrokeColor& color);
  void Clear();
  void Swap(TStrokeMesh& other);
  const std::vector<uint32_t>& GetWords() const { return words_; }

private:
  void PushWords(uint32_t x, uint32_t y, uint32_t color);

  int32_t count_ = 0;
  int32_t mode_;
  bool jump_ = false;
  std::vector<uint32_t> words_;
};

TStrokeMesh* NewStrokeMesh();
/// Null is allowed.
void DeleteStrokeMesh(TStrokeMesh* mesh);
