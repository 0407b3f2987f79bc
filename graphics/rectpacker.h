// The MaxRects rectangle packer with areas that can be given back; atlas pages, glyph pages and
// particle sheets place their rectangles with it.
#pragma once

#include "base/geometry.h"

#include <vector>

enum {
  kPackShortSideFit = 0,
  kPackLongSideFit = 1,
  kPackAreaFit = 2,
  kPackBottomLeft = 3,
  kPackContactPoint = 4,
};

class TRectPacker {
public:
  TRectPacker() = default;
  TRectPacker(int width, int height, bool allowRotations) { Init(width, height, allowRotations); }

  void Init(int width, int height, bool allowRotations);
  /// Leaves no free rectangle at all: nothing fits until the next Init.
  void Clear();
  /// The zero rectangle, changing nothing, when nothing fits or the heuristic is unknown.
  TRect Insert(int width, int height, int heuristic);

  // The searches never change the packer; a zero-sized result means that nothing fits.
  TRect FindPositionBestShortSideFit(int width, int height, int& score1, int& score2) const;
  TRect FindPositionBestLongSideFit(int width, int height, int& score1, int& score2) const;
  TRect FindPositionBestAreaFit(int width, int height, int& score1, int& score2) const;
  TRect FindPositionBottomLeft(int width, int height, int& score1, int& score2) const;
  TRect FindPositionContactPoint(int width, int height, int& score) const;

  /// Commits a rectangle that a search returned.
  void PlaceRect(const TRect& node);
  /// Gives a placed rectangle back and merges it with the free space it touches.
  void ReleaseRect(const TRect& rect);
  int ContactPointScore(int x, int y, int width, int height) const;

  int GetBinWidth() const { return binWidth_; }
  int GetBinHeight() const { return binHeight_; }
  const std::vector<TRect>& GetUsedRectangles() const { return usedRectangles_; }
  const std::vector<TRect>& GetFreeRectangles() const { return freeRectangles_; }

private:
  // Scores a candidate; smaller pairs win.
  using TScoreFunction = void (*)(const TRect& free, int width, int height, int& score1, int& score2);
  TRect FindBest(int width, int height, TScoreFunction score, int& best1, int& best2) const;
  bool SplitFreeNode(const TRect& free, const TRect& used);
  static void Prune(std::vector<TRect>& list);

  int binWidth_ = 0;
  int binHeight_ = 0;
  bool allowRotations_ = false;
  std::vector<TRect> usedRectangles_;
  std::vector<TRect> freeRectangles_;
};
