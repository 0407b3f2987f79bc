// The debug overlays: what the scene's hit test and the characters' walks test against.
#include "devtools/console/debug_overlays.h"

#include "base/matrix.h"
#include "base/planegeometry.h"
#include "base/polygon.h"
#include "data/quenvalineobject.h"
#include "devtools/console/console.h"
#include "devtools/console/console_host.h"
#include "ecs/eparent.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "scene/characters/character.h"
#include "scene/characters/waysystem.h"
#include "scene/interface.h"

// Two overlays are painted over the game, each behind a global flag that is read at every drawing,
// so a switch takes effect with the next one. The interaction overlay walks the entity registry,
// maps each area to the screen through its transform and takes the cursor back through the
// inverse. The way overlay gets characters and their way systems from the host, moves the canvas
// view by the scene's scroll and restores the former offset at the end. Between drawings only the
// blink timer of the unreachable point is kept.
bool gShowInteractionAreaOverlay = false;
bool gShowWaySystemOverlay = false;
bool gShowPhysicsDebug = false;

namespace {

// Red sits in the lowest byte and blue in the highest of the three, the reverse of the usual web
// notation.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kCyan = 0xFFFF00;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
// A cycle lasts 600 ms and shows the mark in its first 300: at 750 ms the remainder is 150 and it
// is visible, at 1000 ms it is 400 and it is not.
constexpr int64_t kBlinkPeriodMs = 600;
constexpr int64_t kBlinkShownMs = 300;

// The third component is 1 so that the matrix's translation takes part. The casts cut toward zero:
// 10.9 becomes 10.
TPoint Map(const TMatrix3& m, float x, float y) {
  const TVector3 v = m.Transform(TVector3(x, y, 1.0f));
  return TPoint(static_cast<int>(v.x), static_cast<int>(v.y));
}

// Cuts the fraction off instead of rounding to the nearest: 12.9 becomes 12.
TPoint Round(const TTrianglePoint* p) { return TPoint(static_cast<int>(p->x), static_cast<int>(p->y)); }

void DrawClosed(TConsoleCanvas& canvas, const TPoint* points, size_t count, uint32_t colour, float alpha) {
  for (size_t i = 0; i < count; ++i) canvas.DrawLine(points[i], points[i + 1 < count ? i + 1 : 0], colour, alpha);
}

void DrawClosed(TConsoleCanvas& canvas, const std::vector<TPoint>& points, uint32_t colour, float alpha) {
  DrawClosed(canvas, points.data(), points.size(), colour, alpha);
}

void DrawSquare(TConsoleCanvas& canvas, TPoint centre, uint32_t colour) {
  canvas.DrawRectOutline(TRect(centre.x - 5, centre.y - 5, 10, 10), colour, 1.0f);
}

}  // namespace

void TConsole::DrawDebugOverlays() {
  if (gShowInteractionAreaOverlay) DrawInteractionAreas();
  if (gShowWaySystemOverlay) DrawWaySystem();
}

void TConsole::DrawInteractionAreas() {
  TConsoleCanvas& canvas = host_.GetCanvas();
  const TPoint mouse = host_.GetMousePosition();
  TStorage<EParent>& parents = registry_.GetStorage<EParent>();
  canvas.BeginLineBatch();
  // The test comes before the decrement, so the unsigned index ends cleanly at 0 and an empty
  // storage is skipped. Entries are drawn from last to first.
  for (uint32_t i = parents.Size(); i-- > 0;) {
    const EntityId entity = parents.At(i);
    const EInteractionArea* area = registry_.Get<EInteractionArea>(entity);
    if (!area || !registry_.Has<EActive>(entity)) continue;
    // The matrix maps the area to the screen, an interface's position included; the cursor
    // goes back through its inverse, as the hit test takes it.
    const RTransform* transform = registry_.Get<RTransform>(entity);
    const TMatrix3 m = transform ? transform->matrix : TMatrix3();
    const TMatrix3 inverse = transform ? transform->inverse : TMatrix3();
    // The registry returns a pointer to the stored pointer, and both may be null. An area whose
    // parent is no interface is therefore still drawn; only that of a hidden interface is left
    // out.
    if (TGInterface** owner = registry_.Get<TGInterface*>(parents.ValueAt(i).parent); owner && *owner && !(*owner)->IsVisible())
      continue;
    if (area->polygons) {
      for (const auto& polygon : *area->polygons) {
        std::vector<TPoint> points;
        points.reserve(polygon->size());
        for (const TPoint& p : *polygon) points.push_back(Map(m, static_cast<float>(p.x), static_cast<float>(p.y)));
        canvas.DrawPolygonOutline(points, kRed, 1.0f);
      }
    }
    const TRect& bounds = area->bounds;
    const TPoint topLeft = Map(m, static_cast<float>(bounds.x), static_cast<float>(bounds.y));
    const TPoint bottomRight = Map(m, static_cast<float>(bounds.GetRight()), static_cast<float>(bounds.GetBottom()));
    // From here the cursor is in the area's own coordinates, so bounds and polygons are tested
    // unmapped, while topLeft and bottomRight serve only for drawing.
    const TPoint cursor = Map(inverse, static_cast<float>(mouse.x), static_cast<float>(mouse.y));
    const bool inRect = bounds.Contains(cursor);
    canvas.DrawRectOutline(TRect(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y),
                           inRect ? kYellow : kRed, 1.0f);
    // A yellow frame says only that the cursor is inside the bounding rectangle. The label needs a
    // polygon hit as well, so yellow without a label means the cursor missed the actual shape.
    if (!inRect || !area->polygons || !area->polygons->Contains(cursor)) continue;
    TQuenvalineObject** object = registry_.Get<TQuenvalineObject*>(entity);
    const TString name = object && *object ? (*object)->GetName().ToWide() : TString();
    canvas.DrawText(TString::Format(L"%d %s", static_cast<int>(entity), name.c_str()), topLeft, 1.0f);
  }
  canvas.EndLineBatch();
}

void TConsole::DrawWaySystem() {
  TConsoleCanvas& canvas = host_.GetCanvas();
  const TFloatPoint before = canvas.GetViewOffset();
  TFloatPoint scroll;
  if (const RSceneScroll* scene = registry_.Get<RSceneScroll>(host_.GetCurrentSceneEntity()))
    scroll = TFloatPoint{scene->scrollX, scene->scrollY};
  // The offset is the negative scroll: with a scroll of 100 a point at x = 150 of the scene
  // appears at 50.
  canvas.SetViewOffset(TFloatPoint{-scroll.x, -scroll.y});
  const std::vector<TOverlayCharacter> characters = host_.GetSceneCharacters();
  // The triangles and borders come from the first character's way system alone; those of the
  // others are used only for their paths below.
  if (!characters.empty() && characters.front().waySystem) {
    const TGWaySystem& ways = *characters.front().waySystem;
    const TPoint mouse = host_.GetMousePosition();
    // The corners once, for the fills and then the edges in one batch.
    std::vector<TPoint> corners;
    corners.reserve(ways.GetTriangles().size() * 3);
    for (const TTriangle* triangle : ways.GetTriangles()) {
      for (int i = 0; i < 3; ++i) corners.push_back(Round(triangle->GetPoint(i)));
      // Points at the three corners just added. It is taken anew in each round, because adding to
      // the vector may move its contents.
      const TPoint* t = &corners[corners.size() - 3];
      canvas.DrawTriangle(t[0], t[1], t[2], triangle->Contains(mouse) ? kGreen : kRed, 0.1f);
    }
    canvas.BeginLineBatch();
    for (size_t i = 0; i < corners.size(); i += 3) DrawClosed(canvas, &corners[i], 3, kRed, 0.4f);
    for (const auto& polygon : ways.GetBorder()) DrawClosed(canvas, *polygon, kGreen, 1.0f);
    canvas.EndLineBatch();
  }
  if (!characters.empty()) {
    // The timer starts with the first drawing that has characters and then runs on, so the
    // blinking keeps its rhythm between drawings.
    if (!overlayBlinkStarted_) {
      overlayBlink.Start();
      overlayBlinkStarted_ = true;
    }
    const TPoint p = GetLastUnreachablePoint();
    // An x of -1 means that there is no unreachable point to mark.
    if (p.x != -1 && overlayBlink.Time() % kBlinkPeriodMs < kBlinkShownMs) {
      // The cross is drawn in black one pixel lower and then in white on top, which keeps it
      // visible on light and dark backgrounds.
      for (const auto& [colour, dy] : {std::pair{kBlack, 1}, std::pair{kWhite, 0}}) {
        canvas.DrawLine(TPoint(p.x - 6, p.y + dy - 6), TPoint(p.x + 6, p.y + dy + 6), colour, 1.0f);
        canvas.DrawLine(TPoint(p.x - 6, p.y + dy + 6), TPoint(p.x + 6, p.y + dy - 6), colour, 1.0f);
      }
    }
  }
  for (const TOverlayCharacter& character : characters) {
    DrawSquare(canvas, character.position, kCyan);
    DrawSquare(canvas, character.destination, kYellow);
    // Also keeps front and back below from being called on an empty path. Such a character shows
    // only its two squares.
    if (!character.waySystem || character.waySystem->GetPath().empty()) continue;
    const std::vector<TPoint>& path = character.waySystem->GetPath();
    // The path holds the points between position and destination, so the two ends are joined
    // separately. A path of one point gives two lines.
    canvas.DrawLine(character.position, path.front(), kBlue, 1.0f);
    for (size_t i = 1; i < path.size(); ++i) canvas.DrawLine(path[i - 1], path[i], kBlue, 1.0f);
    canvas.DrawLine(path.back(), character.destination, kBlue, 1.0f);
  }
  // Text places itself on the screen whatever the view offset, and resets it: it comes last,
  // moved by the scroll itself.
  for (const TOverlayCharacter& character : characters) {
    // With a position x of 500 and a scroll of 200 the text starts at 310. The number shown is the
    // character's y in the scene, without the scroll.
    const TPoint at(character.position.x + 10 - static_cast<int>(scroll.x),
                    character.position.y + 10 - static_cast<int>(scroll.y));
    canvas.DrawText(TString::Format(L"%d", character.position.y), at, 1.0f);
  }
  // Puts back the offset found at the start, which both the scroll and the text have changed by
  // now.
  canvas.SetViewOffset(before);
}
