// The console's completion lists: keywords and fixed words, and the names of the game's objects
// that may stand at the word under the cursor, narrowed by what is typed.
#include "devtools/console/console.h"

#include "actions/animation/running_animations.h"
#include "actions/running_actions.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjlist.h"
#include "data/quenvaline.h"
#include "data/table.h"
#include "devtools/console/console_host.h"

#include <algorithm>
#include <cwctype>
#include <initializer_list>

namespace {

using TWords = std::initializer_list<const wchar_t*>;

// Builds and narrows the pop-up's word list. BuildCompletions refills completions for one state,
// either from the fixed words here or, through AddObjectCompletions, from object names.
// FilterCompletions then moves a window, completionFirst and completionCount, over that list
// without removing entries, so it can run again for a longer or shorter prefix without a rebuild.
// completionsSorted_ tells it whether it may search or must scan. As the window is one unbroken
// run, words in these lists that share a beginning must stand together, as SET, SHOW and SAVE do.
const TWords kCommands = {L"ADD", L"CHANGE", L"CLEAR", L"EXEC", L"HELP", L"PRINT",
                          L"REMOVE", L"SET", L"SHOW", L"SAVE", L"LOAD"};
const TWords kChangeKeywords = {L"CHARACTER", L"SCENE"};
const TWords kSetKeywords = {L"CHARACTERTOOBJECT", L"CHARACTERTOSCENE", L"CHARACTERTOSCENEOBJECT", L"CONDITION",
                             L"CONSOLEALPHA", L"CONSOLEBGCOLOR", L"CONSOLEBGALPHA", L"CONSOLECOMMANDBGCOLOR",
                             L"CONSOLECOMMANDBGALPHA", L"CONSOLEFONT", L"CONSOLETEXTWRAP", L"OUTFIT", L"TRACE",
                             L"VALUE"};
const TWords kPrintKeywords = {L"ANIMATIONS", L"ACTIONS", L"CACHE", L"CHARACTERS", L"CONDITIONS", L"LOG",
                               L"PRELOADEDANIMATIONS", L"SCENES", L"SOUNDS", L"TEXTURES", L"VALUES"};
const TWords kShowObjectKeywords = {L"CHARACTER", L"CHARACTERANIMATION", L"OBJECTANIMATION", L"SCENE"};
const TWords kClearKeywords = {L"LOG", L"TRACE"};
const TWords kRemoveKeywords = {L"ACTION", L"ANIMATION", L"ITEM"};
const TWords kAlphas = {L"0", L"20", L"40", L"60", L"80", L"100"};
const TWords kColours = {L"BLACK", L"BLUE",     L"CYAN",      L"GRAY",    L"GREEN",  L"DARKBLUE",
                         L"DARKGREEN", L"DARKRED", L"PURPLE", L"RED", L"WHITE", L"YELLOW"};

void Append(std::vector<TString>& out, TWords words) {
  for (const wchar_t* word : words) out.emplace_back(word);
}

// Without a game or the table the handle comes back empty, and callers pass it on to AppendLinks
// unchecked.
TQelObjRef FindByName(TQuenvaline* game, int tableId, const TString& name) {
  TQelObjRef found;
  if (TTable* table = game ? game->FindTable(tableId) : nullptr) table->GetObjectByName(name, found);
  return found;
}

// Adds to out rather than replacing it, which lets case 13 below collect several fields of several
// outfits in one list. An owner whose links cannot be read adds nothing.
void AppendLinks(const TQelObjRef& owner, int fieldId, TQelObjList& out) {
  TQelObjList links;
  if (!owner.GetLinkList(fieldId, kStoredOrder, links)) return;
  for (TQuenvalineObject* object : links) out.PushBack(object);
}

using TEntry = std::vector<TString>::const_iterator;

// The unit at k of an entry; a shorter entry sorts first.
int64_t UnitAt(const TString& entry, size_t k) { return k < entry.size() ? static_cast<int64_t>(entry[k]) : -1; }

// The first entry of the sorted run [first, last), whose entries share their first k units,
// that goes on with prefix[k..] in either case; last when none does. Each unit narrows the run
// by a binary search per case, the lower unit first, as the sort has it.
TEntry FirstMatch(TEntry first, TEntry last, const TString& prefix, size_t k) {
  // An empty run returns its own end, which the caller reads as no match. Once the prefix is used
  // up, every entry of the run matches and the first is the answer.
  if (first == last || k == prefix.size()) return first;
  const auto lower = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(prefix[k])));
  const auto upper = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(prefix[k])));
  const wchar_t cases[2] = {std::min(lower, upper), std::max(lower, upper)};
  // A unit without case, such as a digit, needs one pass; a second would repeat the same search.
  for (int i = 0; i < (lower == upper ? 1 : 2); ++i) {
    const int64_t unit = cases[i];
    const auto from = std::lower_bound(first, last, unit, [k](const TString& e, int64_t u) { return UnitAt(e, k) < u; });
    const auto to = std::upper_bound(from, last, unit, [k](int64_t u, const TString& e) { return u < UnitAt(e, k); });
    const TEntry found = FirstMatch(from, to, prefix, k + 1);
    // A run that fails returns its own end, to, and the other case is tried. With Box and bag and
    // the prefix ba, the B run holds Box, which fails at the second letter, so the b run is
    // searched and gives bag.
    if (found != to) return found;
  }
  return last;
}

bool BeginsWithNoCase(const TString& entry, const TString& prefix) {
  // Also keeps entry[i] in range in the loop below. An empty prefix matches any entry.
  if (entry.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // Equal units need no case folding, which is the slow part.
    if (entry[i] == prefix[i]) continue;
    if (std::towlower(static_cast<wint_t>(entry[i])) != std::towlower(static_cast<wint_t>(prefix[i]))) return false;
  }
  return true;
}

}  // namespace

// Expects completions to be empty, as BuildCompletions leaves it: names added behind other words
// would make the sorted flag untrue, and FirstMatch depends on it.
void TConsole::AddObjectNames(TQelObjList& objects) {
  objects.Sort(ObjectNameLess);
  completions.reserve(completions.size() + static_cast<size_t>(objects.Count()));
  for (const TQuenvalineObject* object : objects)
    if (object) completions.push_back(object->GetName().ToWide());
  completionsSorted_ = true;
}

// Each case gathers objects, and the one call at the end turns them into sorted names. A state
// without a case returns before that call, so its list stays empty and no pop-up appears.
void TConsole::AddObjectCompletions(int state) {
  TQuenvaline* game = host_.GetGameDb();
  TQelObjList objects;
  auto all = [&](int tableId) {
    if (TTable* table = game ? game->FindTable(tableId) : nullptr) table->GetObjects(objects, false);
  };
  switch (state) {
    case 5: all(eCharacters); break;
    case 6: all(eScenes); break;
    case 7: all(eObjects); break;
    case 8: {
      // sceneArgument is the slot in args that holds a scene name, so 1 looks up args[1]; -1 means
      // the current scene. The upper bound is the last of the three slots. A named scene that is
      // not found does not fall back to the current one.
      const bool named = sceneArgument >= 0 && sceneArgument <= 2;
      AppendLinks(named ? FindByName(game, eScenes, args[static_cast<size_t>(sceneArgument)]) : host_.GetCurrentSceneData(),
                  fSceneObjects, objects);
      break;
    }
    // Offers those objects of the current scene that have at least one animation. Case 14 is the
    // counterpart that lists the animations of the object named in args[0].
    case 9: {
      TQelObjList sceneObjects;
      AppendLinks(host_.GetCurrentSceneData(), fSceneObjects, sceneObjects);
      TQelObjList animations;
      for (TQuenvalineObject* object : sceneObjects) {
        const TQelObjRef handle(object);
        if (handle.GetLinkList(fObjectAnimations, kStoredOrder, animations) && !animations.IsEmpty())
          objects.PushBack(object);
      }
      break;
    }
    case 10: all(eConditions); break;
    case 11: all(eValues); break;
    case 12: all(eAnimations); break;
    // Goes from the character in args[0] to its outfits and from each outfit to its four animation
    // fields. A new kind of outfit animation must be added to the field list to be offered.
    case 13: {
      TQelObjList outfits;
      AppendLinks(FindByName(game, eCharacters, args[0]), fCharacterOutfits, outfits);
      for (TQuenvalineObject* outfit : outfits) {
        const TQelObjRef handle(outfit);
        for (int field : {fOutfitRandomAnimations, fOutfitStandingAnimations, fOutfitTalkAnimations, fOutfitWalkAnimations})
          AppendLinks(handle, field, objects);
      }
      break;
    }
    case 14: {
      TQelObjList sceneObjects;
      AppendLinks(host_.GetCurrentSceneData(), fSceneObjects, sceneObjects);
      // Searches the current scene's objects and not the whole table, and takes the first whose
      // name equals args[0]. If none does, nothing is listed.
      const auto match = std::find_if(sceneObjects.begin(), sceneObjects.end(), [this](const TQuenvalineObject* object) {
        return object && object->GetName().ToWide() == args[0];
      });
      if (match != sceneObjects.end()) AppendLinks(TQelObjRef(*match), fObjectAnimations, objects);
      break;
    }
    case 15: all(eActions); break;
    // Items have no table of their own here; they are the entries of eObjects with the item flag
    // set.
    case 16: {
      TQelObjList everything;
      if (TTable* table = game ? game->FindTable(eObjects) : nullptr) table->GetObjects(everything, false);
      for (TQuenvalineObject* object : everything)
        if (TQelObjRef(object).GetBool(fObjectIsItem)) objects.PushBack(object);
      break;
    }
    case 17: actions_.CollectActiveActions(objects); break;
    case 18:
      // Lists the data object behind each running animation, since the names come from data
      // objects; null entries are skipped.
      for (TGAnimation* animation : actions_.GetServices().animations.GetActiveAnimations())
        if (animation) objects.PushBack(animation->GetDataObject(), false);
      break;
    case 20: AppendLinks(FindByName(game, eCharacters, args[0]), fCharacterOutfits, objects); break;
    default: return;
  }
  AddObjectNames(objects);
}

// Reads command, pageMode, args and sceneArgument, so the line must be parsed before this is
// called. The old window and selection are dropped with the old list, to which they were indexes.
void TConsole::BuildCompletions(int state) {
  completions.clear();
  // The fixed lists are not in strict order, for example ANIMATIONS stands before ACTIONS under
  // PRINT, so a binary search must not be used on them. AddObjectNames sets the flag for the lists
  // it has sorted.
  completionsSorted_ = false;
  selection = 0;
  completionFirst = 0;
  switch (state) {
    case 0:
      // On the texture and animation pages SHOW is the one command offered, and state 1 likewise
      // leaves out the SHOW words that name objects.
      if (pageMode == kOutputPage) Append(completions, kCommands);
      else completions.emplace_back(L"SHOW");
      break;
    case 1:
      switch (command) {
        case ccChange: Append(completions, kChangeKeywords); break;
        case ccSet: Append(completions, kSetKeywords); break;
        case ccPrint: Append(completions, kPrintKeywords); break;
        case ccShow:
          completions.emplace_back(L"ANIMATIONDETAILS");
          if (pageMode == kOutputPage) Append(completions, kShowObjectKeywords);
          completions.emplace_back(L"TEXTURES");
          break;
        case ccClear: Append(completions, kClearKeywords); break;
        case ccAdd: completions.emplace_back(L"ITEM"); break;
        case ccRemove: Append(completions, kRemoveKeywords); break;
        case ccLoad:
        case ccSave:
          // Gives eighteen slot names, B00 to B08 and then S00 to S08.
          for (const wchar_t* kind : {L"B", L"S"})
            for (int slot = 0; slot <= 8; ++slot) completions.push_back(kind + TString::Format(L"%02d", slot));
          break;
        // EXEC and HELP have no keyword, so they get an empty list.
        default: break;
      }
      break;
    case 2: Append(completions, {L"NO", L"YES"}); break;
    case 3: Append(completions, {L"FALSE", L"TRUE"}); break;
    case 4: Append(completions, {L"OFF", L"ON"}); break;
    case 21: Append(completions, {L"ACTION", L"ANIMATION"}); break;
    case 22: Append(completions, kClearKeywords); break;
    case 23: Append(completions, kAlphas); break;
    case 24: Append(completions, kColours); break;
    default: AddObjectCompletions(state); break;
  }
  // Opens the window on the whole list; it stays so until FilterCompletions is called.
  completionCount = completions.size();
}

void TConsole::FilterCompletions(const TString& prefix) {
  completionCount = 0;
  completionFirst = 0;
  // With nothing typed the whole list shows again. selection is not reset on this path.
  if (prefix.empty()) {
    completionCount = completions.size();
    return;
  }
  const TEntry begin = completions.cbegin(), end = completions.cend();
  const auto matches = [&prefix](const TString& entry) { return BeginsWithNoCase(entry, prefix); };
  // Both ways yield the first match or end. With no match the window gets a count of 0, which
  // hides the pop-up.
  const TEntry first = completionsSorted_ ? FirstMatch(begin, end, prefix, 0) : std::find_if(begin, end, matches);
  // The window ends at the first entry that does not match; later entries are not looked at.
  const TEntry last = std::find_if_not(first, end, matches);
  completionFirst = static_cast<size_t>(first - begin);
  completionCount = static_cast<size_t>(last - first);
  selection = 0;
  // A sole entry that is already typed in full has nothing to add, so the pop-up goes. OUTFIT
  // hides it, while CHARACTERTOSCENE keeps it open because CHARACTERTOSCENEOBJECT matches too. The
  // count must be tested first, since first may be end.
  if (completionCount == 1 && first->CmpNoCase(prefix) == 0) completionCount = 0;
}
