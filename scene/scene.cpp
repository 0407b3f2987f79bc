// The running scene's life: its root entity, the start (view, objects, behaviours, particle
// system, start actions), the end and the destruction.
#include "scene/scene.h"

#include "assets/pictures/pictureio.h"
#include "data/game/game_fields.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "scene/action_starter.h"
#include "scene/behaviour_components.h"
#include "scene/component_context.h"
#include "scene/objects/object.h"
#include "scene/interface_services.h"
#include "scene/scene_context.h"
#include "scene/savegame_slots.h"
#include "scene/scene_animations.h"
#include "scene/scene_host.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Compared with an action's fActionExecutionType in RunActionsOfType: Start runs the first kind,
// End the second.
constexpr int32_t kAtBeginningOfScene = 31;
constexpr int32_t kAtEndOfScene = 32;
constexpr int32_t kBehaviourComponent = 8;

// These hooks let the scene's behaviours follow the same physics step and update events as those
// of its objects.
void FixedUpdateHook(TGScene& scene, void*) {
  ForEachBehaviour(scene.GetBehaviours(), [](TComponentBehaviour& behaviour) { behaviour.FixedUpdate(); });
}
void UpdateHook(TGScene& scene, void* value) {
  ForEachBehaviour(scene.GetBehaviours(), [&](TComponentBehaviour& behaviour) { behaviour.Update(value); });
}

}  // namespace

// Builds only the root entity, active from the start. The view, objects and behaviours follow in
// Start, so brightness 1.0 is a neutral value until PrepareView reads the field.
TGScene::TGScene(const TSceneContext& context)
    : TEntityOwner(context.components.registry), context_(context), picture_(std::make_unique<TPictureIO>()) {
  registry_.Emplace<ERenderable>(entity_);
  registry_.Emplace<RSprite>(entity_, picture_.get());
  registry_.Emplace<RTransform>(entity_);
  registry_.Emplace<RSceneScroll>(entity_);
  registry_.Emplace<RColor>(entity_, 1.0f, 1.0f, 1.0f, 1.0f);
  registry_.Emplace<RBrightness>(entity_, 1.0f);
  registry_.Emplace<EActive>(entity_);
  registry_.Emplace<TGScene*>(entity_, this);
  registry_.SetComponentObject(entity_, ReceiverTypeId<TGScene>(), this);
  RegisterEntityEventHandler<TGScene, PhysicsStepEvent, FixedUpdateHook>(registry_);
  RegisterEntityEventHandler<TGScene, AuxiliaryEvent, UpdateHook>(registry_);
  SubscribeEvents(ReceiverTypeId<TGScene>());
}

// Behaviours go first, while the entity they were created for still exists. The root entity goes
// before the members, since its RSprite points into picture_.
TGScene::~TGScene() {
  behaviours_.clear();
  // The characters outlive the scene: a menu shown over it leaves them standing there.
  DetachCharacters();
  DestroyOwnEntity();
  lightMap_.reset();
  previousLightMap_.reset();
  ClearObjects();
  ClearSavegames();
}

void TGScene::DetachCharacters() {
  for (TGCharacter* character : characters_)
    if (TSceneCharacters* characters = context_.characters) registry_.SetParent(characters->GetEntity(character), kNoEntity);
  characters_.clear();
}

bool TGScene::IsMenu() const { return GetBool(fSceneIsMenu); }

// Looks up by table id and object id, so any reference to the same database object finds the
// entity. A null reference or an object not in the map gives kNoEntity.
EntityId TGScene::FindObjectEntity(const TQelObjRef& object) const {
  if (object.IsNull()) return kNoEntity;
  const auto it = objectMap_.find({object.GetKey().tableId, object.GetKey().objectId});
  return it == objectMap_.end() ? kNoEntity : it->second;
}

// The order matters: the view is set up first, then the objects below the root entity, then texts
// and particles. Start actions run last, so that they find the complete scene.
void TGScene::Start() {
  PrepareView();
  PrepareObjects();
  if (TSceneGameControl* control = context_.control) control->AttachObjectTexts(*this);
  CreateParticleSystem();
  hintState_ = 0;
  if (TSceneRuntime* runtime = context_.components.runtime) runtime->UpdateAnimations(0);
  RunActionsOfType(kAtBeginningOfScene);
}

// End actions run while the objects still exist, since objects_ is not cleared here, and the
// behaviours hear the end only after them.
void TGScene::End() {
  picture_->ReleaseTexture();
  lightMap_.reset();
  previousLightMap_.reset();
  if (!IsNull()) RunActionsOfType(kAtEndOfScene);
  // Its behaviours hear EndScene (OnDestroy is the slot of a scene behaviour's EndScene).
  ForEachBehaviour(behaviours_, [](TComponentBehaviour& behaviour) { behaviour.OnDestroy(); });
  if (particleEntity_ != kNoEntity) registry_.DestroyEntity(particleEntity_);
  // Reset so that a second End does not destroy the entity again.
  particleEntity_ = kNoEntity;
}

// Sizes and scroll area are filled in before the menu transition and the scroll position, which
// rely on them. Everything up to the control test also runs without a game control.
void TGScene::PrepareView() {
  TSceneGameControl* control = context_.control;
  // Coming from a menu, the stored scroll is left alone, so moving from menu to menu keeps the
  // position of the last normal scene.
  if (control && !control->GetSwitchState().previousWasMenu)
    control->GetSwitchState().restoreAfterMenu = control->GetSwitchState().currentScroll;
  *picture_ = GetSprite(fSceneSprite);
  // Loaded before the scroll data is filled, because the scene's width and height are taken from
  // the picture.
  if (picture_->GetPath().IsSet()) picture_->LoadFile(picture_->GetPath().ToWide(), eLoadUpload);
  LoadLightMap();
  // The field is a percentage: 80 becomes a factor of 0.8.
  SetBrightness(static_cast<float>(GetInt(fSceneBrightness) * 0.01));

  RSceneScroll* scroll = registry_.Get<RSceneScroll>(entity_);
  const TSize screen = control ? control->GetScreenSize() : TSize();
  scroll->viewWidth = screen.width;
  scroll->viewHeight = screen.height;
  const TRect area = GetRect(fSceneScrollableArea);
  scroll->areaX = area.x;
  scroll->areaY = area.y;
  scroll->areaWidth = area.width;
  scroll->areaHeight = area.height;
  scroll->sceneWidth = picture_->GetWidth();
  scroll->sceneHeight = picture_->GetHeight();
  // Decided for each axis on its own: an unset area means the whole picture. An area with x -1 and
  // width 1 in a scene 1920 wide becomes areaX 0 and areaWidth 1920, while a given height is kept.
  if ((area.x == -1 && area.width <= 1) || (area.x == 0 && area.width == 0)) scroll->areaWidth = scroll->sceneWidth;
  if ((area.y == -1 && area.height <= 1) || (area.y == 0 && area.height == 0)) scroll->areaHeight = scroll->sceneHeight;
  if (area.x == -1) scroll->areaX = 0;
  if (area.y == -1) scroll->areaY = 0;
  scroll->scrollOnEdges = GetBool(fSceneScrollOnEdges);

  // The transition may set positionToApply, which ApplyScrollPosition then uses up, so the two
  // cannot be swapped.
  ApplyMenuTransition();
  ApplyScrollPosition();
  if (TSceneRuntime* runtime = context_.components.runtime) runtime->ResumeSpeakersInScene(*this);
  if (!control) return;
  control->UpdateInterfaces();
  // A menu shows its own cursor. A normal scene takes up the active command again, provided that
  // command has a cursor.
  if (IsMenu()) {
    control->ShowCursor(GetLink(fSceneCursor));
  } else if (const TQelObjRef command = TQelObjRef(control->GetGameObject()).GetLink(fGameActiveCommand);
             !command.IsNull() && !command.GetLink(fButtonCursor).IsNull()) {
    control->ShowCursor(command);
  }
}

// Acts only when the kind of scene changes: entering a menu pauses actions, animations and texts
// and hides the dialog; leaving it continues them. From menu to menu, or between normal scenes,
// neither branch runs.
void TGScene::ApplyMenuTransition() {
  TSceneGameControl* control = context_.control;
  TSceneRuntime* runtime = context_.components.runtime;
  if (!control || !runtime) return;
  TSceneSwitchState& state = control->GetSwitchState();
  TQelObjRef game(control->GetGameObject());
  if (IsMenu() && !state.previousWasMenu) {
    if (TSceneActions* actions = context_.actions) actions->StopActionsForMenu();
    if (TSceneAnimations* animations = context_.animations) animations->StopAnimationsForMenu();
    runtime->SuspendAllTexts();
    const TQelObjRef dialog = control->GetOpenDialog();
    // The dialog is remembered in the game object before it is closed, so that leaving the menu
    // can open it again. With no open dialog the link is set to null.
    game.SetLink(fGameHiddenDialog, dialog, true);
    if (!dialog.IsNull()) control->CloseDialog();
    state.positionToApply = state.restoreAfterMenu;
  } else if (!IsMenu() && state.previousWasMenu) {
    if (TSceneActions* actions = context_.actions) actions->ContinueActionsAfterMenu();
    if (TSceneAnimations* animations = context_.animations) animations->ContinueAnimationsAfterMenu();
    runtime->ResumeAllTexts();
    control->ReleaseKeptScreenshot();
    if (const TQelObjRef dialog = game.GetLink(fGameHiddenDialog); !dialog.IsNull()) {
      control->StartDialog(dialog);
      // Cleared once the dialog is back, so that the next return from a menu does not start it
      // again.
      game.ClearLink(fGameHiddenDialog, true);
    }
  }
  // Menus are not recorded, so the last normal scene survives a chain of menus.
  if (!IsMenu()) state.lastNormalScene = *this;
}

void TGScene::ApplyScrollPosition() {
  TSceneGameControl* control = context_.control;
  if (!control) return;
  TSceneSwitchState& state = control->GetSwitchState();
  // A pair of -1 means that no position was requested, and the control chooses the default scroll.
  if (state.positionToApply.x == -1.0f && state.positionToApply.y == -1.0f) {
    control->ApplyDefaultScroll(*this);
    return;
  }
  RSceneScroll* scroll = registry_.Get<RSceneScroll>(entity_);
  // Keeps the view inside the area: start 0, length 1920 and view 1024 turn a position of 1200
  // into 896. When the view is longer than the area the upper bound falls below start, and start
  // wins because max is applied last.
  const auto clampAxis = [](float position, int32_t start, int32_t length, int32_t view) {
    return std::max(static_cast<float>(start), std::min(position, static_cast<float>(start + length - view)));
  };
  scroll->scrollX = clampAxis(state.positionToApply.x, scroll->areaX, scroll->areaWidth, scroll->viewWidth);
  scroll->scrollY = clampAxis(state.positionToApply.y, scroll->areaY, scroll->areaHeight, scroll->viewHeight);
  // The request counts once; the next scene begins with no position requested.
  state.positionToApply = TFloatPoint{-1.0f, -1.0f};
}

// Rebuilds the content from the fields, so the previous objects and slots are dropped first.
// Characters are only detached from their parent, and UpdateCharacters runs once the new objects
// exist.
void TGScene::PrepareObjects() {
  ClearObjects();
  if (TSceneCharacters* characters = context_.characters)
    for (TGCharacter* character : characters_) registry_.SetParent(characters->GetEntity(character), kNoEntity);
  savegameAreas_.clear();
  ClearSavegames();

  // The TObject constructor creates its entity below the current parent, so the root is set for
  // the loop and taken back afterwards, lest later entities end up below this scene.
  registry_.SetCurrentParent(entity_);
  TQelObjList list;
  GetLinkList(fSceneObjects, kStoredOrder, list);
  float previous = -1.0f;
  // Walks the stored list backwards, so the last linked object is made first and gets the lowest
  // depth.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    objects_.push_back(std::make_unique<TObject>(context_.components, TQelObjRef(*it)));
    const EntityId entity = objects_.back()->GetEntity();
    objectMap_[{(*it)->GetKey().tableId, (*it)->GetKey().objectId}] = entity;
    EParent* parent = registry_.Get<EParent>(entity);
    if (!parent) continue;
    // Forces strictly rising depths, so no two objects tie. After a depth of 100, an object with
    // centre 50 or -1 gets the next float above 100, while one with centre 120 keeps 120.
    if (parent->z == -1.0f || !(parent->z > previous)) parent->z = std::nextafter(previous, 10000.0f);
    previous = parent->z;
  }
  registry_.SetCurrentParent(kNoEntity);

  if (TSceneRuntime* runtime = context_.components.runtime)
    for (const std::unique_ptr<TObject>& object : objects_) runtime->BindRunningAnimationsToEntity(*object, object->GetEntity());
  selectedSavegame_ = -1;
  savegameScroll_ = 0;
  if (IsMenu()) {
    GetRectList(fSceneSavegameAreas, savegameAreas_);
    // The first area alone sets the size.
    if (!savegameAreas_.empty()) savegameAreaSize_ = TSize(savegameAreas_.front().width, savegameAreas_.front().height);
    CreateSavegameSlots();
  }
  UpdateCharacters();
  if (TSceneGameControl* control = context_.control) control->CancelInteraction();
  CreateBehaviours();
}

// Goes through the components in sorted order and keeps those of the behaviour type. Invalid data
// or a factory that returns null skips one component; a missing factory ends the loop.
void TGScene::CreateBehaviours() {
  TQelObjList components;
  GetSortedLinkList(fSceneComponents, components);
  for (TQuenvalineObject* component : components) {
    std::string text = component->GetStringRaw(fComponentData).CStr();
    // The data may be written with single quotes, which JSON does not accept: {'a':1} becomes
    // {"a":1}. The parsed document serves only to test that the data is valid.
    std::replace(text.begin(), text.end(), '\'', '"');
    rapidjson::Document document;
    if (document.Parse(text.c_str()).HasParseError()) continue;
    if (component->GetInt(fComponentType) != kBehaviourComponent) continue;
    TBehaviourFactory* factory = context_.components.behaviours;
    if (!factory) return;
    std::unique_ptr<TComponentBehaviour> behaviour = factory->CreateComponentBehaviour(Get(), component, entity_, kSceneBehaviour);
    if (!behaviour) continue;
    // Awake comes before the behaviour joins behaviours_, so the update hooks cannot reach it
    // earlier through that list.
    behaviour->Awake();
    behaviours_.push_back(std::move(behaviour));
  }
}

// Without a linked system or with empty settings no entity is made and particleEntity_ is left as
// it was.
void TGScene::CreateParticleSystem() {
  const TQelObjRef system = GetLink(fSceneParticleSystem);
  if (system.IsNull()) return;
  const TString settings = system.GetString(fParticleContainerSettings);
  if (settings.empty()) return;
  // The particle entity hangs below the scene's root; the parent is reset at once so that nothing
  // else follows it there.
  registry_.SetCurrentParent(entity_);
  particleEntity_ = registry_.CreateEntity();
  registry_.SetCurrentParent(kNoEntity);
  if (particleEntity_ == kNoEntity) return;
  registry_.Get<EParent>(particleEntity_)->z = 1000.0f;
  registry_.Emplace<ERenderable>(particleEntity_);
  registry_.Emplace<EActive>(particleEntity_);
  registry_.Emplace<RColor>(particleEntity_, 1.0f, 1.0f, 1.0f, 1.0f);
  registry_.Emplace<RTransform>(particleEntity_);
  if (TSceneRuntime* runtime = context_.components.runtime)
    if (TParticles* particles = runtime->CreateParticleSystem(settings)) registry_.Emplace<RParticles>(particleEntity_, particles);
}

// Starts the matching actions in stored order. The links are first gathered into a local list, and
// without an action starter nothing runs.
void TGScene::RunActionsOfType(int32_t executionType) {
  TSceneActions* starter = context_.actions;
  if (!starter) return;
  TQelObjList actions;
  GetLinkList(fSceneActions, kStoredOrder, actions);
  for (TQuenvalineObject* action : actions)
    if (action->GetInt(fActionExecutionType) == executionType) starter->StartActionNow(TQelObjRef(action));
}

// Destroying each TObject also ends its behaviours and takes its entity off the animations.
void TGScene::ClearObjects() { objects_.clear(); }

void TGScene::SetBrightness(float factor) {
  if (RBrightness* brightness = registry_.Get<RBrightness>(entity_)) brightness->factor = factor;
  else registry_.Emplace<RBrightness>(entity_, factor);
}

// A missing component counts as full brightness, the same factor the constructor sets.
float TGScene::GetBrightness() const {
  const RBrightness* brightness = registry_.Get<RBrightness>(entity_);
  return brightness ? brightness->factor : 1.0f;
}
