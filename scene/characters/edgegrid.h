// The edges of a border sorted into a grid of cells, so that a segment meets only the edges
// near it.
#pragma once

#include <vector>

#include "base/polygon.h"

struct TBorderEdge {
  TPoint p, q;
};

class TEdgeGrid {
public:
  void Build(const TPolygonList& border);
  /// Calls visit(edge) once for each edge whose cells the segment passes (a superset of the
  /// edges it meets or touches) until visit returns true; then true.
  template <class Visit> bool AnyNear(double ax, double ay, double bx, double by, Visit visit) const;
  /// Calls visit(edge) once for each edge in the point's row of cells from the first column to
  /// the point's: every edge that a ray from the point towards -x can meet.
  template <class Visit> void ForEachLeftOf(double x, double y, Visit visit) const;
  /// The edges of the cell that holds the point: every edge with the point as an end.
  template <class Visit> bool AnyAt(double x, double y, Visit visit) const;

private:
  int Column(double x) const;
  int Row(double y) const;
  std::vector<int>& Cell(int column, int row) { return cells_[row * columns_ + column]; }
  const std::vector<int>& Cell(int column, int row) const { return cells_[row * columns_ + column]; }

  std::vector<TBorderEdge> edges_;
  std::vector<std::vector<int>> cells_;
  int columns_ = 0, rows_ = 0;
  double left_ = 0, top_ = 0, width_ = 1, height_ = 1;  // of one cell
  // Each query marks the edges it has visited with its own stamp.
  unsigned NextStamp() const;
  mutable std::vector<unsigned> seen_;
  mutable unsigned stamp_ = 0;
};

template <class Visit> bool TEdgeGrid::AnyNear(double ax, double ay, double bx, double by, Visit visit) const {
  if (edges_.empty()) return false;
  const unsigned stamp = NextStamp();
  const double lowX = ax < bx ? ax : bx, highX = ax < bx ? bx : ax;
  for (int column = Column(lowX), last = Column(highX); column <= last; ++column) {
    // The segment's rows over this column, one unit wider for rounding.
    double y0 = ay, y1 = by;
    if (ax != bx) {
      const double from = left_ + column * width_ > lowX ? left_ + column * width_ : lowX;
      const double to = left_ + (column + 1) * width_ < highX ? left_ + (column + 1) * width_ : highX;
      y0 = ay + (by - ay) * (from - ax) / (bx - ax);
      y1 = ay + (by - ay) * (to - ax) / (bx - ax);
    }
    if (y0 > y1) {
      const double swap = y0;
      y0 = y1;
      y1 = swap;
    }
    for (int row = Row(y0 - 1), lastRow = Row(y1 + 1); row <= lastRow; ++row)
      for (int index : Cell(column, row)) {
        if (seen_[index] == stamp) continue;
        seen_[index] = stamp;
        if (visit(edges_[index])) return true;
      }
  }
  return false;
}

template <class Visit> void TEdgeGrid::ForEachLeftOf(double x, double y, Visit visit) const {
  if (edges_.empty()) return;
  const unsigned stamp = NextStamp();
  const int row = Row(y);
  for (int column = 0, last = Column(x); column <= last; ++column)
    for (int index : Cell(column, row)) {
      if (seen_[index] == stamp) continue;
      seen_[index] = stamp;
      visit(edges_[index]);
    }
}

template <class Visit> bool TEdgeGrid::AnyAt(double x, double y, Visit visit) const {
  if (edges_.empty()) return false;
  for (int index : Cell(Column(x), Row(y)))
    if (visit(edges_[index])) return true;
  return false;
}
