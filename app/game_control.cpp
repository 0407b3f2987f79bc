// The game control's life, its lookups and what it answers the running actions.
#include "app/game_control.h"

#include "app/console_input.h"
#include "app/engine_events.h"
#include "app/services/model_services.h"
#include "app/engine.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "actions/animation/running_animations.h"
#include "actions/running_actions.h"
#include "files/gamefiles.h"
#include "graphics/renderer.h"
#include "scene/interface.h"
#include "scene/characters/character.h"
#include "scene/scene.h"
#include "scene/texts/text.h"
#include "scene/used_item.h"

// The base receives *this and references to members before this class is fully built, so its
// constructor may keep them but must not use them. scene_ and the watcher are set in the body,
// when the members exist.
TGameControl::TGameControl(TEngine& engine) : TMasterControl(engine, *this, sceneServices_, objectMovies_) {
  scene_ = &sceneControl_;
  SetContainerWatcher(this);
}

// The order matters. The scene control lets go of the characters before the roster, which owns
// them, destroys them, and the list of visible interfaces, which holds plain pointers, is emptied
// before the interfaces themselves.
TGameControl::~TGameControl() {
  DeleteLoadingControl();
  loadingSavegame_ = true;
  GetSession().animations.DeleteAllAnimations();
  DeleteAllModels();
  GetSession().actions.ClearActions();
  GetSession().texts.RemoveAllTexts();
  keys_.GetKeyBindings().clear();
  sceneControl_.DetachCharacters();
  GetRoster().Clear();
  CloseComposedFiles();
  GetVisibleInterfaces().clear();
  GetInterfaces().clear();
  // Another control may have registered itself as watcher in the meantime; its registration is
  // left alone.
  if (GetContainerWatcher() == this) SetContainerWatcher(nullptr);
}

TQuenvaline* TGameControl::GetGameDb() { return game_.get(); }

// A character that is not running is replaced by the current one, so the result can be a different
// character than asked for, or a null reference if there is no current one.
TQelObjRef TGameControl::GetCharacterData(const TQelObjRef& character) {
  return FindRunningCharacter(character) ? character : GetCurrentCharacterData();
}

bool TGameControl::FilterConsoleWindowEvent(SDL_Event& event) {
  return console_ && console_->HandleWindowEvent(event);
}

void TGameControl::DrawConsole() {
  if (console_) console_->Draw();
}

void TGameControl::DrawConsoleOverlay() {
  if (console_) console_->DrawDebugOverlays();
}

void TGameControl::FinishCharacterWalks() {
  for (const std::unique_ptr<THCharacter>& character : GetRoster().GetAll()) character->FinishWalk();
}

// A character that is not running counts as standing, so waiting for the end of its walk finishes
// at once.
int32_t TGameControl::GetCharacterWalkState(const TQelObjRef& character) {
  const TGCharacter* running = FindRunningCharacter(character);
  return running ? running->GetState() : csStanding;
}

void TGameControl::StopCharacterWalking(const TQelObjRef& character) {
  if (TGCharacter* running = FindRunningCharacter(character)) running->StopWalking();
}

// The current scene carries out the move even when the scene argument names a different one.
// Without a current scene or a running character nothing happens.
void TGameControl::SetCharacterPosition(const TQelObjRef& character, const TQelObjRef& scene, const TPoint& position,
                                        int32_t direction) {
  TGScene* current = sceneControl_.GetCurrentScene();
  TGCharacter* running = FindRunningCharacter(character);
  if (current && running) current->SetCharacterPosition(running, scene, position, direction);
}

void TGameControl::PlaceCharacterAtObject(const TQelObjRef& character, const TQelObjRef& object, int32_t direction) {
  TGScene* scene = sceneControl_.GetCurrentScene();
  TGCharacter* running = FindRunningCharacter(character);
  if (scene && running) scene->PlaceCharacterAtObject(running, object, direction);
}

void TGameControl::SetUnloadOnOutfitChange(const TQelObjRef& character, bool on) {
  if (TGCharacter* running = FindRunningCharacter(character)) running->SetUnloadAnimationsOnOutfitChange(on);
}

// The animation's parent decides the way. If it is an outfit, the outfit's parent is the
// character, who must be running and plays it. Otherwise it is started on its own, unless it
// already runs. The result is true only for an animation started by this call, so false also
// covers one that was running before.
bool TGameControl::StartActionAnimation(const TQelObjRef& animation, bool reverse) {
  const TQelObjRef owner = animation.GetParent();
  TGAnimation* started = nullptr;
  if (owner.GetKey().tableId == eOutfits) {
    TGCharacter* running = FindRunningCharacter(owner.GetParent());
    if (running) started = running->PlayAnimation(animation, eCharacterAnim, reverse, -1);
  } else if (!GetSession().animations.IsAnimationRunning(animation)) {
    const EntityId entity = GetObjectEntity(owner);
    started = GetSession().animations.AddAnimation(animation, entity, reverse, -1, 100.0f);
    // An owner without an entity, such as an object outside the current scene and the visible
    // interfaces, still gets its animation; only the attach notice is left out.
    if (started && entity != kNoEntity) RaiseEntityAnimationAttached(entity, started);
  }
  if (started) started->SetStartedByUser(true);
  return started != nullptr;
}

void TGameControl::StopActionAnimation(const TQelObjRef& animation) {
  if (animation.IsNull()) return;
  const TQelObjRef owner = animation.GetParent();
  if (owner.GetKey().tableId != eOutfits) {
    GetSession().animations.HideAnimation(animation);
    return;
  }
  TGCharacter* running = FindRunningCharacter(owner.GetParent());
  // Stopped only while this very animation is the character's current one. If the character has
  // gone on from animation A to B, a late stop of A leaves B playing.
  if (running && running->IsPlayingCharacterAnimation() && running->GetCurrentAnimation() == animation)
    running->StopAnimation(0);
}

bool TGameControl::AnimationRuns(const TQelObjRef& animation) { return GetSession().animations.IsAnimationRunning(animation); }

bool TGameControl::IsPlayingCharacterAnimation(const TQelObjRef& character) {
  const TGCharacter* running = FindRunningCharacter(character);
  return running && running->IsPlayingCharacterAnimation();
}

void TGameControl::StopCharacterAnimation(const TQelObjRef& character) {
  if (TGCharacter* running = FindRunningCharacter(character)) running->StopAnimation(0);
}

void TGameControl::ScrollSavegames(bool back) {
  if (TGScene* scene = sceneControl_.GetCurrentScene()) scene->ScrollSavegames(back);
}

void TGameControl::DropUsedItem() { ClearUsedItem(GetInteraction().GetContext().host, false); }
void TGameControl::DropUsedItemIfEqual(const TQelObjRef& item) {
  ClearUsedItemIfEqual(GetInteraction().GetContext().host, item);
}

void TGameControl::PreloadAnimationFrames(const TQelObjRef& animation) { GetSession().animations.PreloadAnimation(animation); }
void TGameControl::UnloadAnimationFrames(const TQelObjRef& animation) { GetSession().animations.UnloadAnimation(animation); }

// Without scroll data of a scene the size is a default TSize.
TSize TGameControl::GetSceneViewSize() {
  const RSceneScroll* scroll = scroller_.GetSceneScroll();
  return scroll ? TSize(scroll->viewWidth, scroll->viewHeight) : TSize();
}

void TGameControl::SetLightMapFade(int32_t durationMs) {
  if (TGScene* scene = sceneControl_.GetCurrentScene()) scene->SetLightMapFade(durationMs);
}

void TGameControl::ShowObjectHints(bool show, int32_t durationMs) {
  TGScene* scene = sceneControl_.GetCurrentScene();
  if (!scene) return;
  scene->ShowObjectHints(show, durationMs);
  scene->UpdateHintFade(0);
}

// A running character is itself a reference to its data, so the cast takes just that part for the
// result. No current character gives a null reference.
TQelObjRef TGameControl::GetCurrentCharacterData() {
  return GetCurrentCharacter() ? static_cast<const TQelObjRef&>(*GetCurrentCharacter()) : TQelObjRef();
}

// Path and reason travel in one event text, joined by a semicolon: "a/b" and "gone" become
// "a/b;gone".
void TGameControl::Missing(TComposedFile& container, const TString& reason) {
  engineEvents_.Push(L"ComposedFileMissing", container.GetPath() + L";" + reason);
}

// Searches the scene, its objects, then each visible interface with its buttons, and the first
// match wins. An interface that is not in the visible list is not searched, so its buttons give
// kNoEntity.
EntityId TGameControl::GetObjectEntity(const TQelObjRef& object) {
  if (object.IsNull()) return kNoEntity;
  if (const TGScene* scene = sceneControl_.GetCurrentScene()) {
    if (object == *scene) return scene->GetEntity();
    // A miss is not the end here: the object may be a button, which only the interfaces below
    // know.
    const EntityId found = scene->FindObjectEntity(object);
    if (found != kNoEntity) return found;
  }
  for (TGInterface* interface : GetVisibleInterfaces()) {
    if (object == *interface) return interface->GetEntity();
    const EntityId button = interface->FindButtonEntity(object.Get());
    if (button != kNoEntity) return button;
  }
  return kNoEntity;
}

TGInterface* TGameControl::FindInterface(const TQelObjRef& interface) {
  for (TGInterface* visible : GetVisibleInterfaces())
    if (interface == *visible) return visible;
  return nullptr;
}

TGInterface* TGameControl::GetInterfaceAtCursor() {
  // Needed apart from the loop, which looks only at the list and does not ask whether the
  // interfaces are hidden at the moment.
  if (AreInterfacesHidden()) return nullptr;
  // Where interfaces overlap, the earlier one in the list gets the cursor.
  for (TGInterface* visible : GetVisibleInterfaces())
    if (visible->ContainsPoint(cursor_)) return visible;
  return nullptr;
}

// Needs a loaded game, as game_ is used without a test. With a resolution of 1024x768 in the data
// and a start-up window of 1920x1080, screen and view both become 1024x768, or 1920x1080 if the
// aspect ratio is unlocked.
void TGameControl::ApplyGameResolution() {
  const TPoint resolution = game_->GetGameObjectRef().GetPoint(fGameWindowResolution);
  const TSize size = gRendererShared.aspectRatioUnlocked ? GetEngine().startup.windowSize : TSize(resolution.x, resolution.y);
  SetScreenSize(size);
  SetView(size, TPoint(0, 0));
}

void TGameControl::ReadLoadingScreen(TLoadingScreen& screen, const TQelObjRef& loading) {
  screen.background = loading.GetSprite(fLoadingSprite);
  screen.status = loading.GetSprite(fLoadingStatusSprite);
  // The position comes from the status sprite, so it can only be read after the line above has
  // replaced that sprite.
  screen.statusPosition = screen.status.GetPosition();
  // The field has the opposite sense: a set status cover means no status bar.
  screen.statusBar = !loading.GetBool(fLoadingStatusCover);
  screen.music = loading.GetPath(fLoadingMusic);
}

// Null means that this control has no list for the owner; AttachBehaviour and RemoveBehaviour then
// do nothing.
TBehaviourList* TGameControl::FindBehaviours(TBehaviourOwner owner, const TQelObjRef& object) {
  switch (owner) {
    case kOwnerGame:
      return &GetGameBehaviours();
    default:
      // Scenes, objects, characters, buttons and interfaces hold their own lists.
      (void)object;
      return nullptr;
  }
}

void TGameControl::AttachBehaviour(TBehaviourOwner owner, const TQelObjRef& object, TCountedBehaviour& behaviour) {
  // The flag is false for a scene only. A game behaviour is therefore attached with true, while
  // RemoveBehaviour passes false for it.
  if (TBehaviourList* list = FindBehaviours(owner, object)) list->Attach(behaviour, owner != kOwnerScene);
}

void TGameControl::RemoveBehaviour(TBehaviourOwner owner, const TQelObjRef& object, TCountedBehaviour& behaviour) {
  // The game's and the scene's behaviours go without a hook.
  if (TBehaviourList* list = FindBehaviours(owner, object))
    list->Remove(behaviour, owner != kOwnerGame && owner != kOwnerScene);
}

void TGameControl::ShowCharacterText(const TQelObjRef& text, const TQelObjRef& character, int32_t alignment,
                                     const TQelObjRef& font, const TPoint& position) {
  GetSession().texts.RemoveCharacterTexts(text, FindRunningCharacter(character), alignment, font, position);
}

// A character that is not running is handed on as null, and the text is still requested.
void TGameControl::ShowBackgroundText(const TQelObjRef& text, const TQelObjRef& character, int32_t alignment,
                                      const TQelObjRef& font, const TPoint& position) {
  GetSession().texts.ShowBackgroundText(text, FindRunningCharacter(character), alignment, font, position);
}

// The owner is passed on as a plain reference with no search for a running character, so scene
// objects and buttons can own a text too, as TGameComponentTexts needs.
void TGameControl::ShowText(const TQelObjRef& text, const TQelObjRef& owner, int32_t alignment,
                            const TQelObjRef& font, const TPoint& position, bool scaled) {
  GetSession().texts.ShowText(text, owner, alignment, font, position, scaled);
}

bool TGameControl::IsCharacterTalking(const TQelObjRef& character) {
  const TGCharacter* speaker = FindRunningCharacter(character);
  return speaker && GetSession().texts.IsTalking(speaker);
}

// Both conditions are needed: a dialog that has no active text at the moment still counts as busy.
bool TGameControl::IsTextIdle() { return !GetSession().texts.IsCurrentTextActive() && GetCurrentDialog().IsNull(); }

// The scene is null when none is current, and the texts are asked to draw all the same.
bool TGameControl::DrawTexts() { return GetSession().texts.DrawTexts(sceneControl_.GetCurrentScene()); }
