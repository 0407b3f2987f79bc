// The debug overlays over a recording canvas and entities of the registry made for each test.
#include "tests/devtools/console/console_fixture.h"

#include "base/matrix.h"
#include "base/polygon.h"
#include "data/game/game_fields.h"
#include "devtools/console/debug_overlays.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "scene/characters/character.h"
#include "scene/characters/waysystem.h"
#include "scene/component_context.h"
#include "scene/interface.h"
#include "scene/interface_services.h"

namespace {

// Each test draws the overlays through console->DrawDebugOverlays() and reads back the calls that
// the canvas recorded. The fixture itself answers the console's questions about the scene entity
// and the characters, so a test steers the drawing through its members, the mouse position and the
// global switches. Entities live in a shared registry, so they are noted and destroyed at the end
// of a test. Colours hold red in the lowest byte.
constexpr uint32_t kRed = 0x0000FF, kYellow = 0x00FFFF, kGreen = 0x00FF00, kBlue = 0xFF0000, kCyan = 0xFFFF00;

class DebugOverlays : public ConsoleTest {
public:
  EntityId GetCurrentSceneEntity() override { return sceneEntity; }
  std::vector<TOverlayCharacter> GetSceneCharacters() override { return characters; }

protected:
  DebugOverlays() { console->overlayBlink.now = [] { return gNow; }; }
  ~DebugOverlays() override {
    // The switches and the unreachable point are globals; left set, they would draw into the tests
    // that follow.
    gShowInteractionAreaOverlay = gShowWaySystemOverlay = false;
    SetLastUnreachablePoint(TPoint(-1, -1));
    // Interfaces go before the areas in made. Their own entities are not in that list, so the loop
    // below leaves them alone.
    interfaces.clear();
    for (EntityId entity : made) GetRegistry().DestroyEntity(entity);
  }

  /// An active area of a square polygon (or a triangle filling its lower left half) over the
  /// rectangle (x, y, size, size), below parent.
  EntityId Area(int x, int y, int size, bool triangle = false, EntityId parent = kNoEntity) {
    TEntityRegistry& registry = GetRegistry();
    const EntityId entity = registry.CreateEntity();
    made.push_back(entity);
    if (parent != kNoEntity) registry.SetParent(entity, parent);
    registry.Emplace<EActive>(entity);
    registry.Emplace<RTransform>(entity);
    EInteractionArea area;
    area.bounds = TRect(x, y, size, size);
    area.polygons = std::make_unique<TPolygonList>();
    // For (10, 10) and size 40 the triangle has the corners (10, 10), (10, 50) and (50, 50), so
    // (45, 15) is in the rectangle but above the diagonal.
    TPointList points = triangle ? TPointList{{x, y}, {x, y + size}, {x + size, y + size}}
                                 : TPointList{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    area.polygons->BuildFromPoints(points);
    registry.Emplace<EInteractionArea>(entity, std::move(area));
    return entity;
  }
  /// The entity of an interface shown or hidden at position.
  EntityId Interface(bool visible, TPoint position) {
    TQelObjRef data = Make(eInterfaces, visible ? "shown" : "hidden");
    data.SetBool(fInterfaceVisible, visible, smChangedSilent);
    interfaces.push_back(std::make_unique<TGInterface>(context, data));
    interfaces.back()->SetPosition(position);
    return interfaces.back()->GetEntity();
  }
  std::vector<TDrawnCall> Lines(uint32_t colour) const {
    std::vector<TDrawnCall> out;
    for (const TDrawnCall& call : canvas.Of(TDrawnCall::kLine))
      if (call.colour == colour) out.push_back(call);
    return out;
  }

  EntityId sceneEntity = kNoEntity;
  std::vector<TOverlayCharacter> characters;
  std::vector<EntityId> made;
  // Declaration order matters: context is built from components and each interface from context,
  // so the interfaces must be destroyed first.
  TComponentContext components{GetRegistry()};  // no game runs
  TInterfaceContext context{components};
  std::vector<std::unique_ptr<TGInterface>> interfaces;
};

TEST_F(DebugOverlays, BothSwitchesOffDrawNothing) {
  Area(10, 10, 40);
  console->DrawDebugOverlays();
  EXPECT_TRUE(canvas.calls.empty());
  EXPECT_TRUE(canvas.offsets.empty());
}

TEST_F(DebugOverlays, AnAreaIsOutlinedAndNamedOnlyUnderTheCursor) {
  gShowInteractionAreaOverlay = true;
  const struct {
    TPoint mouse;
    bool triangle;
    uint32_t rectColour;
    bool labelled;
  } cases[] = {
      {{30, 30}, false, kYellow, true},   // inside both
      {{45, 15}, true, kYellow, false},   // inside the rectangle, outside the triangle
      {{100, 100}, false, kRed, false},   // outside both
  };
  for (const auto& c : cases) {
    canvas.calls.clear();
    // The area of the case before would add a second outline. Clearing made keeps the destructor
    // from destroying the same entity again.
    for (EntityId entity : made) GetRegistry().DestroyEntity(entity);
    made.clear();
    const EntityId entity = Area(10, 10, 40, c.triangle);
    mouse = c.mouse;
    console->DrawDebugOverlays();
    const auto outlines = canvas.Of(TDrawnCall::kOutline);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].colour, c.rectColour);
    // A 40 by 40 area is outlined 39 wide and high: 10 + 39 = 49 is its last pixel.
    EXPECT_EQ(outlines[0].rect, TRect(10, 10, 39, 39));
    // The area's polygon: a stroked outline, not lines.
    const auto polygons = canvas.Of(TDrawnCall::kPolygon);
    ASSERT_EQ(polygons.size(), 1u);
    // A recorded polygon keeps its first point and, in place of a width, the number of its points.
    EXPECT_EQ(polygons[0].rect, TRect(10, 10, c.triangle ? 3 : 4, 0));
    EXPECT_EQ(polygons[0].colour, kRed);
    EXPECT_EQ(polygons[0].alpha, 1.0f);
    EXPECT_TRUE(Lines(kRed).empty());
    const auto texts = canvas.Of(TDrawnCall::kText);
    ASSERT_EQ(texts.size(), c.labelled ? 1u : 0u);
    // An entity without a data object: its identifier and a blank.
    if (c.labelled) {
      EXPECT_EQ(texts[0].text, TString::Format(L"%d ", static_cast<int>(entity)));
    }
  }
}

TEST_F(DebugOverlays, AHiddenInterfaceHidesItsAreasAndAVisibleOneShowsThemWhereItsButtonsAre) {
  gShowInteractionAreaOverlay = true;
  Area(10, 10, 40, false, Interface(false, TPoint(500, 500)));
  console->DrawDebugOverlays();
  EXPECT_TRUE(canvas.calls.empty());

  // A button's matrix holds its interface's position.
  const EntityId button = Area(10, 10, 40, false, Interface(true, TPoint(100, 200)));
  RTransform& transform = *GetRegistry().Get<RTransform>(button);
  // Both matrices are set by hand. The first places the drawing: 10 + 100 = 110 and 10 + 200 =
  // 210. The inverse takes the cursor (130, 230) back to (30, 30), inside the area. Adding the
  // interface's position once more would give 210 and 410.
  transform.matrix = TMatrix3::MakeTranslation(100, 200);
  transform.inverse = TMatrix3::MakeTranslation(-100, -200);
  mouse = TPoint(130, 230);
  console->DrawDebugOverlays();
  const auto polygons = canvas.Of(TDrawnCall::kPolygon);
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].rect, TRect(110, 210, 4, 0));
  const auto outlines = canvas.Of(TDrawnCall::kOutline);
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0].rect, TRect(110, 210, 39, 39));
  EXPECT_EQ(outlines[0].colour, kYellow);
  const TDrawnCall* label = canvas.FindText(TString::Format(L"%d ", static_cast<int>(button)));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->rect.GetPosition(), TPoint(110, 210));
}

class WayOverlay : public DebugOverlays {
protected:
  WayOverlay() {
    gShowWaySystemOverlay = true;
    sceneEntity = GetRegistry().CreateEntity();
    made.push_back(sceneEntity);
    GetRegistry().Emplace<RSceneScroll>(sceneEntity, RSceneScroll{100, 50});
    canvas.viewOffset = TFloatPoint{3, 4};
    TQelObjRef scene = Make(eScenes, "Hall");
    TQelObjRef data = game.CreateObject(eWaySystems, scene, fSceneWaySystems, false);
    // The border has to be set before Load, which reads the way system from this object.
    data.SetPointList(fWaySystemBorder, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 0);
    EXPECT_TRUE(ways.Load(data));
  }

  TGWaySystem ways;
};

TEST_F(WayOverlay, ASceneWithoutCharactersOnlyMovesTheViewAndPutsItBack) {
  console->DrawDebugOverlays();
  EXPECT_TRUE(canvas.calls.empty());
  ASSERT_EQ(canvas.offsets.size(), 2u);
  // The scroll replaces the frame's offset (3, 4) for the drawing instead of adding to it, which
  // would give -97 and -46. The second entry restores it.
  EXPECT_EQ(canvas.offsets[0].x, -100);
  EXPECT_EQ(canvas.offsets[0].y, -50);
  EXPECT_EQ(canvas.viewOffset.x, 3);
  EXPECT_EQ(canvas.viewOffset.y, 4);
}

TEST_F(WayOverlay, TrianglesBorderAndCharacters) {
  characters = {{TPoint(20, 30), TPoint(80, 70), &ways}};
  // (80, 5) lies on neither diagonal of the square, so exactly one triangle holds it however the
  // square is split. The scroll is not added to it: (180, 55) would be outside the border.
  mouse = TPoint(80, 5);
  console->DrawDebugOverlays();
  const auto triangles = canvas.Of(TDrawnCall::kTriangle);
  ASSERT_EQ(triangles.size(), 2u);
  // The cursor lies in one of the two.
  EXPECT_EQ(std::count_if(triangles.begin(), triangles.end(), [](const TDrawnCall& t) { return t.colour == kGreen; }), 1);
  for (const TDrawnCall& triangle : triangles) EXPECT_FLOAT_EQ(triangle.alpha, 0.1f);
  EXPECT_EQ(Lines(kRed).size(), 6u);
  EXPECT_EQ(Lines(kGreen).size(), 4u);
  EXPECT_TRUE(Lines(kBlue).empty());  // no path
  const auto squares = canvas.Of(TDrawnCall::kOutline);
  ASSERT_EQ(squares.size(), 2u);
  // Squares of 10 centred on the position (20, 30) and the target (80, 70), the position first.
  EXPECT_EQ(squares[0].rect, TRect(15, 25, 10, 10));
  EXPECT_EQ(squares[0].colour, kCyan);
  EXPECT_EQ(squares[1].rect, TRect(75, 65, 10, 10));
  EXPECT_EQ(squares[1].colour, kYellow);
  // The label is the character's y, placed 10 right of and below it: 20 + 10 - 100 = -70 and 30 +
  // 10 - 50 = -10.
  const TDrawnCall* height = canvas.FindText(L"30");
  ASSERT_NE(height, nullptr);
  // Text ignores the view offset: it is moved by the scroll itself.
  EXPECT_EQ(height->rect.GetPosition(), TPoint(-70, -10));
  // The console drawn afterwards is where the frame had it.
  EXPECT_EQ(canvas.viewOffset.x, 3);
  EXPECT_EQ(canvas.viewOffset.y, 4);
}

TEST_F(WayOverlay, TheRejectedTargetBlinksInTheFirstHalfOfEachPeriod) {
  characters = {{TPoint(20, 30), TPoint(20, 30), &ways}};
  SetLastUnreachablePoint(TPoint(60, 60));
  const struct {
    int64_t ms;
    bool shown;
  } cases[] = {{0, true}, {299, true}, {300, false}, {599, false}, {600, true}, {1250, true}, {1500, false}};
  // The period of 600 ms is counted from that first draw at 1000, not from zero: 1000 % 600 = 400
  // would hide the first case. 1250 ms is 50 into the third period, 1500 ms is 300 into it.
  gNow = 1000;  // the first use starts the clock
  for (const auto& c : cases) {
    canvas.calls.clear();
    gNow = 1000 + c.ms;
    console->DrawDebugOverlays();
    const auto white = Lines(0xFFFFFF);
    EXPECT_EQ(white.size(), c.shown ? 2u : 0u) << c.ms;
    EXPECT_EQ(Lines(0x000000).size(), c.shown ? 2u : 0u) << c.ms;
    if (c.shown && white.size() == 2) {
      // A line's rect holds its two end points, here 6 pixels either side of (60, 60).
      EXPECT_EQ(white[0].rect, TRect(54, 54, 66, 66));
    }
  }
}

}  // namespace
