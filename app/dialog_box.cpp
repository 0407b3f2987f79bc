// The dialog choice box: which choices show, their lines and scrolling, and the action a pick
// builds: the question, the answer, the choice's own parts and the way on.
#include "app/dialog_box.h"

#include "actions/running_actions.h"
#include "app/game_control.h"
#include "assets/fonts/fontmanager.h"
#include "base/input_event_kinds.h"
#include "base/matrix.h"
#include "data/game/dialog_refs.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_refs.h"
#include "data/game/game_tables.h"
#include "data/game/text_language.h"
#include "data/game/valuetags.h"

#include <algorithm>

namespace {

// Turns the open dialog's choices into lines on the screen and a picked choice into an action.
// Fill gathers the choices and lays out their lines; lines_, rects_ and owners_ run in parallel,
// and owners_ holds each line's index into choices_. UpdateHover notes what lies under the
// pointer, and OnClick acts on those notes alone, so the hover must be up to date before a click.
// Scrolling moves the rectangles themselves. Pick fills the game's dialog action, hands it to the
// running actions and closes the dialog.
constexpr int kCommandSayText = 23;
constexpr int kCommandOpenDialog = 13;
constexpr int64_t kWheelStepMs = 10;

// The value stands on the left: operator 3 with value 3 and operand 5 asks 3 < 5 and holds. An
// unknown operator never holds.
bool Compare(int value, int operand, int op) {
  switch (op) {
    case 0: return value == operand;
    case 1: return value != operand;
    case 2: return value <= operand;
    case 3: return value < operand;
    case 4: return value >= operand;
    case 5: return value > operand;
    default: return false;
  }
}

// One available part is enough. The parts' conditions are not asked here, only when Fill builds
// the box.
bool IsUsableDialog(const TQelObjRef& dialog) {
  if (dialog.IsNull() || dialog.GetKey().tableId != eDialogs) return false;
  TQelObjList parts;
  dialog.GetLinkList(fDialogDialogParts, kStoredOrder, parts);
  for (TQuenvalineObject* part : parts)
    if (TQelObjRef(part).GetBool(fDialogPartAvailable)) return true;
  return false;
}

// The parent of the dialog's parent, when that is a usable dialog.
TQelObjRef UpperDialog(const TQelObjRef& dialog) {
  TQelObjRef upper = dialog.GetParent().GetParent();
  return IsUsableDialog(upper) ? upper : TQelObjRef();
}

// The choice's own link wins when it is usable; otherwise the return mode decides. Returning to
// the same dialog falls back to the upper one once no part of it is available. An empty handle
// means that no dialog follows.
TQelObjRef NextDialog(const TQelObjRef& choice, const TQelObjRef& dialog) {
  TQelObjRef next = choice.GetLink(fDialogPartNextDialog);
  if (IsUsableDialog(next)) return next;
  switch (choice.GetInt(fDialogPartReturn)) {
    case eDialogReturnToSame: return IsUsableDialog(dialog) ? dialog : UpperDialog(dialog);
    case eDialogReturnToUpper: return UpperDialog(dialog);
    default: return TQelObjRef();
  }
}

TString ChoiceText(const TQelObjRef& part, TLinkDatabase* database) {
  TString text = GetTextForCurrentLanguage(part.GetLink(fDialogPartText));
  text.Replace(L"<br/>", L"\n");
  // Values go in before the cut, so a "<p" that a value brings along ends the text too.
  // "Yes<p>More" becomes "Yes"; only the part before the first such tag is shown.
  ReplaceValueTags(text, database);
  const int page = text.Find(L"<p");
  if (text.length() >= 2 && page >= 0) text.resize(static_cast<size_t>(page));
  return text;
}

void NewActionPart(TQuenvaline& db, const TQelObjRef& action, int command, const TQelObjRef& link, const TQelObjRef& alt) {
  TQelObjRef part = db.CreateObject(eActionParts, action, fActionActionParts, false);
  part.SetInt(fActionPartCommand, command, smChangedSilent);
  part.SetLink(fActionPartLink, link, false);
  if (!alt.IsNull()) part.SetLink(fActionPartAltLink, alt, false);
}

}  // namespace

TQelObjRef GetDialogOwner(const TQelObjRef& dialog) {
  for (TQelObjRef object = dialog.GetParent(); !object.IsNull(); object = object.GetParent())
    if (object.GetKey().tableId == eCharacters) return object;
  return TQelObjRef();
}

bool IsDialogPartShown(const TQelObjRef& part) {
  const TConditionRef condition = part.GetLink(fDialogPartCondition);
  const TQelObjRef value = part.GetLink(fDialogPartValue);
  bool shown = false;
  // A lone value skips the condition altogether. With the negate flag set, a condition that holds
  // hides the part.
  if (!condition.IsNull() || value.IsNull()) shown = condition.Evaluate() != part.GetBool(fDialogPartConditionNegate);
  // Condition and value are alternatives: either one is enough to show the part.
  if (!value.IsNull())
    shown = shown || Compare(value.GetInt(fValueInt), part.GetInt(fDialogPartValueInt), part.GetInt(fDialogPartValueOperator));
  return shown;
}

void TDialogChoiceBox::Clear() {
  dialog_.Release();
  hovered_ = -1;
  scrollOffset_ = 0;
  lines_.clear();
  rects_.clear();
  owners_.clear();
  choices_.Clear();
}

void TDialogChoiceBox::Fill(const TQelObjRef& dialog) {
  Clear();
  if (dialog.IsNull()) return;
  TQuenvalineGame& db = control_.GetGame();
  dialog_ = dialog;
  character_ = db.GetGameObjectRef().GetLink(fGameCurrentCharacter);
  activeFont_ = character_.GetLink(fCharacterActiveDialogFont);
  inactiveFont_ = character_.GetLink(fCharacterInactiveDialogFont);
  area_ = character_.GetRect(fCharacterDialogArea);
  sprites_.Read(character_);
  verticalSpace_ = character_.IsNull() ? 0 : character_.GetInt(fCharacterDialogVerticalSpace);
  // A character without a usable area gets the whole screen: a top of -1 says so, and so does a
  // height of zero or less.
  if (area_.y == -1 || area_.GetBottom() <= area_.y) {
    int width = 0, height = 0;
    control_.GetScreenSize(width, height);
    area_ = TRect(0, 0, width, height);
  }

  TFontManager& fonts = control_.GetFontManager();
  // Breaking and measuring use the selected font, so it must be chosen before both. The hovered
  // choice is drawn in the active font at these same positions.
  fonts.SelectFont(inactiveFont_, false);
  TQelObjList parts;
  dialog.GetLinkList(fDialogDialogParts, kStoredOrder, parts);
  for (TQuenvalineObject* object : parts) {
    const TQelObjRef part(object);
    if (!IsDialogPartShown(part) || !part.GetBool(fDialogPartAvailable)) continue;
    std::vector<TString> broken{ChoiceText(part, &db)};
    fonts.BreakLines(broken, area_.width);
    for (TString& line : broken) {
      lines_.push_back(std::move(line));
      rects_.emplace_back();
      // The count before the push below is the index this choice will get. A first choice of two
      // lines and a second of one give the owners 0, 0, 1.
      owners_.push_back(choices_.Count());
    }
    choices_.PushBack(object);
  }

  int y = area_.y;
  const int lineHeight = fonts.GetLineHeight();
  for (size_t i = 0; i < lines_.size(); ++i) {
    TSize size;
    fonts.GetTextSize(lines_[i], size);
    rects_[i] = TRect(area_.x, y, size.width, size.height);
    y += lineHeight;
    // The extra space goes between choices, not between the lines of one. With the top at 400,
    // line height 20, space 6 and owners 0, 0, 1, the lines start at 400, 420 and 446.
    if (i + 1 < lines_.size() && owners_[i + 1] != owners_[i]) y += verticalSpace_;
  }
  UpdateScrollFlags();
}

void TDialogChoiceBox::UpdateScrollFlags() {
  canScrollUp_ = scrollOffset_ > 0;
  canScrollDown_ = !rects_.empty() && rects_.back().GetBottom() > area_.GetBottom();
}

// A line counts only when its full height fits; one cut by the edge is neither drawn nor hovered.
bool TDialogChoiceBox::IsInView(const TRect& rect) const {
  return rect.y >= area_.y && rect.GetBottom() <= area_.GetBottom();
}

void TDialogChoiceBox::UpdateHover(TPoint position) {
  hovered_ = -1;
  // An arrow reacts only while its direction can scroll. The arrows are tested before the area
  // check, as they may lie outside the area.
  upHovered_ = canScrollUp_ && sprites_.GetUpRect().Contains(position);
  downHovered_ = canScrollDown_ && sprites_.GetDownRect().Contains(position);
  if (!area_.Contains(position)) return;
  for (size_t i = 0; i < rects_.size(); ++i)
    if (rects_[i].Contains(position) && IsInView(rects_[i])) {
      hovered_ = owners_[i];
      return;
    }
}

void TDialogChoiceBox::ScrollBy(int dy) {
  for (TRect& rect : rects_) rect.y += dy;
}

void TDialogChoiceBox::OnClick() {
  const int count = static_cast<int>(lines_.size());
  if (upHovered_) {
    // The hover flag may be left from before the last scroll, so the offset is checked again
    // before it serves as an index.
    if (count > 0 && scrollOffset_ >= 1 && scrollOffset_ <= count) {
      // The offset counts the lines scrolled past. Going up moves by the height of the line that
      // the last step down went past, so the two cancel: with height 18 and space 6, down moves by
      // -24 and up by 24.
      ScrollBy(rects_[scrollOffset_ - 1].height + verticalSpace_);
      --scrollOffset_;
      canScrollUp_ = scrollOffset_ > 0;
      canScrollDown_ = rects_.back().GetBottom() > area_.GetBottom();
    }
  } else if (downHovered_) {
    if (count > 0 && scrollOffset_ < count) {
      ScrollBy(-(rects_[scrollOffset_].height + verticalSpace_));
      ++scrollOffset_;
      canScrollUp_ = true;
      canScrollDown_ = rects_.back().GetBottom() > area_.GetBottom();
    }
  } else if (hovered_ >= 0 && hovered_ < choices_.Count()) {
    Pick(hovered_);
  }
}

void TDialogChoiceBox::OnWheel(int kind) {
  // A dropped step doesn't restart the watch, so a fast wheel still scrolls: after a step at 0 ms,
  // those at 4 and 8 are dropped and the one at 12 counts.
  if (wheelWatch_.Time() < kWheelStepMs) return;
  // Each step aims at its own arrow only: one left from the step before would turn a wheel
  // up at the top into a step down.
  upHovered_ = kind == eEvtMouseWheelUp && canScrollUp_;
  downHovered_ = kind == eEvtMouseWheelDown && canScrollDown_;
  // Without this test a wheel turn at the end of the list would fall through to OnClick's last
  // branch and pick the hovered choice.
  if (upHovered_ || downHovered_) OnClick();
  wheelWatch_.Start();
}

void TDialogChoiceBox::Pick(int index) {
  // The box is emptied when the dialog closes: keep what the pick needs.
  TQelObjRef choice(choices_.Get(index));
  const TQelObjRef dialog = dialog_;
  const TQelObjRef character = character_;
  const TQelObjRef owner = GetDialogOwner(dialog);
  TQuenvalineGame& db = control_.GetGame();
  TQelObjRef game = db.GetGameObjectRef();

  // Must come before NextDialog: a dialog whose last available choice is used up here no longer
  // counts as usable and is not opened again.
  if (choice.GetBool(fDialogPartRemove)) choice.SetBool(fDialogPartAvailable, false, smAlways);

  // The game keeps one dialog action and uses it again for each pick, emptied of its old parts.
  TQelObjRef action = game.GetLink(fGameDialogAction);
  if (action.IsNull()) {
    action = db.CreateObject(eActions, TQelObjRef(), -1, false);
    game.SetLink(fGameDialogAction, action, false);
  } else {
    TQelObjList old;
    action.GetLinkList(fActionActionParts, kStoredOrder, old);
    for (TQuenvalineObject* part : old) TQelObjRef(part).DeleteObject();
  }

  // The choice's parts come first when they begin by speaking for the choice themselves.
  TQelObjList copies;
  // The choice's own action comes before the linked one, so its first part decides whether the
  // parts speak for the choice.
  for (const int field : {fDialogPartAction, fDialogPartLinkedAction}) {
    TQelObjList parts;
    choice.GetLink(field).GetLinkList(fActionActionParts, kStoredOrder, parts);
    for (TQuenvalineObject* part : parts) copies.PushBack(part);
  }
  // Such parts replace the question, the answer and the opening of the next dialog alike; the
  // action then holds only the copies.
  const bool handledByParts = !copies.IsEmpty() && TQelObjRef(copies.Get(0)).GetLink(fActionPartLink) == choice;
  const TQelObjRef answer = handledByParts ? TQelObjRef() : choice.GetLink(fDialogPartAnswerText);
  const TQelObjRef question =
      handledByParts ? TQelObjRef() : choice.GetLink(choice.GetBool(fDialogPartUseAltText) ? fDialogPartAltText : fDialogPartText);

  // The question said by the current character, the answer by the dialog's owner, then the
  // choice's parts; a line without its speaker comes after them.
  if (!question.IsNull() && !character.IsNull()) NewActionPart(db, action, kCommandSayText, question, character);
  if (!answer.IsNull() && !owner.IsNull()) NewActionPart(db, action, kCommandSayText, answer, owner);
  // Copied, because the next pick deletes the parts of the dialog action; the choice's own parts
  // must survive that.
  for (TQuenvalineObject* part : copies) db.CopyObject(TQelObjRef(part), action, fActionActionParts);
  if (!answer.IsNull() && owner.IsNull()) NewActionPart(db, action, kCommandSayText, answer, owner);
  if (!question.IsNull() && character.IsNull()) NewActionPart(db, action, kCommandSayText, question, character);
  if (!handledByParts) {
    const TQelObjRef next = NextDialog(choice, dialog);
    // Added last, so the next dialog opens after everything has been said and done.
    if (!next.IsNull()) NewActionPart(db, action, kCommandOpenDialog, next, TQelObjRef());
  }
  control_.GetSession().actions.AddAction(action);
  control_.CloseDialog();
}

void TDialogChoiceBox::Draw() {
  const TMatrix3 identity;
  sprites_.DrawBackground();
  TFontManager& fonts = control_.GetFontManager();
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (!IsInView(rects_[i])) continue;
    // Compares owners, so all lines of a hovered choice light up together. A hovered arrow takes
    // the highlight away, just as it takes the click.
    const bool active = owners_[i] == hovered_ && !upHovered_ && !downHovered_;
    fonts.SelectFont(active ? activeFont_ : inactiveFont_, false);
    const TPoint at = rects_[i].GetPosition();
    fonts.DrawText(&identity, lines_[i], 0, &at, false, 1.0f);
  }
  if (canScrollUp_) sprites_.DrawUp(upHovered_);
  if (canScrollDown_) sprites_.DrawDown(downHovered_);
}
