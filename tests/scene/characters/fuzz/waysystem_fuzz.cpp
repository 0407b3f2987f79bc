// Arbitrary borders and walks: loading, triangulating and walking must neither crash nor hang.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/log.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "scene/characters/waysystem.h"

namespace {

// Small signed coordinates, so that corners repeat, line up and edges cross often.
struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  int Next() { return at < size ? int(int8_t(data[at++])) : 0; }
  bool More() const { return at + 1 < size; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gLogLevel = -1;
  static TQuenvalineGame game;  // one database for every input
  static TQelObjRef ways = game.CreateObject(eWaySystems, TQelObjRef(), -1, false);
  Reader in{data, size};
  const TPoint from(in.Next(), in.Next()), to(in.Next(), in.Next());
  std::vector<TPoint> border;
  while (in.More() && border.size() < 400) {
    const int x = in.Next(), y = in.Next();
    border.push_back(x == 127 ? TPoint(-10000, -10000) : TPoint(x * 4, y * 4));
  }
  ways.SetPointList(fWaySystemBorder, border, 0);
  TGWaySystem walker;
  walker.Load(ways);
  if (walker.FindPath(TQelObjRef(), from, to)) {
    float x = float(from.x), y = float(from.y);
    int direction = -1;
    for (int step = 0; step < 2000 && !walker.Advance(x, y, direction, 3.0f); ++step) {
    }
  }
  walker.FindDirectPath(from, to);
  walker.SnapToTriangles(to);
  return 0;
}
