/*
 * Packs rectangles into a bin by keeping a list of free rectangles, which may overlap one another,
 * beside the list of used ones. Insert finds a place with the chosen heuristic and passes it to
 * PlaceRect, which cuts it out of the free rectangles it overlaps and lets Prune drop pieces lying
 * inside others. ReleaseRect works the other way and joins a returned rectangle with the free
 * space around it. Init has to come first, since without a free rectangle no search finds a place.
 */
#include "graphics/rectpacker.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Exclusive edge, unlike TRect::GetRight: for neighbours, Right of one equals x of the other.
int Right(const TRect& r) { return r.x + r.width; }
int Bottom(const TRect& r) { return r.y + r.height; }

bool Inside(const TRect& a, const TRect& b) {
  return a.x >= b.x && a.y >= b.y && Right(a) <= Right(b) && Bottom(a) <= Bottom(b);
}

// Touching counts edges and corners that meet, with inclusive right and bottom edges.
bool TouchesOrOverlaps(const TRect& f, const TRect& r) {
  return f.x - r.GetRight() <= 1 && r.x - f.GetRight() <= 1 && f.y - r.GetBottom() <= 1 &&
         r.y - f.GetBottom() <= 1;
}

// Ends are exclusive: 0..10 and 4..20 share 6, and ranges that only meet share 0.
int CommonLength(int start1, int end1, int start2, int end2) {
  if (end1 < start2 || end2 < start1) return 0;
  return std::min(end1, end2) - std::max(start1, start2);
}

// A free 100x50 for a 30x40 request leaves 70 and 10, so s1 is 10 and s2 is 70; ScoreLongSide
// ranks the same pair the other way round.
void ScoreShortSide(const TRect& f, int w, int h, int& s1, int& s2) {
  const int dx = std::abs(f.width - w), dy = std::abs(f.height - h);
  s1 = std::min(dx, dy);
  s2 = std::max(dx, dy);
}

void ScoreLongSide(const TRect& f, int w, int h, int& s1, int& s2) {
  const int dx = std::abs(f.width - w), dy = std::abs(f.height - h);
  s1 = std::max(dx, dy);
  s2 = std::min(dx, dy);
}

void ScoreArea(const TRect& f, int w, int h, int& s1, int& s2) {
  s1 = f.width * f.height - w * h;
  s2 = std::min(std::abs(f.width - w), std::abs(f.height - h));
}

// Prefers the smallest y of the placed bottom edge, then the smallest x. At y 0 a 30x40 request
// scores 40 upright and 30 turned, so turning wins.
void ScoreBottomLeft(const TRect& f, int, int h, int& s1, int& s2) {
  s1 = f.y + h;
  s2 = f.x;
}

// One step of the merge: grows s over p where p continues it along a whole side.
bool GrowOver(TRect& s, const TRect& p) {
  // With s (0, 40, 30, 60) below p (0, 0, 100, 40), s lies within p's columns and meets its bottom
  // edge, so s becomes (0, 0, 30, 100); p is unchanged.
  const TRect before = s;
  if (s.x >= p.x && Right(s) <= Right(p)) {
    if (Bottom(p) == s.y) s = TRect(s.x, p.y, s.width, Bottom(s) - p.y);
    else if (Bottom(s) == p.y) s = TRect(s.x, s.y, s.width, Bottom(p) - s.y);
  } else if (s.y >= p.y && Bottom(s) <= Bottom(p)) {
    if (Right(p) == s.x) s = TRect(p.x, s.y, Right(s) - p.x, s.height);
    else if (Right(s) == p.x) s = TRect(s.x, s.y, Right(p) - s.x, s.height);
  }
  return !(s == before);
}

}  // namespace

void TRectPacker::Init(int width, int height, bool allowRotations) {
  binWidth_ = width;
  binHeight_ = height;
  allowRotations_ = allowRotations;
  usedRectangles_.clear();
  freeRectangles_.assign(1, TRect(0, 0, width, height));
}

void TRectPacker::Clear() {
  usedRectangles_.clear();
  freeRectangles_.clear();
}

TRect TRectPacker::Insert(int width, int height, int heuristic) {
  int s1 = 0, s2 = 0;
  TRect node;
  switch (heuristic) {
    case kPackShortSideFit: node = FindPositionBestShortSideFit(width, height, s1, s2); break;
    case kPackLongSideFit: node = FindPositionBestLongSideFit(width, height, s1, s2); break;
    case kPackAreaFit: node = FindPositionBestAreaFit(width, height, s1, s2); break;
    case kPackBottomLeft: node = FindPositionBottomLeft(width, height, s1, s2); break;
    case kPackContactPoint: node = FindPositionContactPoint(width, height, s1); break;
    default: return TRect();
  }
  // A search reports failure as a zero rectangle. On success, swapped sides are the caller's only
  // sign that the rectangle was turned.
  if (node.height == 0) return TRect();
  PlaceRect(node);
  return node;
}

// Tries the top-left corner of each free rectangle, upright and, where allowed, turned. Only a
// strictly better pair replaces the best, so ties keep the earlier free rectangle and the upright
// form.
TRect TRectPacker::FindBest(int width, int height, TScoreFunction score, int& best1,
                            int& best2) const {
  TRect best;
  best1 = best2 = INT_MAX;
  for (const TRect& f : freeRectangles_) {
    int s1 = 0, s2 = 0;
    if (f.width >= width && f.height >= height) {
      score(f, width, height, s1, s2);
      if (s1 < best1 || (s1 == best1 && s2 < best2)) {
        best = TRect(f.x, f.y, width, height);
        best1 = s1;
        best2 = s2;
      }
    }
    if (allowRotations_ && f.width >= height && f.height >= width) {
      score(f, height, width, s1, s2);
      if (s1 < best1 || (s1 == best1 && s2 < best2)) {
        best = TRect(f.x, f.y, height, width);
        best1 = s1;
        best2 = s2;
      }
    }
  }
  return best;
}

TRect TRectPacker::FindPositionBestShortSideFit(int width, int height, int& score1,
                                                int& score2) const {
  return FindBest(width, height, ScoreShortSide, score1, score2);
}

TRect TRectPacker::FindPositionBestLongSideFit(int width, int height, int& score1,
                                               int& score2) const {
  return FindBest(width, height, ScoreLongSide, score1, score2);
}

TRect TRectPacker::FindPositionBestAreaFit(int width, int height, int& score1, int& score2) const {
  return FindBest(width, height, ScoreArea, score1, score2);
}

TRect TRectPacker::FindPositionBottomLeft(int width, int height, int& score1, int& score2) const {
  return FindBest(width, height, ScoreBottomLeft, score1, score2);
}

TRect TRectPacker::FindPositionContactPoint(int width, int height, int& score) const {
  TRect best;
  // The larger score wins here, unlike in FindBest; starting at -1 lets a place without any
  // contact, score 0, still be taken.
  score = -1;
  for (const TRect& f : freeRectangles_) {
    if (f.width >= width && f.height >= height) {
      const int s = ContactPointScore(f.x, f.y, width, height);
      if (s > score) {
        best = TRect(f.x, f.y, width, height);
        score = s;
      }
    }
    if (allowRotations_ && f.width >= height && f.height >= width) {
      const int s = ContactPointScore(f.x, f.y, height, width);
      if (s > score) {
        best = TRect(f.x, f.y, height, width);
        score = s;
      }
    }
  }
  return best;
}

// Sums the edge lengths that lie against the bin's border or used rectangles. In an empty 100x100
// bin, 30x40 at (0, 0) scores 40 + 30 = 70.
int TRectPacker::ContactPointScore(int x, int y, int width, int height) const {
  int score = 0;
  if (x == 0 || x + width == binWidth_) score += height;
  if (y == 0 || y + height == binHeight_) score += width;
  for (const TRect& u : usedRectangles_) {
    if (u.x == x + width || Right(u) == x) score += CommonLength(u.y, Bottom(u), y, y + height);
    if (u.y == y + height || Bottom(u) == y) score += CommonLength(u.x, Right(u), x, x + width);
  }
  return score;
}

void TRectPacker::PlaceRect(const TRect& node) {
  // Only rectangles present at the start are visited, as the pieces SplitFreeNode appends already
  // avoid node. Erasing at i = 0 wraps i around, and the loop's increment brings it back to 0.
  size_t count = freeRectangles_.size();
  for (size_t i = 0; i < count; ++i) {
    // Copied: splitting appends to the list.
    const TRect free = freeRectangles_[i];
    if (SplitFreeNode(free, node)) {
      freeRectangles_.erase(freeRectangles_.begin() + static_cast<std::ptrdiff_t>(i));
      --i;
      --count;
    }
  }
  Prune(freeRectangles_);
  usedRectangles_.push_back(node);
}

// Strips above and below keep free's whole width, those left and right its whole height, so they
// overlap at the corners. Cutting (0, 0, 30, 40) out of (0, 0, 100, 100) leaves (0, 40, 100, 60)
// and (30, 0, 70, 100). False, with nothing added, when the two share no area.
bool TRectPacker::SplitFreeNode(const TRect& free, const TRect& used) {
  if (used.x >= Right(free) || Right(used) <= free.x || used.y >= Bottom(free) ||
      Bottom(used) <= free.y)
    return false;
  if (used.x < Right(free) && Right(used) > free.x) {
    if (used.y > free.y) freeRectangles_.emplace_back(free.x, free.y, free.width, used.y - free.y);
    if (Bottom(used) < Bottom(free))
      freeRectangles_.emplace_back(free.x, Bottom(used), free.width, Bottom(free) - Bottom(used));
  }
  if (used.y < Bottom(free) && Bottom(used) > free.y) {
    if (used.x > free.x && used.x < Right(free))
      freeRectangles_.emplace_back(free.x, free.y, used.x - free.x, free.height);
    if (Right(used) < Right(free))
      freeRectangles_.emplace_back(Right(used), free.y, Right(free) - Right(used), free.height);
  }
  return true;
}

void TRectPacker::Prune(std::vector<TRect>& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    for (size_t j = i + 1; j < list.size();) {
      if (Inside(list[i], list[j])) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        // The following rectangle has moved into slot i, so its comparisons start over.
        j = i + 1;
        if (i >= list.size()) return;
        continue;
      }
      if (Inside(list[j], list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
      else ++j;
    }
  }
}

void TRectPacker::ReleaseRect(const TRect& rect) {
  if (usedRectangles_.empty()) return;
  const auto used = std::find(usedRectangles_.begin(), usedRectangles_.end(), rect);
  if (used != usedRectangles_.end()) usedRectangles_.erase(used);

  // Gather the free space connected to the rectangle, directly or through other free rectangles.
  std::vector<TRect> merge;
  const auto moveTouching = [&](auto touches) {
    bool moved = false;
    for (size_t i = 0; i < freeRectangles_.size();) {
      if (touches(freeRectangles_[i])) {
        merge.push_back(freeRectangles_[i]);
        freeRectangles_.erase(freeRectangles_.begin() + static_cast<std::ptrdiff_t>(i));
        moved = true;
      } else {
        ++i;
      }
    }
    return moved;
  };
  moveTouching([&](const TRect& f) { return TouchesOrOverlaps(f, rect); });
  // Repeats until a pass collects nothing, since each gathered rectangle can bring others into
  // reach.
  while (moveTouching([&](const TRect& f) {
    return std::any_of(merge.begin(), merge.end(),
                       [&](const TRect& m) { return TouchesOrOverlaps(f, m); });
  })) {
  }
  merge.push_back(rect);

  // Each change enlarges a rectangle within the area already covered, so the loop ends. In
  // SplitFreeNode's example the released (0, 0, 30, 40) grows down to (0, 0, 30, 100), then right
  // to the whole 100x100 bin.
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t s = 0; s < merge.size(); ++s)
      for (size_t p = 0; p < merge.size(); ++p)
        if (s != p && GrowOver(merge[s], merge[p])) changed = true;
  }
  // Comparing within merge is enough, because the rectangles left in the free list touch none of
  // these.
  Prune(merge);
  freeRectangles_.insert(freeRectangles_.end(), merge.begin(), merge.end());
}
