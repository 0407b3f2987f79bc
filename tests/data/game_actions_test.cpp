// Execution types and command predicates, command names, action-part names, renumbering.
#include "data/game/game_actions.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The sweep from -2 to 200 also proves the negative half: a number missing from a set must give
// false. The sets may overlap; 24 is in both immediate and secondSet.
TEST(GameActions, PredicatesHoldExactlyForTheirSets) {
  const std::set<int32_t> immediate = {1, 2, 7, 13, 15, 16, 18, 19, 20, 22, 24, 26, 28, 34, 35, 36};
  const std::set<int32_t> blockStart = {69, 79, 84, 92, 95, 103, 122, 123, 140, 160, 161, 163, 171};
  const std::set<int32_t> secondSet = {24, 59, 72, 166};
  for (int32_t v = -2; v <= 200; ++v) {
    EXPECT_EQ(IsImmediateExecutionType(v), immediate.count(v) == 1) << v;
    EXPECT_EQ(IsBlockStartCommand(v), blockStart.count(v) == 1) << v;
    EXPECT_EQ(IsCommandOfSecondSet(v), secondSet.count(v) == 1) << v;
  }
  // The extremes catch a predicate that would use the value as an index or a shift count without a
  // range test.
  EXPECT_FALSE(IsImmediateExecutionType(INT32_MIN));
  EXPECT_FALSE(IsBlockStartCommand(INT32_MAX));
}

TEST(GameActions, CommandNamesAreNumberedByRegistration) {
  // The registry outlives a single call, so this entry must be gone after the next one, which
  // passes false and takes number 0 itself.
  RegisterActionPartCommandName(true, L"Stale");
  RegisterActionPartCommandName(false, L"Nothing");  // starts the registry afresh
  RegisterActionPartCommandName(true, L"Zeige Text");
  RegisterActionPartCommandName(true, L"Gehe zu \u00dcberall");
  EXPECT_STREQ(GetActionPartCommandName(0), "Nothing");
  EXPECT_STREQ(GetActionPartCommandName(1), "Zeige Text");
  // The literal is split because a hex escape takes in every hex digit that follows; without the
  // break the "be" of "berall" would join \x9c.
  EXPECT_STREQ(GetActionPartCommandName(2), "Gehe zu \xc3\x9c" "berall");
  // A number past the last entry, or a negative one, gives an empty string and not null.
  EXPECT_STREQ(GetActionPartCommandName(3), "");
  EXPECT_STREQ(GetActionPartCommandName(-1), "");
}

// A null link adds nothing, while a link to an empty name still adds its quotes. Command 9 has no
// registered name, so its result begins with the space that goes before the quoted file name.
TEST(GameActions, DisplayNameJoinsCommandLinksAndFileName) {
  RegisterActionPartCommandName(false, L"Nothing");
  RegisterActionPartCommandName(true, L"Play");
  const TString hero = L"Hero", unnamed;
  const struct {
    int32_t command;
    const TString* link;
    const TString* altLink;
    const wchar_t* path;
    const wchar_t* expected;
  } cases[] = {
      {7, nullptr, nullptr, L"", L""},  // no name, no link, no path
      {1, nullptr, nullptr, L"", L"Play"},
      {1, &hero, nullptr, L"", L"Play 'Hero'"},
      {1, nullptr, &hero, L"", L"Play 'Hero'"},
      {1, &hero, &unnamed, L"sounds/sfx/boom.ogg", L"Play 'Hero' '' 'boom.ogg'"},
      {9, nullptr, nullptr, L"music/theme.mp3", L" 'theme.mp3'"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ComposeActionPartName(c.command, c.link, c.altLink, c.path), c.expected)
        << c.expected;
}

// "Else" steps back to the column of its "If" and the next part is indented again. "End" keeps the
// indent of the block's contents, and the depth falls only for the part after it.
TEST(GameActions, RenumberingIndentsBlocksAndReplacesOldNumbers) {
  const std::vector<TNumberedPart> parts = {
      {L"Walk", 1}, {L"12 If", 69}, {L"  Say", 2}, {L"Else", 5}, {L" 7 Say", 2},
      {L"End", 6},  {L"Done", 1},   {L"42", 3},    {L"End", 6},  {L"After", 1},
  };
  std::vector<TNumberedPart> numbered = parts;
  RenumberPartNames(numbered, true);
  // " 7 Say" loses its old number, gets the block's indent and becomes " 5   Say". "42" is nothing
  // but a number, so an empty name remains behind the new one.
  const wchar_t* const withNumbers[] = {
      L" 1 Walk", L" 2 If",   L" 3   Say", L" 4 Else", L" 5   Say",
      L" 6   End", L" 7 Done", L" 8 ",     L" 9 End",  L"10 After",  // a stray end: no indent
  };
  // Renumbering changes the vector in place, so the second run starts from the untouched parts.
  std::vector<TNumberedPart> plain = parts;
  RenumberPartNames(plain, false);
  const wchar_t* const withoutNumbers[] = {
      L"Walk", L"If", L"  Say", L"Else", L"  Say", L"  End", L"Done", L"", L"End", L"After",
  };
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(numbered[i].name, withNumbers[i]) << i;
    EXPECT_EQ(plain[i].name, withoutNumbers[i]) << i;
  }
}

}  // namespace
