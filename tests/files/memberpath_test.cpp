/*
 * Checks that a path with a '#' suffix splits into kind, part and index, and that those values
 * build the same path again. Both tests are driven by tables of one case struct: the first only
 * parses, while the second cuts the suffix off, rebuilds it and parses the result.
 */
#include "files/memberpath.h"

#include <gtest/gtest.h>

namespace {

// When member is false the parse must fail, and the three numbers after it are fillers that no
// check reads.
struct ParseCase {
  const wchar_t* path;
  bool member;
  int kind;
  long part;
  long index;
};

TEST(MemberPath, ParsesEveryForm) {
  const ParseCase cases[] = {
      // kind-letter form
      {L"rooms/hall.png#s#000#00012#", true, kComposedScenes, 0, 12},
      {L"a.png#s#-01#00012#", true, kComposedScenes, -1, 12},
      {L"game.qed#v#-01#00041#", true, kComposedMain, -1, 41},
      {L"qtp_savedata.xml#g#-01#00000#", true, kComposedSavegame, -1, 0},
      {L"a.png#c#002#00007#", true, kComposedCharacters, 2, 7},
      {L"a.png#m#007#00000#", true, kComposedMovies, 7, 0},
      {L"ui/b.png#i#005#99999#", true, kComposedInterfaces, 5, 99999},
      {L"a.lua#o#-01#00003#", true, kComposedGameFiles, -1, 3},
      {L"dir.v1/file#c#002#00007#", true, kComposedCharacters, 2, 7},
      {L"a.png#x#000#00012#", false, 0, 0, 0},
      // container-list form, 3- and 4-digit parts, and the movie form
      {L"a.png#000#000003#", true, kComposedList, 0, 3},
      {L"a.png#002#000017#", true, kComposedList, 2, 17},
      {L"a.png#0012#000003#", true, kComposedList, 12, 3},
      {L"intro.mp4#001#m00000#", true, kComposedListMovie, 1, 0},
      // no member
      {L"rooms/hall.png", false, 0, 0, 0},
      {L"a.png#s#000#00012", false, 0, 0, 0},
      {L"#s#000#1#", false, 0, 0, 0},
      {L"", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    MemberAddress address;
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
    ASSERT_EQ(ParseMemberPath(c.path, &address), c.member);
    if (!c.member) continue;
    EXPECT_EQ(address.kind, c.kind);
    EXPECT_EQ(address.part, c.part);
    // For the movie form the number after the 'm' goes unchecked here, so its rows prove only kind
    // and part.
    if (c.kind != kComposedListMovie) {
      EXPECT_EQ(address.index, c.index);
    }
  }
}

TEST(MemberPath, MadePathsParseBack) {
  const ParseCase cases[] = {
      {L"rooms/hall.png#s#000#00012#", true, kComposedScenes, 0, 12},
      {L"game.qed#v#-01#00041#", true, kComposedMain, -1, 41},
      {L"a.png#002#000003#", true, kComposedList, 2, 3},
      {L"intro.mp4#001#m00000#", true, kComposedListMovie, 1, 0},
  };
  for (const auto& c : cases) {
    TString source(c.path);
    // The cut is at the first '#', so "a.png#002#000003#" gives "a.png". A row whose file name
    // itself holds a '#' would be cut too early.
    source = source.substr(0, source.find(L'#'));
    TString made = MakeMemberPath(source, c.kind, c.part, c.index);
    EXPECT_EQ(made, TString(c.path));
    MemberAddress address;
    ASSERT_TRUE(ParseMemberPath(made, &address));
    EXPECT_EQ(address.kind, c.kind);
    EXPECT_EQ(address.part, c.part);
  }
}

}  // namespace
