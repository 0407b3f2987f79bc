// The triangulation works on exact integer predicates over a table of directed edges: each
// triangle owns its three edges u→v, and the triangle across u→v is the owner of v→u.
#include "scene/characters/cdt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace {

__extension__ typedef __int128 Int128;

constexpr double kCoordinateLimit = 67108864.0;  // 2^26: incircle terms stay below 2^120

struct Vertex {
  int64_t x;
  int64_t y;
  const TTrianglePoint* source;
};

using Tri = std::array<int, 3>;

uint64_t EdgeKey(int u, int v) { return (uint64_t(uint32_t(u)) << 32) | uint32_t(v); }
uint64_t UndirectedKey(int u, int v) { return u < v ? EdgeKey(u, v) : EdgeKey(v, u); }

class Builder {
public:
  // False with error set for a point out of range or a polygon that collapses.
  bool AddPolygon(const std::vector<const TTrianglePoint*>& points, std::string& error);
  bool Run(std::string& error);
  void Collect(std::vector<TTriangle>& out) const;

private:
  int64_t Orient(int a, int b, int c) const {
    const Vertex &p = vertices_[a], &q = vertices_[b], &r = vertices_[c];
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  }
  // Positive when d lies strictly inside the circle through the counter-clockwise a, b, c.
  int InCircle(int a, int b, int c, int d) const;

  int AddTriangle(int a, int b, int c);
  void RemoveTriangle(int t);
  int Owner(int u, int v) const {
    auto it = owners_.find(EdgeKey(u, v));
    return it == owners_.end() ? -1 : it->second;
  }
  // The corner of triangle t that is not on its edge u→v.
  int Apex(int t, int u) const {
    const Tri& tri = triangles_[t];
    for (int i = 0; i < 3; ++i)
      if (tri[i] == u) return tri[(i + 2) % 3];
    return -1;
  }
  // Replaces the two triangles on u–v by the two on the other diagonal; returns it.
  std::pair<int, int> Flip(int u, int v);
  void Legalize(std::vector<std::pair<int, int>>& stack);

  bool Sweep(std::string& error);
  bool InsertConstraint(int a, int b, int multiplicity, std::string& error);
  void MarkInterior();

  std::vector<Vertex> vertices_;
  std::map<std::pair<int64_t, int64_t>, int> vertexAt_;
  std::vector<Tri> triangles_;
  std::vector<bool> alive_;
  std::vector<int> freeSlots_;
  std::unordered_map<uint64_t, int> owners_;
  // Outline and hole edges by undirected key, with how often they were given.
  std::map<uint64_t, int> constraints_;
  std::unordered_map<uint64_t, int> inserted_;
  std::vector<bool> interior_;
};

int Builder::InCircle(int a, int b, int c, int d) const {
  const Vertex& pd = vertices_[d];
  const Int128 adx = vertices_[a].x - pd.x, ady = vertices_[a].y - pd.y;
  const Int128 bdx = vertices_[b].x - pd.x, bdy = vertices_[b].y - pd.y;
  const Int128 cdx = vertices_[c].x - pd.x, cdy = vertices_[c].y - pd.y;
  const Int128 det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) +
                     (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
                     (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
  return (det > 0) - (det < 0);
}

bool Builder::AddPolygon(const std::vector<const TTrianglePoint*>& points, std::string& error) {
  std::vector<int> ids;
  for (const TTrianglePoint* p : points) {
    if (!(std::fabs(p->x) <= kCoordinateLimit && std::fabs(p->y) <= kCoordinateLimit) ||
        p->x != std::trunc(p->x) || p->y != std::trunc(p->y)) {
      error = "point (" + std::to_string(p->x) + ", " + std::to_string(p->y) +
              ") is not a whole number within 2^26";
      return false;
    }
    const std::pair<int64_t, int64_t> key(int64_t(p->x), int64_t(p->y));
    auto [it, added] = vertexAt_.emplace(key, int(vertices_.size()));
    if (added) vertices_.push_back({key.first, key.second, p});
    if (ids.empty() || ids.back() != it->second) ids.push_back(it->second);
  }
  while (ids.size() > 1 && ids.front() == ids.back()) ids.pop_back();
  if (ids.size() < 3) {
    error = "a polygon has fewer than three distinct points";
    return false;
  }
  for (size_t i = 0; i < ids.size(); ++i) ++constraints_[UndirectedKey(ids[i], ids[(i + 1) % ids.size()])];
  return true;
}

int Builder::AddTriangle(int a, int b, int c) {
  int t;
  if (!freeSlots_.empty()) {
    t = freeSlots_.back();
    freeSlots_.pop_back();
    triangles_[t] = {a, b, c};
    alive_[t] = true;
  } else {
    t = int(triangles_.size());
    triangles_.push_back({a, b, c});
    alive_.push_back(true);
  }
  owners_[EdgeKey(a, b)] = t;
  owners_[EdgeKey(b, c)] = t;
  owners_[EdgeKey(c, a)] = t;
  return t;
}

void Builder::RemoveTriangle(int t) {
  const Tri& tri = triangles_[t];
  for (int i = 0; i < 3; ++i) owners_.erase(EdgeKey(tri[i], tri[(i + 1) % 3]));
  alive_[t] = false;
  freeSlots_.push_back(t);
}

std::pair<int, int> Builder::Flip(int u, int v) {
  const int t1 = Owner(u, v), t2 = Owner(v, u);
  const int c = Apex(t1, u), d = Apex(t2, v);
  RemoveTriangle(t1);
  RemoveTriangle(t2);
  // The quad runs u, d, v, c counter-clockwise.
  AddTriangle(u, d, c);
  AddTriangle(d, v, c);
  return {c, d};
}

void Builder::Legalize(std::vector<std::pair<int, int>>& stack) {
  while (!stack.empty()) {
    const auto [u, v] = stack.back();
    stack.pop_back();
    const int t1 = Owner(u, v), t2 = Owner(v, u);
    if (t1 < 0 || t2 < 0 || inserted_.count(UndirectedKey(u, v))) continue;
    const int c = Apex(t1, u), d = Apex(t2, v);
    if (InCircle(u, v, c, d) <= 0) continue;
    Flip(u, v);
    stack.insert(stack.end(), {{u, d}, {d, v}, {v, c}, {c, u}});
  }
}

// Points in (x, y) order each lie outside the hull of those before them; each is joined to
// the hull edges it sees, and the new triangles are made Delaunay by flips.
bool Builder::Sweep(std::string& error) {
  const int n = int(vertices_.size());
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return std::tie(vertices_[a].x, vertices_[a].y) < std::tie(vertices_[b].x, vertices_[b].y);
  });
  int k = 2;
  while (k < n && Orient(order[0], order[1], order[k]) == 0) ++k;
  if (k >= n) {
    error = "all points lie on one line";
    return false;
  }
  // The first k points lie on one line in order; the next one is off it.
  std::vector<int> next(n, -1), prev(n, -1);
  std::vector<std::pair<int, int>> stack;
  const bool left = Orient(order[0], order[1], order[k]) > 0;
  std::vector<int> hull;
  if (left) {
    for (int i = 0; i <= k; ++i) hull.push_back(order[i]);
  } else {
    hull.push_back(order[0]);
    for (int i = k; i >= 1; --i) hull.push_back(order[i]);
  }
  for (int i = 0; i + 1 < k; ++i) {
    if (left) AddTriangle(order[i], order[i + 1], order[k]);
    else AddTriangle(order[i + 1], order[i], order[k]);
    stack.emplace_back(order[i], order[k]);
  }
  for (size_t i = 0; i < hull.size(); ++i) {
    next[hull[i]] = hull[(i + 1) % hull.size()];
    prev[hull[(i + 1) % hull.size()]] = hull[i];
  }
  Legalize(stack);
  for (int j = k + 1; j < n; ++j) {
    const int p = order[j];
    const int q = order[j - 1];  // the last point is a hull corner next to p
    int right = q, leftEnd = q;
    while (Orient(right, next[right], p) < 0) {
      AddTriangle(next[right], right, p);
      stack.emplace_back(next[right], right);
      right = next[right];
    }
    while (Orient(prev[leftEnd], leftEnd, p) < 0) {
      AddTriangle(leftEnd, prev[leftEnd], p);
      stack.emplace_back(leftEnd, prev[leftEnd]);
      leftEnd = prev[leftEnd];
    }
    if (right == q && leftEnd == q) {
      error = "the sweep found no hull edge to join";
      return false;
    }
    next[leftEnd] = p;
    prev[p] = leftEnd;
    next[p] = right;
    prev[right] = p;
    Legalize(stack);
  }
  return true;
}

// Forces a–b in: walks the triangles the segment crosses, then flips the crossed edges away.
// A vertex on the segment splits it in two.
bool Builder::InsertConstraint(int a, int b, int multiplicity, std::string& error) {
  if (Owner(a, b) >= 0 || Owner(b, a) >= 0) {
    inserted_[UndirectedKey(a, b)] += multiplicity;
    return true;
  }
  auto crossesInserted = [&](int u, int v) {
    if (!inserted_.count(UndirectedKey(u, v))) return false;
    error = "edges cross near (" + std::to_string(vertices_[u].x) + ", " + std::to_string(vertices_[u].y) + ")";
    return true;
  };
  // The first crossed edge, seen from a: r to the right of a→b, l to its left.
  int r = -1, l = -1;
  for (size_t t = 0; t < triangles_.size() && r < 0; ++t) {
    if (!alive_[t]) continue;
    for (int i = 0; i < 3; ++i) {
      if (triangles_[t][i] != a) continue;
      const int x = triangles_[t][(i + 1) % 3], y = triangles_[t][(i + 2) % 3];
      const int64_t ox = Orient(a, b, x), oy = Orient(a, b, y);
      for (const int w : {x, y}) {
        const Vertex &va = vertices_[a], &vb = vertices_[b], &vw = vertices_[w];
        if (Orient(a, b, w) == 0 && (vw.x - va.x) * (vb.x - va.x) + (vw.y - va.y) * (vb.y - va.y) > 0)
          return InsertConstraint(a, w, multiplicity, error) && InsertConstraint(w, b, multiplicity, error);
      }
      if (ox < 0 && oy > 0) {
        r = x;
        l = y;
      }
      break;
    }
  }
  if (r < 0) {
    error = "no triangle leads from a vertex towards its edge";
    return false;
  }
  std::deque<std::pair<int, int>> crossed;
  for (;;) {
    if (crossesInserted(r, l)) return false;
    crossed.emplace_back(r, l);
    const int t = Owner(l, r);
    if (t < 0) {
      error = "an edge leaves the triangulation";
      return false;
    }
    const int z = Apex(t, l);
    if (z == b) break;
    const int64_t side = Orient(a, b, z);
    if (side == 0) return InsertConstraint(a, z, multiplicity, error) && InsertConstraint(z, b, multiplicity, error);
    if (side > 0) l = z;
    else r = z;
  }
  std::vector<std::pair<int, int>> created;
  size_t stalls = 0;
  while (!crossed.empty()) {
    const auto [u, v] = crossed.front();
    crossed.pop_front();
    const int c = Apex(Owner(u, v), u), d = Apex(Owner(v, u), v);
    if (Orient(u, d, c) <= 0 || Orient(d, v, c) <= 0) {
      // Not convex yet; another flip will make it so.
      crossed.emplace_back(u, v);
      if (++stalls > 2 * crossed.size() + 2) {
        error = "the edge cannot be flipped in";
        return false;
      }
      continue;
    }
    stalls = 0;
    Flip(u, v);
    const int64_t sc = Orient(a, b, c), sd = Orient(a, b, d);
    if ((sc > 0 && sd < 0) || (sc < 0 && sd > 0)) crossed.emplace_back(c, d);
    else created.emplace_back(c, d);
    // The flip changed what lies across the quad's sides too.
    created.insert(created.end(), {{u, d}, {d, v}, {v, c}, {c, u}});
  }
  inserted_[UndirectedKey(a, b)] += multiplicity;
  Legalize(created);
  return true;
}

// Parity of the outline and hole edges crossed on the way in from outside the hull.
void Builder::MarkInterior() {
  interior_.assign(triangles_.size(), false);
  std::vector<bool> seen(triangles_.size(), false);
  std::deque<int> queue;
  auto crossing = [&](int u, int v) {
    auto it = inserted_.find(UndirectedKey(u, v));
    return it != inserted_.end() && it->second % 2 == 1;
  };
  for (size_t t = 0; t < triangles_.size(); ++t) {
    if (!alive_[t]) continue;
    for (int i = 0; i < 3; ++i) {
      const int u = triangles_[t][i], v = triangles_[t][(i + 1) % 3];
      if (Owner(v, u) >= 0 || seen[t]) continue;
      seen[t] = true;
      interior_[t] = crossing(u, v);
      queue.push_back(int(t));
    }
  }
  while (!queue.empty()) {
    const int t = queue.front();
    queue.pop_front();
    for (int i = 0; i < 3; ++i) {
      const int u = triangles_[t][i], v = triangles_[t][(i + 1) % 3];
      const int other = Owner(v, u);
      if (other < 0 || seen[other]) continue;
      seen[other] = true;
      interior_[other] = interior_[t] != crossing(u, v);
      queue.push_back(other);
    }
  }
}

bool Builder::Run(std::string& error) {
  if (!Sweep(error)) return false;
  for (const auto& [key, multiplicity] : constraints_)
    if (!InsertConstraint(int(key >> 32), int(key & 0xffffffffu), multiplicity, error)) return false;
  MarkInterior();
  return true;
}

void Builder::Collect(std::vector<TTriangle>& out) const {
  for (size_t t = 0; t < triangles_.size(); ++t)
    if (alive_[t] && interior_[t])
      out.emplace_back(vertices_[triangles_[t][0]].source, vertices_[triangles_[t][1]].source,
                       vertices_[triangles_[t][2]].source);
}

}  // namespace

TCDT::TCDT(const std::vector<const TTrianglePoint*>& outline) { polygons_.push_back(outline); }

void TCDT::AddHole(const std::vector<const TTrianglePoint*>& hole) { polygons_.push_back(hole); }

bool TCDT::Triangulate(std::string& error) {
  triangles_.clear();
  Builder builder;
  for (const auto& polygon : polygons_)
    if (!builder.AddPolygon(polygon, error)) return false;
  if (!builder.Run(error)) return false;
  builder.Collect(triangles_);
  return true;
}
