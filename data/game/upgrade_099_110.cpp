// The upgrade steps for data versions 99 to 110.
#include <vector>

#include "data/game/action_commands.h"
#include "data/game/dialog_refs.h"
#include "data/fieldvalue.h"
#include "data/game/game_actions.h"
#include "data/game/game_fields.h"
#include "data/game/game_settings.h"
#include "data/game/game_tables.h"
#include "data/game/game_upgrade_steps.h"

namespace {

// Rewrites game data of versions 99 to 110 in place, one step for each version. The entry at the
// end runs the steps in rising order, starting at the data's version. A step reads fields and
// command numbers as the steps before it left them, so changing the order, or a number that one
// step writes, also affects the later ones. Several steps merge related commands into one and keep
// the difference between them in the part's number arguments.
void SetValue(TQuenvalineObject& object, int32_t fieldId, int32_t value) {
  object.SetInt(fieldId, value, smChangedSilent);
}

// An empty field gives a default key.
TObjectKey LinkedKey(const TQuenvalineObject& object, int32_t fieldId) {
  const TQuenvalineObject* linked = object.GetLink(fieldId);
  return linked ? linked->GetKey() : TObjectKey();
}

// The old values of an action part's three number arguments.
struct TPartArgs {
  int32_t i, a, b;
  // Taken before the first write, since SetArgs overwrites the fields these values come from.
  explicit TPartArgs(const TQuenvalineObject& part)
      : i(part.GetInt(fActionPartInt)), a(part.GetInt(fActionPartAltInt)), b(part.GetInt(fActionPartAltInt2)) {}
};

void SetArgs(TQuenvalineObject& part, int32_t command, int32_t i, int32_t a, int32_t b) {
  SetValue(part, fActionPartCommand, command);
  SetValue(part, fActionPartInt, i);
  SetValue(part, fActionPartAltInt, a);
  SetValue(part, fActionPartAltInt2, b);
}

// The two alternative numbers keep what they held.
void SetCommandAndInt(TQuenvalineObject& part, int32_t command, int32_t i) {
  SetValue(part, fActionPartCommand, command);
  SetValue(part, fActionPartInt, i);
}

TString ReplaceBreaks(TString text) {
  // A break that already has the closed form does not match, so a second run changes nothing.
  text.Replace(L"<br>", L"<br/>");
  return text;
}

// Both animations a cursor shows.
template <class F> void ForEachCursorAnimation(TQuenvalineGame& game, F&& change) {
  // An animation linked in both fields, or by several cursors, is passed on once per link, so
  // change must give the same result when repeated on it.
  ForEachObject(game, eCursors, [&](TQuenvalineObject& cursor) {
    for (int32_t field : {fCursorActiveAnimation, fCursorInactiveAnimation})
      if (TQuenvalineObject* animation = cursor.GetLink(field)) change(cursor, *animation);
  });
}

// Version 99 -----------------------------------------------------------------------------------

void UpgradeButtons99(TQuenvalineGame& game) {
  ForEachObject(game, eButtons, [](TQuenvalineObject& button) {
    // The old values are read first because fButtonType is both source and target: type 2 with
    // action 5 becomes command type 2 with type 5.
    const int32_t type = button.GetInt(fButtonType);
    const int32_t action = button.GetInt(fButtonAction);
    const bool ownCharacter = button.GetBool(fButtonUseOnOwnCharacter);
    SetValue(button, fButtonCommandType, type);
    SetValue(button, fButtonType, action);
    button.SetBool(fButtonUseOnCurrentCharacter, ownCharacter, smChangedSilent);
  });
}

void UpgradeActionParts99(TQuenvalineGame& game) {
  ForEachObject(game, eActionParts, [](TQuenvalineObject& part) {
    switch (part.GetInt(fActionPartCommand)) {
      // The step for version 108 later swaps the first two numbers of command 59, including those
      // made here.
      case 11: SetValue(part, fActionPartCommand, 59); break;
      case 31:
      case 50:
      case 81:
      case 97:
      case 119: {
        // These commands trade their two links; the first key is kept aside because the next line
        // overwrites it.
        const TObjectKey link = LinkedKey(part, fActionPartLink);
        part.SetLink(fActionPartLink, LinkedKey(part, fActionPartAltLink), false);
        part.SetLink(fActionPartAltLink, link, false);
        break;
      }
      case 80:
        // A move, not a swap: the second link replaces the first, and its own field ends up empty.
        part.SetLink(fActionPartLink, LinkedKey(part, fActionPartAltLink), false);
        part.ClearLink(fActionPartAltLink, false);
        break;
      default: break;
    }
  });
}

// The width of the letter "a" stands for the width of a space.
void UpgradeFonts99(TQuenvalineGame& game) {
  ForEachObject(game, eFonts, [](TQuenvalineObject& font) {
    const int found = font.GetString(fFontAlphabet).Find(L"a");
    // An alphabet without "a" falls back on its first letter, and a missing rectangle on a width
    // of 10.
    const size_t a = found < 0 ? 0 : static_cast<size_t>(found);
    std::vector<TRect> letters;
    font.GetRectList(fFontLetters, letters);
    SetValue(font, fFontSpaceWidth, a < letters.size() ? letters[a].GetWidth() : 10);
  });
}

// Trailing spaces and line feeds go; the first character always stays.
TString CutTrailingBlanks(const TString& text) {
  int end = text.Len();
  while (end > 1 && (text[end - 1] == L' ' || text[end - 1] == L'\n')) --end;
  return text.Mid(0, end);
}

void UpgradeVersion99(TQuenvalineGame& game) {
  ForEachObject(game, eCharacters, [](TQuenvalineObject& character) {
    SetValue(character, fCharacterVisibility, 100);
    SetValue(character, fCharacterDestVisibility, 100);
  });
  ForEachObject(game, eObjects, [](TQuenvalineObject& object) {
    SetValue(object, fObjectVisibility, 100);
    SetValue(object, fObjectDestVisibility, 100);
  });
  ForEachObject(game, eScenes, [](TQuenvalineObject& scene) { SetValue(scene, fSceneBrightness, 100); });
  UpgradeButtons99(game);
  ForEachObject(game, eDialogParts, [](TQuenvalineObject& part) {
    // The flag changes its sense: a condition that had to be true is now one that is not negated.
    part.SetBool(fDialogPartConditionNegate, !part.GetBool(fDialogPartConditionValue), smChangedSilent);
  });
  UpgradeActionParts99(game);
  UpgradeFonts99(game);

  TQuenvalineObject& settings = *game.GetGameObject();
  for (int32_t field : {fGameSceneComposedFiles, fGameCharacterComposedFiles, fGameMovieComposedFiles})
    SetValue(settings, field, 0);
  settings.SetBool(fGameKeepCharacterSpritesDuringMenus, true, smChangedSilent);
  ForEachObject(game, eInterfaces,
                [](TQuenvalineObject& interface) { interface.SetBool(fInterfaceVisible, true, smChangedSilent); });
  settings.SetBool(fGameAutoHideInterfacesInMenu, true, smChangedSilent);
  settings.SetInt(fGameDisableInteractionDuringAnim, eDisableInteractionCharacterAnim, smChanged);
  settings.SetString(fGameAbout, ReplaceBreaks(settings.GetString(fGameAbout)), smChanged);

  ForEachObject(game, eTextLanguages, [](TQuenvalineObject& language) {
    const TString text = language.GetString(fTextLanguageText);
    // Breaks are replaced before the cut. A break at the very end is no blank, so it stays, along
    // with any spaces before it.
    if (!text.IsEmpty()) language.SetString(fTextLanguageText, CutTrailingBlanks(ReplaceBreaks(text)), smChanged);
  });
  ForEachCursorAnimation(game, [](TQuenvalineObject& cursor, TQuenvalineObject& animation) {
    animation.SetPoint(fAnimationCenter, cursor.GetPoint(fCursorHotspot), smChanged);
    animation.SetInt(fAnimationNumberOfLoops, 0, smChanged);
  });
}

// Versions 100 to 102 --------------------------------------------------------------------------

void UpgradeVersion100(TQuenvalineGame& game) {
  // Commands 1 and 2 become 139 with 1 and 0, commands 3 and 4 become 140 with 1 and 0. The step
  // for version 108 inverts these numbers, so the two steps belong together.
  ForEachObject(game, eActionParts, [](TQuenvalineObject& part) {
    switch (const int32_t command = part.GetInt(fActionPartCommand)) {
      case 1:
      case 2: SetCommandAndInt(part, 139, command == 1 ? 1 : 0); break;
      case 3:
      case 4: SetCommandAndInt(part, 140, command == 3 ? 1 : 0); break;
      default: break;
    }
  });
  TQuenvalineObject& settings = *game.GetGameObject();
  // Also replaces the value the version 99 step has just written, as data of that version passes
  // through both.
  SetValue(settings, fGameDisableInteractionDuringAnim, eDisableInteractionNever);
  // Data of version 99 has no such field.
  if (settings.GetTypeGroup()->FindField(fGameLeftMouseHolding) && settings.GetInt(fGameLeftMouseHolding) == 3)
    SetValue(settings, fGameLeftMouseHolding, 4);
}

void UpgradeVersion101(TQuenvalineGame& game) {
  ForEachObject(game, eActionParts, [](TQuenvalineObject& part) {
    switch (part.GetInt(fActionPartCommand)) {
      // 96 joins 47 and 97 joins 31. The zero tells them from 120 and 119, which the step for
      // version 104 merges into the same two commands with a 1.
      case 96:
      case 47:
        SetValue(part, fActionPartCommand, 47);
        SetValue(part, fActionPartAltInt2, 0);
        break;
      case 97:
      case 31: SetCommandAndInt(part, 31, 0); break;
      default: break;
    }
  });
}

// An item's actions run at once when they are started by dropping or by a command.
void UpgradeVersion102(TQuenvalineGame& game) {
  ForEachObject(game, eObjects, [](TQuenvalineObject& object) {
    if (!object.GetBool(fObjectIsItem)) return;
    TQelObjList actions;
    object.GetLinkList(fObjectActions, kStoredOrder, actions);
    for (TQuenvalineObject* action : actions) {
      const int32_t type = action->GetInt(fActionExecutionType);
      if (type == eExecutionTypeFixtureDropped) SetValue(*action, fActionExecutionType, eExecutionTypeFixtureDroppedIm);
      if (type == eExecutionTypeActionCommand) SetValue(*action, fActionExecutionType, eExecutionTypeActionCommandIm);
    }
  });
}

// Versions 103 to 105 --------------------------------------------------------------------------

// Moves what one link field of the object holds into another. An owned object changes its
// owner field and stays: emptying an owning link through the setter would delete it.
void MoveLink(TQuenvalineObject& object, int32_t fromField, int32_t toField) {
  TQuenvalineObject* linked = object.GetLink(fromField);
  if (!linked) return;
  // A plain link owns nothing, so the setters can write the new field and empty the old one.
  if (!object.GetLinkValue(fromField).IsParentLink()) {
    object.SetLink(toField, linked->GetKey(), false);
    object.ClearLink(fromField, false);
    return;
  }
  // An owning link has no back-link record to drop.
  ValueAsLink(object.GetValue(fromField, ftLink)).Clear();
  // Runs after the old field is emptied, so that two owning fields do not hold the object at once.
  linked->SetParent(&object, toField, false);
}

// A dialog part's action becomes a named action that the part calls.
void UpgradeVersion103(TQuenvalineGame& game) {
  ForEachObject(game, eDialogParts, [](TQuenvalineObject& part) {
    TQuenvalineObject* action = part.GetLink(fDialogPartAction);
    // Parts without an action, or with a link into another table, stay as they are.
    if (!action || action->GetKey().tableId != eActions) return;
    // This is the name the part has now; the step for version 107 renames the part, while the
    // action keeps this one.
    action->SetName(part.GetName());
    SetValue(*action, fActionExecutionType, eExecutionTypeCalledByOtherAction);
    MoveLink(part, fDialogPartAction, fDialogPartLinkedAction);
  });
}

void UpgradeVersion104(TQuenvalineGame& game) {
  ForEachObject(game, eActionParts, [](TQuenvalineObject& part) {
    // The step for version 105 takes these results further: 118 with the number 5 becomes 19 with
    // 5 and 1 here, and 19 with 0, 5 and 1 there.
    switch (const int32_t command = part.GetInt(fActionPartCommand)) {
      case 104: SetValue(part, fActionPartCommand, 30); break;
      case 118:
        SetValue(part, fActionPartCommand, 19);
        SetValue(part, fActionPartAltInt, 1);
        break;
      case 119: SetCommandAndInt(part, 31, 1); break;
      case 120:
        SetValue(part, fActionPartCommand, 47);
        SetValue(part, fActionPartAltInt2, 1);
        break;
      case 41:
      // 41 gives 1 and 42 gives 0, but the next step inverts both, so 41 ends as 141 with 0. The
      // pair below goes the same way.
      case 42: SetCommandAndInt(part, 141, command == 41 ? 1 : 0); break;
      case 43:
      case 44: SetCommandAndInt(part, 142, command == 43 ? 1 : 0); break;
      default: break;
    }
  });
}

// Pairs and triples of commands merge into one command whose first number says which it was;
// the old numbers move up one place.
void UpgradeVersion105(TQuenvalineGame& game) {
  ForEachObject(game, eActionParts, [](TQuenvalineObject& part) {
    // Numbers and command are read once, so a part that becomes 19 or 23 here does not also run
    // into the case for that command.
    const TPartArgs old(part);
    switch (const int32_t c = part.GetInt(fActionPartCommand)) {
      case 108:
      // 109 with 4 and 6 becomes 143 with 1, 4 and 6; the old third number is dropped.
      case 109: SetArgs(part, 143, c == 109 ? 1 : 0, old.i, old.a); break;
      case 67:
      case 68: SetCommandAndInt(part, 144, c == 68 ? 1 : 0); break;
      case 64:
      case 65: SetArgs(part, 145, c == 64 ? 1 : 0, old.i, old.a); break;
      case 35:
      // Here the old second number is dropped and the third stays last: 35 with 4, 6 and 8 becomes
      // 146 with 1, 4 and 8.
      case 36: SetArgs(part, 146, c == 35 ? 1 : 0, old.i, old.b); break;
      case 74:
      case 75:
      case 76: SetArgs(part, 147, c - 74, old.i, old.a); break;
      case 15:
      case 93: SetCommandAndInt(part, 148, c == 93 ? 1 : 0); break;
      case 128:
      case 129: SetCommandAndInt(part, 149, c == 129 ? 1 : 0); break;
      case 17:
      case 18: SetArgs(part, 150, c == 18 ? 1 : 0, old.i, old.b); break;
      // 0 marks what was 19 before; the former 20 and 21 get a 1 below and lose their old numbers.
      case 19: SetArgs(part, 19, 0, old.i, old.a); break;
      case 23: SetCommandAndInt(part, 23, 0); break;
      // 71 and 102 keep their first two numbers in place and carry the mark last.
      case 71: SetArgs(part, 71, old.i, old.a, 0); break;
      case 101: SetCommandAndInt(part, 23, 1); break;
      case 102: SetArgs(part, 71, old.i, old.a, 1); break;
      case 20:
      case 21: SetArgs(part, 19, 1, 0, 0); break;
      case 62:
      case 63: SetCommandAndInt(part, 151, c == 63 ? 1 : 0); break;
      case 142:
      // Inverts the mark from the step for version 104; any number other than 0 becomes 0.
      case 141: SetValue(part, fActionPartInt, old.i == 0 ? 1 : 0); break;
      default: break;
    }
  });
}

// Versions 106 to 110 --------------------------------------------------------------------------

void UpgradeVersion106(TQuenvalineGame& game) {
  TQuenvalineObject& settings = *game.GetGameObject();
  // The game's action text font is taken from the first interface, in object order, of the first
  // character. Without such a character or interface the setting stays as it is.
  if (TQuenvalineObject* first = settings.GetLink(fGameFirstCharacter)) {
    TQelObjList interfaces;
    if (first->GetLinkList(fCharacterInterfaces, kByObjectOrder, interfaces) && interfaces.Get(0))
      settings.SetLink(fGameActionTextFont, LinkedKey(*interfaces.Get(0), fInterfaceActionTextFont), false);
  }
  ForEachObject(game, eActionParts, [](TQuenvalineObject& part) {
    const TPartArgs old(part);
    switch (part.GetInt(fActionPartCommand)) {
      // The numbers move round by one place: 1, 2, 3 becomes 3, 1, 2.
      case 112: SetArgs(part, 112, old.b, old.i, old.a); break;
      // The first two numbers trade places, and the old first one is changed on the way: 1 becomes
      // 0, 0 becomes 1, others stay. So 1, 7, 3 becomes 7, 0, 3.
      case 56: SetArgs(part, 56, old.a, old.i == 1 ? 0 : (old.i != 0 ? old.i : 1), old.b); break;
      default: break;
    }
  });
  ForEachCursorAnimation(game, [](TQuenvalineObject&, TQuenvalineObject& animation) {
    animation.SetBool(fAnimationUseIndividualPause, true, smChangedSilent);
  });
}

// Dialog parts and the dialogs they lead to are named after what the player reads.
void UpgradeVersion107(TQuenvalineGame& game) {
  // GetDisplayName reads the text in the current text language, so the language set during the
  // upgrade decides the names. Parts have to come before dialogs, which copy the finished name of
  // the part above them.
  ForEachObject(game, eDialogParts,
                [](TQuenvalineObject& part) { part.SetName(TCharString::FromWideString(TDialogPartRef(TQelObjRef(part)).GetDisplayName())); });
  ForEachObject(game, eDialogs, [](TQuenvalineObject& dialog) {
    const TQuenvalineObject* parent = dialog.GetParent();
    if (parent && parent->GetKey().tableId == eDialogParts) dialog.SetName(parent->GetName());
  });
}

void UpgradeVersion108(TQuenvalineGame& game) {
  ForEachObject(game, eActionParts, [](TQuenvalineObject& part) {
    const TPartArgs old(part);
    switch (part.GetInt(fActionPartCommand)) {
      case 24:
      case 59:
      case 72:
      case 77:
        SetValue(part, fActionPartInt, old.a);
        SetValue(part, fActionPartAltInt, old.i);
        break;
      case 139:
      // Inverts the mark from the version 100 step: a former command 1 ends as 139 with 0.
      case 140: SetValue(part, fActionPartInt, old.i == 0 ? 1 : 0); break;
      default: break;
    }
  });
}

// A wait in milliseconds is stored in the largest unit that holds it whole: 0 ms, 1 s, 2 min.
void UpgradeVersion109(TQuenvalineGame& game) {
  ForEachObject(game, eActionParts, [](TQuenvalineObject& part) {
    if (part.GetInt(fActionPartCommand) != acMakePause) return;
    // 120000 becomes 2 with unit 2, 90000 becomes 90 with unit 1, and 1500 stays with unit 0.
    // Minutes are tested first, since a multiple of 60000 is one of 1000 as well; 0 is stored as 0
    // minutes.
    const int32_t m = part.GetInt(fActionPartInt);
    // A pause with a link keeps its number unconverted.
    if (part.GetLink(fActionPartLink)) {
      SetValue(part, fActionPartAltInt, 0);
    } else if (m % 60000 == 0) {
      SetValue(part, fActionPartInt, m / 60000);
      SetValue(part, fActionPartAltInt, 2);
    } else if (m % 1000 == 0) {
      SetValue(part, fActionPartInt, m / 1000);
      SetValue(part, fActionPartAltInt, 1);
    } else {
      SetValue(part, fActionPartAltInt, 0);
    }
  });
}

bool HasDirection(const TQelObjList& animations, int32_t direction) {
  for (const TQuenvalineObject* animation : animations)
    if (animation->GetInt(fAnimationDirection) == direction) return true;
  return false;
}

// Reads the list anew at each call, so animations created a moment ago are found too.
TQelObjList StandingAnimations(const TQuenvalineObject& outfit) {
  TQelObjList stand;
  outfit.GetLinkList(fOutfitStandingAnimations, kStoredOrder, stand);
  return stand;
}

TQuenvalineObject* NewStandingAnimation(TQuenvalineGame& game, TQuenvalineObject& outfit,
                                        const TQuenvalineObject& walk, int32_t direction) {
  TQuenvalineObject* animation =
      game.CreateObject(eAnimations, TQelObjRef(outfit), fOutfitStandingAnimations, false).Get();
  // The caller gives up on the outfit after a null, so its walking animations without sprites stay
  // as well.
  if (!animation) return nullptr;
  animation->SetName(walk.GetName());
  SetValue(*animation, fAnimationDirection, direction);
  animation->SetOrder(direction);
  return animation;
}

// An outfit that had only walking animations gets standing animations from their standing
// sprites; walking animations left without sprites go.
void AddStandingAnimations(TQuenvalineGame& game, TQuenvalineObject& outfit) {
  TQelObjList walk;
  outfit.GetLinkList(fOutfitWalkAnimations, kStoredOrder, walk);
  // The first pass handles animations with a standing sprite of their own. Mirrored ones wait for
  // the second pass, which needs the results of this one as targets.
  for (TQuenvalineObject* w : walk) {
    const TSprite& standing = w->GetSprite(fAnimationStandingSprite);
    const int32_t direction = w->GetInt(fAnimationDirection);
    // Testing the direction inside the loop keeps standing animations the outfit already has, and
    // lets the first walking animation of a direction win.
    if (w->GetLink(fAnimationMirror) || standing.GetPath().Size() == 0 ||
        HasDirection(StandingAnimations(outfit), direction))
      continue;
    TQuenvalineObject* animation = NewStandingAnimation(game, outfit, *w, direction);
    if (!animation) return;
    animation->SetSpriteList(fAnimationSprites, {standing}, smChangedSilent);
    animation->SetPoint(fAnimationCenter, w->GetPoint(fAnimationCenter), smChangedSilent);
    SetValue(*animation, fAnimationNumberOfLoops, 0);
  }
  // A walking animation of direction d that mirrors one of direction e gets a standing animation
  // for d that mirrors the standing one for e. If there is none for e, nothing is created.
  for (TQuenvalineObject* w : walk) {
    const TQuenvalineObject* mirror = w->GetLink(fAnimationMirror);
    if (!mirror || mirror->GetSprite(fAnimationStandingSprite).GetPath().Size() == 0) continue;
    const int32_t d = w->GetInt(fAnimationDirection);
    const int32_t e = mirror->GetInt(fAnimationDirection);
    const TQelObjList stand = StandingAnimations(outfit);
    if (HasDirection(stand, d)) continue;
    const TQuenvalineObject* mirrored = nullptr;
    for (const TQuenvalineObject* t : stand)
      if (t->GetInt(fAnimationDirection) == e) mirrored = t;
    if (!mirrored) continue;
    TQuenvalineObject* animation = NewStandingAnimation(game, outfit, *w, d);
    if (!animation) return;
    animation->SetLink(fAnimationMirror, mirrored->GetKey(), false);
  }
  // Deleting comes last, because both passes above still read the sprites and mirror links of
  // these objects.
  for (TQuenvalineObject* w : walk)
    if (!w->IsNull() && w->GetListCount(fAnimationSprites) == 0 && !w->GetLink(fAnimationMirror))
      TQelObjRef(*w).DeleteObject();
}

// Scene objects and buttons used to end their animations at the last frame's offset; a first
// part of that frame's action now moves them there.
bool MovesByLastFrame(const TQuenvalineObject& animation) {
  const TQuenvalineObject* parent = animation.GetParent();
  if (!parent) return false;
  const int32_t table = parent->GetKey().tableId;
  const TQuenvalineObject* grandParent = parent->GetParent();
  // An animation counts when its parent is a button or an object directly under a scene; objects
  // held elsewhere are left alone.
  const bool placed = table == eButtons ||
                      (table == eObjects && grandParent && grandParent->GetKey().tableId == eScenes);
  return placed && !animation.GetBool(fAnimationResetPosition) && animation.GetInt(fAnimationNumberOfLoops) != 1;
}

TQuenvalineObject* FrameWithIndex(TQuenvalineGame& game, TQuenvalineObject& animation, int32_t index) {
  TQelObjList frames;
  animation.GetLinkList(fAnimationPropertyFrames, kStoredOrder, frames);
  // A frame that already exists is reused, so its action can be extended and no second frame gets
  // the same index.
  for (TQuenvalineObject* frame : frames)
    if (frame->GetInt(fAnimationFrameIndex) == index) return frame;
  TQuenvalineObject* frame =
      game.CreateObject(eAnimationFrames, TQelObjRef(animation), fAnimationPropertyFrames, false).Get();
  if (frame) SetValue(*frame, fAnimationFrameIndex, index);
  return frame;
}

void AddFrameOffset(TQuenvalineGame& game, TQuenvalineObject& animation) {
  std::vector<TSprite> sprites;
  // An empty sprite list has to be turned away here, as back() below needs at least one element.
  if (!MovesByLastFrame(animation) || animation.GetSpriteList(fAnimationSprites, sprites) == 0) return;
  const TPoint p = sprites.back().GetPosition();
  if (p.x == 0 && p.y == 0) return;
  // Frame indexes count from zero: with five sprites the last frame is 4.
  TQuenvalineObject* frame = FrameWithIndex(game, animation, static_cast<int32_t>(sprites.size()) - 1);
  if (!frame) return;
  TQelObjRef action(frame->GetLink(fAnimationFrameAction));
  if (action.IsNull()) action = game.CreateObject(eActions, TQelObjRef(*frame), fAnimationFrameAction, false);
  TQelObjRef part = game.CreateObject(eActionParts, action, fActionActionParts, false);
  if (part.IsNull()) return;
  SetArgs(*part.Get(), acSetAnimationPosition, p.x, p.y, 1);
  // Parts the action already had then follow after the move.
  game.MoveObject(part, kMoveToTop);
}

void UpgradeVersion110(TQuenvalineGame& game) {
  // The standing animations made here belong to an outfit, so the loop over animations below
  // passes them by.
  ForEachObject(game, eOutfits, [&](TQuenvalineObject& outfit) { AddStandingAnimations(game, outfit); });
  ForEachObject(game, eAnimations, [&](TQuenvalineObject& animation) { AddFrameOffset(game, animation); });
  TQuenvalineObject& settings = *game.GetGameObject();
  const int32_t draw = settings.GetInt(fGameDrawActionText);
  // A value outside the range of the enumeration becomes no action text.
  if (draw < eDrawNoActionText || draw > eDrawActionTextAtRect)
    SetValue(settings, fGameDrawActionText, eDrawNoActionText);
}

}  // namespace

// Data of version 104 enters at UpgradeVersion104 and runs through the later steps, while 99 goes
// through the whole chain. The version must be at least 99: the first test asks for equality, so a
// lower number would skip that step and still run the others.
void UpgradeVersions99To110(TQuenvalineGame& game, int32_t version) {
  if (version == 99) UpgradeVersion99(game);
  if (version <= 100) UpgradeVersion100(game);
  if (version <= 101) UpgradeVersion101(game);
  if (version <= 102) UpgradeVersion102(game);
  if (version <= 103) UpgradeVersion103(game);
  if (version <= 104) UpgradeVersion104(game);
  if (version <= 105) UpgradeVersion105(game);
  if (version <= 106) UpgradeVersion106(game);
  if (version <= 107) UpgradeVersion107(game);
  if (version <= 108) UpgradeVersion108(game);
  if (version <= 109) UpgradeVersion109(game);
  if (version <= 110) UpgradeVersion110(game);
}
