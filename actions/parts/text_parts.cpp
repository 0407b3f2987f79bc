// Parts that show texts spoken, on the screen and on objects, remove them, wait on them and
// skip them.
#include "actions/action_game_control.h"
#include "actions/interpreter.h"
#include "actions/parts/flow_parts.h"
#include "actions/parts/part_fields.h"
#include "actions/running_actions.h"
#include "base/log.h"
#include "data/game/action_commands.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "lua/object_ref_text.h"

namespace {

TPoint Position(const TPartStep& step) {
  return TPoint(Int(step), AltInt(step));
}

/// A spoken or screen text: a background text goes on at once, else the part waits while the
/// text it showed is the current one.
bool Say(TPartStep& step, bool background, const TQelObjRef& character, int32_t alignment, const TQelObjRef& font,
         const TPoint& position) {
  TActionGameControl& control = step.control;
  const TQelObjRef text = Linked(step);
  if (background) {
    // Background texts shown before a skip are removed by the skip's own pre-pass.
    if (!step.skipMode) control.ShowBackgroundText(text, character, alignment, font, position);
    return false;
  }
  const bool shown = Flag(step);
  if (step.skipMode) {
    if (shown) {
      control.RemoveText(text);
      SetFlag(step, false);
    }
    return false;
  }
  if (!shown) {
    control.ShowCharacterText(text, character, alignment, font, position);
    SetFlag(step, true);
  }
  if (step.control.IsTextActive(text)) return true;
  SetFlag(step, false);
  return false;
}

bool ShowText(TPartStep& step) {
  TQelObjRef character = AltLinked(step);
  if (character.IsNull())
    character = step.control.GetCurrentCharacterData();
  return Say(step, Int(step) != 0, character, step.game.GetInt(fGameTextAlignment),
             TQelObjRef(), TPoint());
}

// The object given goes to the text as its font: a text without a speaker needs one to be seen,
// and an object of another table would pick whichever font shares its id.
bool ShowTextXy(TPartStep& step) {
  TQelObjRef font = AltLinked(step);
  if (!font.IsNull() && font.GetKey().tableId != eFonts) font = TQelObjRef();
  return Say(step, AltInt2(step) != 0, TQelObjRef(), step.game.GetInt(fGameSpeakerTextAlignment),
             font, Position(step));
}

void LogObjectTextPart(const TPartStep& step, const wchar_t* format) {
  LogMessage(kLogWarning, format, step.action.data.GetNamePath(3).c_str(),
             static_cast<int>(step.action.data.GetKey().objectId));
}

bool ShowObjectText(TPartStep& step) {
  TQelObjRef font;
  const TString named = step.part.GetString(fActionPartString);
  if (named.empty() || !ParseObjectRefText(named, font, false) || font.IsNull())
    font = step.game.GetLink(fGameObjectFont);
  int32_t alignment = 0;
  switch (AltInt2(step)) {
    case 0: alignment = 0; break;
    case 1: alignment = 2; break;
    case 2: alignment = 1; break;
    default:
      if (gLogLevel >= kLogWarning)
        LogObjectTextPart(step, L"Invalid alignment for text in 'Display object text' action part of action '%s' "
                                L"(data id: %d).");
      break;
  }
  if (font.IsNull() && gLogLevel >= kLogWarning)
    LogObjectTextPart(step, L"No object font set. The text in 'Display object text' action part of action '%s' "
                            L"(data id: %d) will not be visible.");
  step.control.ShowText(Linked(step), AltLinked(step), alignment, font, Position(step), false);
  return false;
}

bool HideObjectText(TPartStep& step) {
  step.control.RemoveObjectText(Linked(step));
  return false;
}

bool WaitOnCharacterText(TPartStep& step) {
  return !step.skipMode && step.control.IsCharacterTalking(Linked(step));
}

bool SkipCurrentText(TPartStep& step) {
  step.control.SkipCurrentText();
  return false;
}

}  // namespace

const TPartHandlerEntry kTextParts[] = {
    {acShowText, ShowText},           {acShowTextXy, ShowTextXy},
    {acShowObjectText, ShowObjectText}, {acHideObjectText, HideObjectText},
    {acWaitonCharacterText, WaitOnCharacterText}, {acSkipCurrentText, SkipCurrentText},
};
const size_t kTextPartCount = std::size(kTextParts);
