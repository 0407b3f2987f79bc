// The text of GameRegisteredEventHandlers: ";"-joined sections "name:value", lists at ",",
// mouse kinds and tween entries at "|", tween fields at "#".
#include "app/saved_handlers.h"

#include "actions/animation/running_animations.h"
#include "actions/object_tweens.h"
#include "app/lua_handlers.h"
#include "base/easing.h"
#include "base/stringarray.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "files/savegame.h"
#include "lua/object_ref_text.h"
#include "scene/texts/text_host.h"

#include <cstdlib>
#include <type_traits>
#include <string>
#include <vector>

namespace {

// Turns the run-time handler registrations and the object tweens into one text on the game object
// and reads that text back. Saving joins each list into a named section; restoring cuts the text
// at ';' and hands each value to the parser for its name. The formatting and parsing helpers must
// agree on separators and field order, so a change to one side needs the same change on the other.
// Nothing is escaped, so handler names must not contain the separators. The text handler names are
// reached through GetTextHandlerNames instead of being passed in.
template <class TList>
TString JoinNames(const TList& names) {
  TString joined;
  for (const auto& name : names) {
    if (!joined.empty()) joined += L",";
    if constexpr (std::is_same_v<std::decay_t<decltype(name)>, std::string>) joined += FromUTF8(name);
    else joined += name;
  }
  return joined;
}

// The name comes first, then each kind behind a '|': a handler onClick with kinds 1 and 3 becomes
// "onClick|1|3", one without kinds just its name.
TString FormatMouseHandlers(const std::vector<TMouseEventHandler>& handlers) {
  TString joined;
  for (const TMouseEventHandler& handler : handlers) {
    if (!joined.empty()) joined += L",";
    joined += handler.name;
    for (const int kind : handler.kinds) joined += TString::Format(L"|%d", kind);
  }
  return joined;
}

// A function cannot be written as text, so its number is found by comparing it with each ease in
// turn; one that matches none is saved as 0.
int32_t EaseNumber(TEaseFunction ease) {
  for (int32_t i = 0; i < kEaseCount; ++i)
    if (GetEaseFunction(i) == ease) return i;
  return 0;
}

TString Number(double value) { return FromUTF8(FormatSavedNumber(value)); }

TString FormatTweens(const std::vector<TObjectTween>& tweens) {
  TString text;
  for (const TObjectTween& tween : tweens) {
    if (tween.x.loop) continue;
    text += FormatObjectRefTextW(tween.object.GetKey());
    // ParseTweens reads these nine fields by position: object, field id, x from, x to, duration,
    // ease number, elapsed, y from, y to. Duration, ease and elapsed are taken from x alone and
    // serve both axes on restore.
    text += TString::Format(L"#%d#", tween.fieldId) + Number(tween.x.from) + L"#" + Number(tween.x.to) + L"#" +
            Number(tween.x.duration) + TString::Format(L"#%d#", EaseNumber(tween.x.ease)) + Number(tween.x.elapsed) +
            L"#" + Number(tween.y.from) + L"#" + Number(tween.y.to) + L"|";
  }
  return text;
}

std::vector<std::string> SplitNamesUTF8(const TString& value) {
  std::vector<std::string> names;
  for (const TString& name : SplitAt(value, L',')) names.push_back(ToUTF8(name));
  return names;
}

std::vector<TMouseEventHandler> ParseMouseHandlers(const TString& value) {
  std::vector<TMouseEventHandler> handlers;
  for (const TString& entry : SplitAt(value, L',')) {
    const wxArrayString pieces = SplitAt(entry, L'|');
    if (pieces.empty()) continue;
    TMouseEventHandler handler;
    handler.name = pieces[0];
    // Piece 0 is the name, so the kinds start at 1.
    for (size_t i = 1; i < pieces.size(); ++i)
      handler.kinds.push_back(static_cast<int>(std::wcstol(pieces[i].c_str(), nullptr, 10)));
    handlers.push_back(handler);
  }
  return handlers;
}

// strtod gives 0 for text that is no number, so a damaged field reads as 0 instead of failing.
double ReadDouble(const TString& text) { return std::strtod(ToUTF8(text).c_str(), nullptr); }

void ParseTweens(TQuenvaline& game, TObjectTweens& tweens, const TString& value) {
  // Cleared before parsing, so an empty value leaves no tweens behind.
  tweens.Clear();
  for (const TString& entry : SplitAt(value, L'|')) {
    const wxArrayString piece = SplitAt(entry, L'#');
    // Drops incomplete entries, and any empty piece after the '|' that closes the last one; the
    // code below reads up to piece[8].
    if (piece.size() < 9) continue;
    const TQelObjRef object = FindSavedObject(game, piece[0]);
    TEaseFunction ease = GetEaseFunction(static_cast<int32_t>(std::wcstol(piece[5].c_str(), nullptr, 10)));
    // A number without an ease function falls back to number 0, the same one EaseNumber gives for
    // an unknown function.
    if (!ease) ease = GetEaseFunction(0);
    const double duration = ReadDouble(piece[4]), elapsed = ReadDouble(piece[6]);
    TObjectTween tween{TTween(ease, false, false, ReadDouble(piece[2]), ReadDouble(piece[3]), duration),
                       TTween(ease, false, false, ReadDouble(piece[7]), ReadDouble(piece[8]), duration), object,
                       static_cast<int32_t>(std::wcstol(piece[1].c_str(), nullptr, 10))};
    // Set after construction and on both axes, so a tween saved at 0.3 of a duration of 1 goes on
    // from there instead of starting over.
    tween.x.elapsed = elapsed;
    tween.y.elapsed = elapsed;
    tweens.Add(tween);
  }
}

}  // namespace

void SaveHandlersAndTweens(TQuenvalineGame& game, const TLuaHandlers& handlers, const TObjectTweens& tweens,
                           const TRunningAnimations& animations) {
  const TTextHandlerNames& texts = GetTextHandlerNames();
  // The section names are the keys RestoreHandlersAndTweens compares with, so both must change
  // together. Each section is written even when its list is empty, which is what lets a restore
  // empty that list.
  const TString text = L"mainLoop:" + JoinNames(handlers.GetMainLoopHandlers()) +
                       L";mouseEvent:" + FormatMouseHandlers(handlers.GetMouseEventHandlers()) +
                       L";keyEvent:" + JoinNames(handlers.GetKeyEventHandlers()) +
                       L";engineEvent:" + JoinNames(handlers.GetEngineEventHandlers()) +
                       L";actionArea:" + JoinNames(handlers.GetActionAreaHandlers()) +
                       L";animationStarted:" + animations.GetAnimationStartedHandlerName() +
                       L";animationStopped:" + animations.GetAnimationStoppedHandlerName() + L";textStarted:" + texts.started +
                       L";textStopped:" + texts.stopped + L";objtweens:" +
                       FormatTweens(tweens.GetTweens());
  game.GetGameObjectRef().SetString(fGameRegisteredEventHandlers, text, smChanged);
}

void RestoreHandlersAndTweens(TQuenvalineGame& game, TLuaHandlers& handlers, TObjectTweens& tweens,
                              TRunningAnimations& animations) {
  const TString text = game.GetGameObjectRef().GetString(fGameRegisteredEventHandlers);
  TTextHandlerNames& texts = GetTextHandlerNames();
  // Only sections present in the text are applied: a missing one leaves the current registration
  // alone, and an unknown name has no effect.
  for (const TString& section : SplitAt(text, L';')) {
    // Split at the first ':' only: an empty value is a list that was empty when saved, and
    // keeping the running game's list instead would leave handlers the saved game never had.
    const size_t colon = section.find(L':');
    if (colon == TString::npos) continue;
    const TString name = section.substr(0, colon), value = section.substr(colon + 1);
    if (name == L"mainLoop") handlers.GetMainLoopHandlers() = SplitNamesUTF8(value);
    else if (name == L"engineEvent") handlers.GetEngineEventHandlers() = SplitNamesUTF8(value);
    else if (name == L"actionArea") handlers.GetActionAreaHandlers() = SplitNamesUTF8(value);
    else if (name == L"keyEvent") {
      const wxArrayString names = SplitAt(value, L',');
      // Key handler names are taken over as split, without the UTF-8 conversion of the three lists
      // above.
      handlers.GetKeyEventHandlers().assign(names.begin(), names.end());
    } else if (name == L"mouseEvent") handlers.GetMouseEventHandlers() = ParseMouseHandlers(value);
    else if (name == L"animationStarted") animations.SetAnimationStartedHandlerName(value);
    else if (name == L"animationStopped") animations.SetAnimationStoppedHandlerName(value);
    else if (name == L"textStarted") texts.started = value;
    else if (name == L"textStopped") texts.stopped = value;
    else if (name == L"objtweens") ParseTweens(game, tweens, value);
  }
}
