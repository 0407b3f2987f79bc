// A running character walking on the way system: the per-frame trace of a walk with turns, the
// hand-over at a destination object, action areas, interrupted and unreachable walks.
#include "tests/scene/characters/character_fixture.h"

#include "base/log.h"
#include "tests/support/test_paths.h"

#include <fstream>
#include <sstream>

namespace chartest {
namespace {

// The listener is a free function without state, so the lines go to a global that a test must
// clear before use.
std::vector<std::string> gLines;
void KeepLine(int, const std::string& line) { gLines.push_back(line); }

class Walking : public CharacterFixture {
protected:
  // One line of the golden trace. A change to this format or to the order of its parts also needs
  // a new golden file.
  std::string Trace() const {
    std::ostringstream line;
    const TPoint p = hero->GetPosition();
    line << p.x << "," << p.y << " dir " << data.GetInt(fCharacterDirection) << " state " << hero->GetState()
         << " mode " << data.GetInt(fCharacterAnimState) << " " << Shown();
    return line.str();
  }
  std::string Golden(const std::string& file) const {
    // A file that cannot be opened gives an empty text, so the comparison with a filled trace
    // fails instead of passing unnoticed.
    std::ifstream in(testsupport::SourceDir() + "/tests/scene/characters/golden/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(Walking, WalksAroundTheCornerAndTurnsToTheObjectBeforeItsInteraction) {
  TQelObjRef door = Create(scene, eObjects, fSceneObjects, "Door");
  door.SetPoint(fObjectPosition, TPoint(50, 250), smAlways);
  // The character comes down the left arm facing 270 and the door wants 0, so the walk has to end
  // with a turn before the target counts as reached.
  door.SetInt(fObjectDirection, 0, smAlways);
  Place({150, 50}, 180);
  ASSERT_EQ(Shown(), "stand180");
  data.SetLink(fCharacterDestinationObject, door, true);
  std::string trace;
  // Stops after the frame that reports "reached"; the limit of 80 keeps a walk that never arrives
  // from hanging the test.
  for (int frame = 0; frame < 80 && trace.find("reached") == std::string::npos; ++frame) {
    Frame();
    trace += Trace() + "\n";
    // Events follow the line of the frame that raised them, so the golden file also pins the frame
    // in which each one happens.
    for (const std::string& event : control.events) trace += event + "\n";
    control.events.clear();
  }
  EXPECT_EQ(trace, Golden("character_walk.txt"));
  EXPECT_EQ(hero->GetPosition(), TPoint(50, 250));
  EXPECT_TRUE(data.GetLink(fCharacterDestinationObject).IsNull());
  EXPECT_EQ(hero->GetState(), csStanding);
}

TEST_F(Walking, RaisesLeaveBeforeEnterAndRunsTheAreaActionsOfItsKind) {
  auto area = [&](const char* name, const TPointList& polygon) {
    TQelObjRef made = Create(scene, eActionAreas, fSceneActionAreas, name);
    made.SetPointList(fActionAreaPolygon, polygon, 0);
    return made;
  };
  // Top ends at y 80 and Bottom begins at 120. The walk from (150,50) to (50,200) therefore
  // crosses a strip that belongs to neither.
  TQelObjRef top = area("Top", {{0, 0}, {200, 0}, {200, 80}, {0, 80}});
  area("Bottom", {{0, 120}, {100, 120}, {100, 300}, {0, 300}});
  auto areaAction = [&](const char* name, int32_t type, const TQelObjRef& character) {
    TQelObjRef entry = db.CreateObject(eAreaActions, top, fActionAreaActions, false);
    TQelObjRef action = entry.GetLink(fAreaActionAction);
    // A new area action entry already brings its action with it. A failed ASSERT leaves only the
    // lambda, which must return void for the macro to compile.
    ASSERT_FALSE(action.IsNull());
    action.SetName(name);
    action.SetInt(fActionExecutionType, type, smAlways);
    if (!character.IsNull()) entry.SetLink(fAreaActionCharacter, character, false);
  };
  // The expected events show type 29 running on entering and 30 on leaving. The third action is
  // bound to another character and must not appear when Hero leaves.
  areaAction("OnEnter", 29, TQelObjRef());
  areaAction("OnLeave", 30, TQelObjRef());
  areaAction("OtherOnLeave", 30, Create(game, eCharacters, fGameCharacterLinks, "Other"));
  // The index has to be built after the areas exist and before Place, because placing the
  // character inside Top already raises ENTER.
  BuildActionAreaIndex(db);
  Place({150, 50}, 180);
  EXPECT_EQ(control.events, (std::vector<std::string>{"ENTER Top Hero", "action OnEnter"}));
  control.events.clear();
  data.SetPoint(fCharacterDestination, TPoint(50, 200), true);
  for (int frame = 0; frame < 200 && hero->GetState() != csStanding; ++frame) Frame();
  EXPECT_EQ(control.events, (std::vector<std::string>{"LEAVE Top Hero", "action OnLeave", "ENTER Bottom Hero"}));
}

TEST_F(Walking, ANewDestinationContinuesFromWhereTheCharacterIs) {
  Place({20, 50}, 0);
  data.SetPoint(fCharacterDestination, TPoint(180, 50), true);
  // Ten frames of 100 ms at 100 pixels a second cover 100 pixels, from x 20 to 120.
  for (int frame = 0; frame < 10; ++frame) Frame(100);
  const TPoint midway = hero->GetPosition();
  EXPECT_EQ(midway, TPoint(120, 50));
  data.SetPoint(fCharacterDestination, TPoint(120, 20), true);
  // Writing a destination moves nothing by itself. The two frames that follow go 20 pixels
  // straight up, from y 50 to 30.
  EXPECT_EQ(hero->GetPosition(), midway);
  for (int frame = 0; frame < 2; ++frame) Frame(100);
  EXPECT_EQ(hero->GetPosition(), TPoint(120, 30));
  EXPECT_EQ(data.GetInt(fCharacterDirection), 90);
  EXPECT_EQ(Shown(), "walk90");
}

TEST_F(Walking, SpeedScalesWithSizeAndFollowsWalkStepsOfShownFrames) {
  struct Case {
    const char* name;
    bool slide;
    std::vector<float> steps;
    std::vector<int> expectedX;  // after each of three frames
  };
  // All cases run at size 50, which halves every speed and step. In the second, the frames shown
  // have 300, 100 and 300 pixels a second, so 40 ms give 6, 2 and 6. In the third, time plays no
  // part: steps of 10, 20 and 30 give 5, 10 and 15.
  const Case cases[] = {
      {"time based", true, {}, {24, 28, 32}},              // 200 px/s at size 50: 4 px per 40 ms
      {"slide steps per second", true, {100, 300, 100, 300}, {26, 28, 34}},
      {"steps per shown frame", false, {10, 20, 30, 40}, {25, 35, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    outfit.SetInt(fOutfitCharacterSpeed, 200, smAlways);
    outfit.SetBool(fOutfitSlideWalkAnimation, c.slide, smAlways);
    TQelObjList walks;
    outfit.GetLinkList(fOutfitWalkAnimations, kStoredOrder, walks);
    for (TQuenvalineObject* animation : walks) animation->SetFloatList(fAnimationWalkSteps, c.steps, smAlways);
    data.SetFloat(fCharacterSize, 50.0f, smAlways);
    // A new character in each pass reads the changed outfit and starts again at x 20.
    Place({20, 50}, 0);
    data.SetPoint(fCharacterDestination, TPoint(180, 50), true);
    std::vector<int> xs;
    for (int frame = 0; frame < 3; ++frame) {
      Frame(40);
      xs.push_back(hero->GetPosition().x);
    }
    EXPECT_EQ(xs, c.expectedX);
  }
}

TEST_F(Walking, UnreachableDestinationsLeaveTheCharacterStanding) {
  struct Case {
    const char* name;
    bool isolatedWayPoint;  // nearest to the destination, but related to no other
    bool wayPoints;
  };
  // The destination (150,200) lies outside the L. In the first case the added point is about 98
  // pixels from it and the foot point about 108, so the nearest way point is the one without
  // relations. The second case switches the scene for good and so comes last.
  for (const Case& c : {Case{"no way point path", true, true}, Case{"no way points", false, false}}) {
    SCOPED_TRACE(c.name);
    if (c.isolatedWayPoint) WayPoint({190, 290});
    if (!c.wayPoints) {
      TQelObjRef bare = Create(scene, eWaySystems, fSceneWaySystems, "Bare");
      bare.SetPointList(fWaySystemBorder, {{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 300}, {0, 300}}, 0);
      scene.SetLink(fSceneCurrentWaySystem, bare, false);
    }
    Place({150, 50}, 180);
    data.SetPoint(fCharacterDestination, TPoint(150, 200), true);
    Frame();
    EXPECT_EQ(hero->GetState(), csStanding);
    EXPECT_EQ(hero->GetPosition(), TPoint(150, 50));
    // The destination falls back to where the character stands, while the point that was asked for
    // is kept as the last unreachable one.
    EXPECT_EQ(data.GetPoint(fCharacterDestination), TPoint(150, 50));
    EXPECT_EQ(Shown(), "stand180");
    EXPECT_EQ(GetLastUnreachablePoint(), TPoint(150, 200));
  }
}

TEST_F(Walking, WithoutGroundTheDestinationBecomesTheNearestWayPoint) {
  // Two border points enclose no area, so there is no ground to walk on and only the way points
  // count. This is written before Place so that the character starts without ground.
  ways.SetPointList(fWaySystemBorder, {{0, 0}, {200, 0}}, 0);
  Place({60, 100}, 0);
  data.SetPoint(fCharacterDestination, TPoint(40, 280), true);
  EXPECT_EQ(data.GetPoint(fCharacterDestination), TPoint(50, 240));
  for (int frame = 0; frame < 100 && hero->GetState() == csWalking; ++frame) Frame();
  EXPECT_EQ(hero->GetPosition(), TPoint(50, 240));
}

TEST_F(Walking, WritingThePositionStopsTheWalkThere) {
  Place({20, 50}, 0);
  data.SetPoint(fCharacterDestination, TPoint(180, 50), true);
  Frame();
  // An announced write of the position also pulls the destination along; otherwise the next frame
  // would walk on towards (180,50).
  data.SetPoint(fCharacterPosition, TPoint(30, 200), true);
  EXPECT_EQ(hero->GetState(), csStanding);
  EXPECT_EQ(data.GetPoint(fCharacterDestination), TPoint(30, 200));
  Frame();
  EXPECT_EQ(hero->GetPosition(), TPoint(30, 200));
}

TEST_F(Walking, NearTestUsesFrameWidthOrFiftyPixels) {
  TQelObjRef other = Create(game, eCharacters, fGameCharacterLinks, "Other");
  // Other is data only and not a running character. It shares the hero's scene, and the two differ
  // only in x.
  other.SetLink(fCharacterScene, scene, false);
  Place({100, 50}, 0);
  struct Case {
    int frameWidth;
    int dx;
    bool near;
  };
  // Each pair tests both sides of a limit: 50 pixels without a valid frame, and 60 with a frame 40
  // wide, which is one and a half times the width.
  for (const Case& c : {Case{0, 50, true}, Case{0, 51, false}, Case{40, 60, true}, Case{40, 61, false}}) {
    animations.frameWidth = c.frameWidth;
    other.SetPoint(fCharacterPosition, TPoint(100 + c.dx, 50), smAlways);
    EXPECT_EQ(hero->IsNear(other, false), c.near) << c.frameWidth << " " << c.dx;
  }
}

TEST_F(Walking, FollowerStopsWithinReachAndRetargetsOnceASecond) {
  TQelObjRef leader = Create(game, eCharacters, fGameCharacterLinks, "Leader");
  leader.SetLink(fCharacterScene, scene, false);
  leader.SetFloat(fCharacterSize, 100.0f, smAlways);
  leader.SetPoint(fCharacterPosition, TPoint(60, 250), smAlways);
  data.SetInt(fCharacterFollowReachDistance, 100, smAlways);
  Place({50, 20}, 270);
  data.SetLink(fCharacterFollowCharacter, leader, true);
  EXPECT_EQ(data.GetPoint(fCharacterDestination), TPoint(60, 250));
  // The leader's move is not noticed at once. After 24 frames, 960 ms, the old destination still
  // stands; the 25th completes the second and fetches the new one. By then the hero has covered
  // about 100 of 240 pixels, so it has not yet come within reach of the old place.
  leader.SetPoint(fCharacterPosition, TPoint(40, 280), smAlways);
  for (int frame = 0; frame < 24; ++frame) Frame(40);  // 960 ms
  EXPECT_EQ(data.GetPoint(fCharacterDestination), TPoint(60, 250));
  Frame(40);
  EXPECT_EQ(data.GetPoint(fCharacterDestination), TPoint(40, 280));
  for (int frame = 0; frame < 100 && hero->GetState() == csWalking; ++frame) Frame(40);
  const TPoint stop = hero->GetPosition();
  EXPECT_LE(std::abs(stop.x - 40) + std::abs(stop.y - 280), 100);
  // The stop comes in the first step within reach. At 4 pixels a frame it cannot overshoot by 10,
  // so the distance lies between 90 and 100.
  EXPECT_GT(std::abs(stop.x - 40) + std::abs(stop.y - 280), 90);
}

TEST_F(Walking, GroundWithoutTrianglesIsLoggedAndDirectSteeringOnlyTurns) {
  ways.SetPointList(fWaySystemBorder, {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, 0);  // crossed
  gLines.clear();
  const TLogListener saved = gLogListener;
  // The listener is swapped only around Place, where the ground is triangulated, and put back
  // before the first ASSERT, which could otherwise leave the test with it still installed.
  gLogListener = KeepLine;
  Place({10, 50}, 180);
  gLogListener = saved;
  ASSERT_EQ(gLines.size(), 1u);
  EXPECT_NE(gLines[0].find("Ground on scene Hall is not regular and cannot be triangulated"), std::string::npos);
  hero->SetDirectSteering(true);
  // The target lies to the right of a character facing left. It turns to 0 and shows the matching
  // standing animation, but its position stays the same.
  hero->WalkTo({90, 50}, false, false, true);
  Frame();
  EXPECT_EQ(hero->GetState(), csStanding);
  EXPECT_EQ(hero->GetPosition(), TPoint(10, 50));
  EXPECT_EQ(data.GetInt(fCharacterDirection), 0);
  EXPECT_EQ(Shown(), "stand0");
}

}  // namespace
}  // namespace chartest
