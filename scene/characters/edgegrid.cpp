// The edge grid of a border.
#include "scene/characters/edgegrid.h"

#include <algorithm>
#include <cmath>

// Build files each border edge under the cells its bounding box covers, and the header's queries
// find cells through the same clamped Column and Row. A point outside the bounds therefore lands
// in an outermost cell.
int TEdgeGrid::Column(double x) const {
  return std::clamp(int(std::floor((x - left_) / width_)), 0, columns_ - 1);
}

int TEdgeGrid::Row(double y) const { return std::clamp(int(std::floor((y - top_) / height_)), 0, rows_ - 1); }

unsigned TEdgeGrid::NextStamp() const {
  // After a wrap-around, old marks could equal a new stamp and hide edges, so they are cleared; 0
  // stays the mark of an unvisited edge.
  if (++stamp_ == 0) {
    seen_.assign(seen_.size(), 0);
    stamp_ = 1;
  }
  return stamp_;
}

void TEdgeGrid::Build(const TPolygonList& border) {
  edges_.clear();
  for (const auto& polygon : border)
    for (size_t i = 0; i < polygon->size(); ++i) edges_.push_back({(*polygon)[i], (*polygon)[(i + 1) % polygon->size()]});
  seen_.assign(edges_.size(), 0);
  stamp_ = 0;
  const TRect bounds = border.GetBoundingRect();
  // About one edge per cell, at most 64 by 64.
  columns_ = rows_ = std::clamp(int(std::sqrt(double(edges_.size()))), 1, 64);
  left_ = bounds.x;
  top_ = bounds.y;
  // At least one unit, so a flat border never makes Column divide by zero.
  width_ = std::max(1.0, double(bounds.width) / columns_);
  height_ = std::max(1.0, double(bounds.height) / rows_);
  cells_.assign(size_t(columns_) * rows_, {});
  for (size_t e = 0; e < edges_.size(); ++e) {
    const TBorderEdge& edge = edges_[e];
    for (int column = Column(std::min(edge.p.x, edge.q.x)); column <= Column(std::max(edge.p.x, edge.q.x)); ++column)
      for (int row = Row(std::min(edge.p.y, edge.q.y)); row <= Row(std::max(edge.p.y, edge.q.y)); ++row)
        Cell(column, row).push_back(int(e));
  }
}
