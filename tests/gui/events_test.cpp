// The event queries over every type code, and an event's copy.
#include "gui/events.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// One query and the complete set of type codes it must accept; for every other code tried it must
// say no.
struct QueryCase {
  const char* name;
  bool (Event::*query)() const;
  std::set<int> types;
};

// The sets overlap on purpose: 11 and 12 are button events but neither down nor up, and 16 and 17
// are mouse events without being button events.
const QueryCase kQueries[] = {
    {"IsKeyDown", &Event::IsKeyDown, {2}},
    {"IsKeyEvent", &Event::IsKeyEvent, {2, 3, 4, 22}},
    {"IsMouseEvent", &Event::IsMouseEvent, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
    {"IsButtonEvent", &Event::IsButtonEvent, {5, 6, 7, 8, 9, 10, 11, 12}},
    {"IsButtonDown", &Event::IsButtonDown, {5, 7, 9}},
    {"IsButtonUp", &Event::IsButtonUp, {6, 8, 10}},
    {"IsLeftDown", &Event::IsLeftDown, {5}},
    {"IsLeftUp", &Event::IsLeftUp, {6}},
    {"IsRightDown", &Event::IsRightDown, {9}},
    {"IsDoubleClick", &Event::IsDoubleClick, {12}},
    {"IsLeftDoubleClick", &Event::IsLeftDoubleClick, {12}},
    {"IsType11", &Event::IsType11, {11}},
    {"IsMouseMove", &Event::IsMouseMove, {13}},
    {"IsMouseEnter", &Event::IsMouseEnter, {14}},
    {"IsMouseLeave", &Event::IsMouseLeave, {15}},
};

TEST(EventsTest, QueriesAnswerForExactlyTheirTypeCodes) {
  for (const QueryCase& query : kQueries)
    for (int type = -1; type <= 40; ++type) {
      Event event(type, nullptr);
      EXPECT_EQ((event.*query.query)(), query.types.count(type) == 1) << query.name << " type " << type;
    }
}

TEST(EventsTest, DragNeedsAMoveWithAButtonHeld) {
  // Code 13 is the mouse move. Any one of the three buttons makes it a drag, while a press (5)
  // with the left button held is none.
  struct {
    int type;
    bool left, middle, right, drag;
  } cases[] = {
      {13, false, false, false, false}, {13, false, true, false, true}, {13, true, false, false, true},
      {13, false, false, true, true},   {5, true, false, false, false},
  };
  for (const auto& c : cases) {
    Event event(c.type, nullptr);
    event.left = c.left;
    event.middle = c.middle;
    event.right = c.right;
    EXPECT_EQ(event.IsDrag(), c.drag) << c.type << c.left << c.middle << c.right;
  }
}

TEST(EventsTest, ACopyCarriesEveryFieldAndThePositionReadsAsFloats) {
  // Fields are given values unlike their defaults, so one that the copy forgets shows up.
  Event event(kEventWheelUp, nullptr);
  event.shift = event.alt = event.control = true;
  event.x = -7;
  event.y = 12;
  event.wheel = 3;
  event.middle = true;
  event.code = 58;
  const std::unique_ptr<Event> copy = event.Clone();
  EXPECT_EQ(copy->type, kEventWheelUp);
  EXPECT_TRUE(copy->shift && copy->alt && copy->control && copy->middle);
  // The flags left unset must stay clear; a copy that mixed up two buttons would fail here.
  EXPECT_FALSE(copy->system || copy->left || copy->right);
  EXPECT_EQ(copy->GetWheel(), 3);
  EXPECT_EQ(copy->code, 58);
  float x = 0, y = 0;
  copy->GetPosition(x, y);
  EXPECT_EQ(x, -7.0f);
  EXPECT_EQ(y, 12.0f);
}

}  // namespace
