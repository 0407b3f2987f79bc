// A running character's comments for commands, its items and its walk to another character.
#include "tests/scene/characters/character_fixture.h"

#include <cstdlib>
#include <set>

namespace chartest {
namespace {

class Comments : public CharacterFixture {
protected:
  // A null command leaves the command link unset, which makes the entry the fallback that "plain"
  // stands for below.
  TQelObjRef Entry(const TQelObjRef& set, const TQelObjRef& command, const char* text) {
    TQelObjRef entry = db.CreateObject(eCommentSetEntries, set, fCommentSetEntries, false);
    if (!command.IsNull()) entry.SetLink(fCommentSetEntryCommand, command, false);
    // An entry may already own a text when it is created. That one is reused, and a new text is
    // made and linked only when the link is null.
    TQelObjRef shown = entry.GetLink(fCommentSetEntryText);
    if (shown.IsNull()) {
      shown = db.CreateObject(eTexts, entry, fCommentSetEntryText, false);
      entry.SetLink(fCommentSetEntryText, shown, false);
    }
    shown.SetName(text);
    return entry;
  }
  /// The texts said for the command over many tries, each once.
  std::set<std::string> Said(const TQelObjRef& command) {
    // Events from earlier calls would otherwise count as said. Forty tries make it very unlikely
    // that one of two texts is missed, and the set drops repeats and order. It stays empty when
    // nothing is said.
    control.events.clear();
    for (int i = 0; i < 40; ++i) hero->SayRandomComment(command);
    return std::set<std::string>(control.events.begin(), control.events.end());
  }
};

TEST_F(Comments, EntriesCollectByCommandAndGroupsAndTheRestFallBack) {
  TQelObjRef panel = Create(game, eInterfaces, fGameInterfaces, "Panel");
  TQelObjRef look = Create(panel, eButtons, fInterfaceButtons, "Look");
  TQelObjRef take = Create(panel, eButtons, fInterfaceButtons, "Take");
  TQelObjRef group = Create(panel, eButtons, fInterfaceButtons, "Hands");
  group.SetInt(fButtonType, 5, smAlways);
  // Take has no entry of its own and is tied to "handy" only through the button list of Hands.
  TQelObjList members;
  members.PushBack(take, false);
  group.SetLinkList(fButtonGroup, members, false);
  TQelObjRef set = Create(data, eCommentSets, fCharacterCommentSets, "Remarks");
  Entry(set, look, "lookA");
  Entry(set, TQelObjRef(), "plain");
  Entry(set, look, "lookB");
  Entry(set, group, "handy");
  data.SetLink(fCharacterCurrentCommentSet, set, false);
  std::srand(3);
  Place({50, 50}, 0);
  // Four entries give three records because lookA and lookB share the one for Look.
  EXPECT_EQ(hero->GetCommentRecordCount(), 3u);  // no command, Look, Hands
  EXPECT_EQ(Said(look), (std::set<std::string>{"say Hero lookA", "say Hero lookB"}));
  EXPECT_EQ(Said(take), (std::set<std::string>{"say Hero handy"}));
  EXPECT_EQ(Said(Create(panel, eButtons, fInterfaceButtons, "Push")), (std::set<std::string>{"say Hero plain"}));
  // The running character reacts to this write without another Place: the records drop from three
  // to one, and even Look, which had texts of its own, says nothing.
  data.ClearLink(fCharacterCurrentCommentSet, true);
  EXPECT_EQ(hero->GetCommentRecordCount(), 1u);
  EXPECT_TRUE(Said(look).empty());
}

TEST_F(Comments, WalkingToAnotherCharacterRunsTheInteractionWhenNear) {
  TQelObjRef friendData = Create(game, eCharacters, fGameCharacterLinks, "Friend");
  friendData.SetPoint(fCharacterActionDestPosition, TPoint(-1, -1), smAlways);
  TGCharacter other(context, friendData, scene);
  Place({50, 20}, 270);
  // This has to follow Place, which replaces the whole list with the hero alone.
  control.characters.push_back(&other);
  other.PlaceOnScene(scene, {60, 250}, 90);
  hero->WalkToCharacter(&other, 2);
  EXPECT_EQ(control.events, std::vector<std::string>{"store interaction 2"});
  EXPECT_EQ(hero->GetState(), csWalking);
  // The loop below ends at the first new event, so the stored interaction must be gone before it
  // starts.
  control.events.clear();
  int frames = 0;
  while (control.events.empty() && frames < 200) Frame(), ++frames;
  EXPECT_EQ(control.events, std::vector<std::string>{"destination interaction"});
  EXPECT_EQ(hero->GetState(), csStanding);
  const TPoint stop = hero->GetPosition();
  // The distance is the sum of both axes and must be exactly 50: a stop at (58,202), for example,
  // gives 2 + 48.
  EXPECT_EQ(std::abs(stop.x - 60) + std::abs(stop.y - 250), 50);
}

TEST_F(Comments, ItemsGoToTheTargetWithoutDoubles) {
  TQelObjRef friendData = Create(game, eCharacters, fGameCharacterLinks, "Friend");
  TGCharacter other(context, friendData, scene);
  Place({50, 20}, 270);
  auto item = [&](const char* name) { return Create(game, eObjects, fGameItems, name); };
  TQelObjRef key = item("Key"), coin = item("Coin"), map = item("Map");
  TQelObjList mine, theirs;
  for (const TQelObjRef& i : {key, coin, map}) mine.PushBack(i, false);
  theirs.PushBack(coin, false);
  data.SetLinkList(fCharacterItems, mine, false);
  friendData.SetLinkList(fCharacterItems, theirs, false);
  // A null target returns 0 and leaves Key with the hero, since the next call can still give it
  // away and returns 1.
  EXPECT_EQ(hero->GiveItem(nullptr, key), 0);
  EXPECT_EQ(hero->GiveItem(&other, key), 1);
  hero->GiveAllItems(&other);
  TQelObjList result;
  // Stored order shows how the list grew: Friend's own Coin, then Key from the single call, then
  // Map. The hero's Coin adds no second entry.
  friendData.GetLinkList(fCharacterItems, kStoredOrder, result);
  std::vector<std::string> names;
  for (TQuenvalineObject* i : result) names.push_back(Name(TQelObjRef(i)));
  EXPECT_EQ(names, (std::vector<std::string>{"Coin", "Key", "Map"}));
  // Coin leaves the hero as well, although Friend already had it.
  EXPECT_EQ(data.GetListCount(fCharacterItems), 0);
}

}  // namespace
}  // namespace chartest
