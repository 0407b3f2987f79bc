// The running list of animations: starting, showing, hiding, preloading, stepping and saving.
#include "actions/animation/running_animations.h"

#include <algorithm>

#include "actions/action_game_control.h"
#include "actions/animation/animation_models.h"
#include "actions/animation/animation_services.h"
#include "actions/running_actions.h"
#include "assets/pictures/preloadqueue.h"
#include "base/log.h"
#include "commands/lua_hook.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/quenvaline.h"
#include "ecs/entity_registry.h"
#include "lua/lua_run.h"
#include "scene/entity_owner.h"

namespace {

// A switch of the developer console, not of one game.
bool gTrace = false;

// Callers test this before they build names and text, so a switched off trace costs no string
// work.
bool Traced(int level) { return gTrace && gLogLevel >= level; }

// Returns a temporary string. Callers use its c_str() within the same expression, where it is
// still alive; storing that pointer would leave it dangling.
TString NameOf(const TQelObjRef& object) { return object.GetName().ToWide(); }

/// "... \"%s\" (Id: %d)" with the data object's name and id.
void TraceData(int level, const wchar_t* format, const TQelObjRef& data) {
  if (Traced(level)) LogMessage(level, format, NameOf(data).c_str(), data.GetKey().objectId);
}

// Null without running actions, since the database is reached through their game control. Callers
// must expect that.
TQuenvaline* GameDb(const TAnimationServices& services) {
  return services.actions ? services.actions->GetServices().control.GetGameDb() : nullptr;
}

// Each running animation needs its own record in the active animations table, made from the data
// object. A null reference means there was no database or no record, and the callers then start
// nothing.
TQelObjRef CreateRecord(const TAnimationServices& services, const TQelObjRef& data) {
  TQuenvaline* database = GameDb(services);
  return database ? database->CreateActiveObject(eActiveAnimations, data) : TQelObjRef();
}

bool QueueHasThreads(const TAnimationServices& services) {
  TPicturePreloadQueue* queue = services.GetPreloadQueue();
  return queue && queue->HasThreads();
}

/// Button and outfit animations queue their frames behind the others.
bool PreloadsLow(const TQelObjRef& data) {
  // The parent's table decides, not the animation's own.
  const int32_t table = data.GetParent().GetKey().tableId;
  return table == eButtons || table == eOutfits;
}

// An empty name means no handler is set, and the current hook name stays untouched. Otherwise the
// hook name is set before the call, so that it is in place while the script runs.
void CallHandler(const TString& name, const wchar_t* hook, const TQelObjRef& record) {
  if (name.empty()) return;
  SetCurrentHookName(hook);
  CallLuaHookWithObject(ToUTF8(name), record);
}

}  // namespace

// The format must take a string and two integers in this order: the name, the running record's id
// and the data object's id. The name may come from either object, which is why it is passed
// separately.
void TraceAnimation(int level, const wchar_t* format, const TQelObjRef& named, const TGAnimation& animation) {
  if (Traced(level))
    LogMessage(level, format, NameOf(named).c_str(), animation.GetKey().objectId, animation.GetDataObject().GetKey().objectId);
}

// Removes an animation at once, or only marks it while UpdateAnimations walks the list. Erasing
// then would shift the positions of the walk, and deleting could free the animation that is just
// being stepped. Marked ones are deleted at the end of the outermost update.
void TRunningAnimations::Discard(size_t position) {
  TGAnimation* animation = list_[position];
  if (walking_ > 0) {
    animation->SetBool(fAnimationActive, false, smChangedSilent);
    animation->Discard();
    return;
  }
  list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(position));
  delete animation;
}

// Gives the list's size when the animation is absent. Only pointers are compared, so even one that
// has been deleted can be looked up.
size_t TRunningAnimations::PositionOf(const TGAnimation* animation) const {
  return static_cast<size_t>(std::find(list_.begin(), list_.end(), animation) - list_.begin());
}

// The list owns the animation from here on and deletes it.
TGAnimation* TRunningAnimations::Append(TGAnimation* animation) {
  list_.push_back(animation);
  return animation;
}

// TGAnimation

TGAnimation::TGAnimation(TRunningAnimations& running, const TQelObjRef& active, const TQelObjRef& data)
    : TCAnimation(running.GetServices(), active, data), running_(running) {
  data_.GetLinkList(fAnimationPropertyFrames, kStoredOrder, frameProperties_);
  ownerObject_ = data_.GetParent();
  // An outfit's animation belongs to the outfit's parent, so that the visibility check and the
  // binding to entities compare with the character and not with the outfit.
  if (ownerObject_.GetKey().tableId == eOutfits) {
    if (model_)
      if (TAnimationModels* models = services_.models) models->Validate(modelPath_);
    ownerObject_ = ownerObject_.GetParent();
  }
}

TGAnimation::~TGAnimation() {
  // The queue works with plain pointers to these frames, so it must let go of them before frames_
  // is destroyed.
  if (TPicturePreloadQueue* queue = services_.GetPreloadQueue()) queue->DetachPictures(frames_);
  current_ = nullptr;
  // The owners are moved out first, so a handler that changes owners_ cannot disturb this loop.
  const std::vector<EntityId> owners = std::move(owners_);
  owners_.clear();
  for (EntityId owner : owners) RaiseEntityAnimationDetached(owner, this);
}

void TGAnimation::Start(bool reverse, float size) {
  // The base start comes first, so the script handler sees an animation that has already been
  // started.
  TCAnimation::Start(reverse, size);
  CallHandler(running_.GetAnimationStartedHandlerName(), L"AnimationStartedHook", *this);
}

// A frame's texture may go only when the frame will not be needed again: the animation is not
// preloaded, plays a single loop in a fixed order and has a current frame.
bool TGAnimation::ReleasesFrameOnAdvance() {
  return !IsPreloaded() && GetInt(fAnimationLoops) == 1 && GetCurrentSpriteIndex() != -1 && !IsLoopRandom();
}

// Answers no only for a character in another scene or an object placed directly in another scene.
// Every other owner counts as visible, including an object whose parent is not a scene, and so
// does everything when there is no database.
bool TGAnimation::IsOwnerVisible() const {
  TQuenvaline* database = GameDb(services_);
  if (!database) return true;
  const TQelObjRef scene = database->GetGameObjectRef().GetLink(fGameCurrentScene);
  const int32_t table = ownerObject_.GetKey().tableId;
  if (table == eCharacters) return ownerObject_.GetLink(fCharacterScene) == scene;
  if (table == eObjects) {
    const TQelObjRef parent = ownerObject_.GetParent();
    if (parent.GetKey().tableId == eScenes) return parent == scene;
  }
  return true;
}

void TGAnimation::OnFrame() {
  const int32_t index = GetCurrentSpriteIndex();
  // A sprite animation without a current frame has nothing to match. Models and skeletons go on,
  // as they have frames of their own.
  if (index == -1 && IsSpriteAnimation()) return;
  int32_t skeletonFrame = -1;
  // Skeleton time is turned into frames at 30 per second: 1.5 s is frame 45.
  if (skeleton_) skeletonFrame = static_cast<int32_t>(skeleton_->GetTime(skeletonAnimationId_) * 30);
  for (TQuenvalineObject* object : frameProperties_) {
    const TQelObjRef property(object);
    const int32_t frame = property.GetInt(fAnimationFrameIndex);
    bool match = frame == index;
    // The model's frame counts only when it has just changed, since a model can show one frame
    // over several updates. Going from 4 to 5 fires the entries of frame 5; staying at 5 does not
    // fire them through this test again.
    if (model_) match = match || (frame == model_->GetCurrentFrame() && model_->GetCurrentFrame() != model_->GetPreviousFrame());
    if (skeleton_) match = match || frame == skeletonFrame;
    if (!match) continue;
    const wxFileName sound = property.GetPath(fAnimationFrameSound);
    // Visibility holds back only the sound. The frame's action below is started for hidden owners
    // as well.
    if (!sound.empty() && IsOwnerVisible())
      if (TAnimationSounds* sounds = services_.sounds)
        sounds->PlayFrameSound(sound, property.GetInt(fAnimationFrameSoundVolume), property.GetInt(fAnimationFrameSoundBalance));
    TQelObjRef action = property.GetLink(fAnimationFrameAction);
    if (action.IsNull()) continue;
    // Frame indices start at 0 but are named from 1, so index 4 of "Walk" gives "Walk: Frame #5".
    action.SetName(TCharString::FromWideString(TString::Format(L"%s: Frame #%d", NameOf(*this).c_str(), frame + 1)));
    if (TRunningActions* actions = services_.actions) actions->AddAction(action);
  }
}

void TGAnimation::ApplyStartFrame(int32_t index) {
  // An index outside the frames is ignored, and the animation goes on from where it stands.
  if (index < 0 || index >= GetFrameCount()) return;
  // A model is set to the frame directly. A sprite is put one frame before it in playing
  // direction, because the caller's next StepFrame moves on by one: for frame 5 the index becomes
  // 4, or 6 when playing in the opposite direction.
  if (model_) SetModelFrame(index);
  else SetInt(fAnimationCurrentSpriteIndex, GetBool(fPlayOppositeDirection) ? index + 1 : index - 1, smChanged);
}

void TGAnimation::GotoFrame(int32_t index) {
  ApplyStartFrame(index);
  StepFrame(true);
}

void TGAnimation::SetStartedByUser(bool on) { SetBool(fAnimationStartedByUser, on, smChangedSilent); }

bool TGAnimation::IsPreloaded() const { return GetBool(fAnimationPreloaded); }

void TGAnimation::RemoveOwner(EntityId entity) {
  std::vector<TGAnimation*>& list = running_.GetActiveAnimations();
  // Discarded animations are not found here, so one that waits for deletion is reported as not
  // running and keeps its owners until then.
  const auto found = FindAnimationInListByActive(list, *this);
  if (found == list.end()) {
    TraceData(kLogInfo, L"Cannot hide animation \"%s\" (id: %d) because it is not running.", data_);
    return;
  }
  RemoveOwnerId(entity);
  // The animation is shared, so it ends only when no owner is left.
  if (owners_.empty()) {
    // This can delete the animation itself, so no member may be touched afterwards.
    running_.RemoveActiveAnimation(static_cast<size_t>(found - list.begin()), data_);
    return;
  }
  TraceData(kLogInfo, L"Animation \"%s\" (id: %d) not hidden because there are still other owners of this animation.", data_);
}

void TGAnimation::RemoveOwnerId(EntityId entity) {
  const auto found = std::find(owners_.begin(), owners_.end(), entity);
  if (found != owners_.end()) owners_.erase(found);
}

void TGAnimation::AddOwner(EntityId entity) {
  // An entity is listed at most once, so a single removal is enough however often it asked for the
  // animation.
  if (entity == kNoEntity || std::find(owners_.begin(), owners_.end(), entity) != owners_.end()) return;
  owners_.push_back(entity);
}

void TGAnimation::DetachAllOwners() {
  // The loop runs over the moved list while owners_ is already empty, so handlers may add or
  // remove owners.
  const std::vector<EntityId> owners = std::move(owners_);
  owners_.clear();
  for (EntityId owner : owners) RaiseEntityAnimationDetached(owner, this);
}

void TGAnimation::PrepareForSave() {
  // Preloaded animations are kept even when hidden, others only while active and started by the
  // user. The rest are marked temporary.
  if (IsPreloaded() || (!IsInactive() && GetBool(fAnimationStartedByUser))) {
    // The playing time lives in a member, so it is copied to the record, from which
    // RestoreAfterLoad reads it back.
    SetInt(fAnimationCalledTime, elapsed_, smChanged);
    SetTemporary(false);
  } else {
    SetTemporary(true);
  }
}

void TGAnimation::RestoreAfterLoad() {
  elapsed_ = GetInt(fAnimationCalledTime);
  int32_t index = GetCurrentSpriteIndex();
  // An animation saved before its first frame starts at frame 0.
  if (index == -1) {
    index = 0;
    SetInt(fAnimationCurrentSpriteIndex, 0, smChanged);
  }
  // The frames may differ from those at saving: index 7 with 5 frames leaves no current picture
  // and sets the index to -1. An animation without frame pictures ends up there too.
  if (index >= 0 && index < static_cast<int32_t>(frames_.size())) {
    current_ = frames_[index].get();
  } else {
    current_ = nullptr;
    SetInt(fAnimationCurrentSpriteIndex, -1, smChangedSilent);
  }
  if (ownerObject_.GetKey().tableId == eCursors) SetBool(fAnimationActive, false, smChangedSilent);
  stopped_ = 0;
}

// THAnimation

THAnimation::THAnimation(TRunningAnimations& running, const TQelObjRef& active, const TQelObjRef& data)
    : TGAnimation(running, active, data) {
  // Registers the animation on its own record, so that changes to the record's fields reach
  // OnFieldChanged.
  AddEventHandler(this, false);
}

// Done before the base class is destroyed, so no change can reach an object that is partly gone.
THAnimation::~THAnimation() { RemoveEventHandler(this); }

void THAnimation::OnFieldChanged(int fieldId, TQuenvalineObject*) {
  if (fieldId == fAnimationActive) {
    // Only switching on needs work. An inactive animation is simply passed over by
    // UpdateAnimations.
    if (!GetBool(fAnimationActive)) return;
    TraceData(kLogInfo, L"Activating preloaded animation: \"%s\" (Id: %d)", *this);
    // Started through its record, an animation has no caller to give a direction or a size, so it
    // runs forwards at 100 percent.
    Start(false, 100.0f);
    StepFrame(false);
    return;
  }
  if (fieldId != fAnimationFirstFrame && fieldId != fAnimationLastFrame) return;
  const int32_t value = GetInt(fieldId);
  const int32_t count = static_cast<int32_t>(frames_.size());
  // First and last frame count from 1: with 8 frames, 0 becomes 1 and 12 becomes 8.
  const int32_t clamped = value < 1 ? 1 : std::min(value, count);
  if (clamped != value) SetInt(fieldId, clamped, smChangedSilent);
  StepFrame(false);
}

// The running list

TGAnimation* TRunningAnimations::AddAnimation(const TQelObjRef& data, EntityId owner, bool reverse, int32_t startFrame, float size) {
  if (data.IsNull()) return nullptr;
  if (!HasAnimationContent(data)) {
    TraceData(kLogWarning, L"Animation has no frames: \"%s\" (Id: %d)", data);
    return nullptr;
  }
  // One running animation per data object is shared by all who add it here; a new one is made only
  // when none is found.
  const auto found = FindAnimationInListByData(list_, data);
  if (found == list_.end()) {
    const TQelObjRef record = CreateRecord(services_, data);
    if (record.IsNull()) return nullptr;
    TGAnimation* animation = new THAnimation(*this, record, data);
    animation->Start(reverse, size);
    if (QueueHasThreads(services_)) animation->QueueFramesForPreload(PreloadsLow(data));
    // The start frame is placed after Start has set the animation up, and the forced step then
    // moves onto it.
    animation->ApplyStartFrame(startFrame);
    animation->StepFrame(true);
    Append(animation);
    TraceAnimation(kLogInfo, L"Animation added: \"%s\" (active id: %d, data id: %d)", data, *animation);
    // No attached event is raised here, since the caller gets the pointer.
    // BindRunningAnimationsToEntity is the one that raises it.
    animation->AddOwner(owner);
    return animation;
  }
  TGAnimation* animation = *found;
  const bool active = !animation->IsInactive();
  // A hidden preloaded animation is started again with its existing record and frames. One that is
  // already playing only gains the owner: the direction, start frame and size asked for are
  // ignored.
  if (animation->IsPreloaded() && !active) {
    TraceAnimation(kLogInfo, L"Showing preloaded animation: \"%s\" (active id: %d, data id: %d)", data, *animation);
    animation->Start(reverse, size);
    animation->ApplyStartFrame(startFrame);
    animation->StepFrame(true);
  } else if (animation->IsPreloaded()) {
    TraceAnimation(kLogInfo, L"Preloaded animation is already running: \"%s\" (active id: %d, data id: %d)", data, *animation);
  } else if (active) {
    TraceAnimation(kLogInfo, L"Animation is already running: \"%s\" (active id: %d, data id: %d)", data, *animation);
  } else {
    return nullptr;  // it ended and waits for the end of this update
  }
  animation->AddOwner(owner);
  return animation;
}

// Makes a new animation even when the same data is already running, with no owner and no start
// frame. Several entries can therefore share one data object, and a search by data returns the
// first.
TGAnimation* TRunningAnimations::InstantiateAnimation(const TQelObjRef& data, bool reverse, float size) {
  if (data.IsNull()) return nullptr;
  if (!HasAnimationContent(data)) {
    TraceData(kLogWarning, L"Animation has no frames: \"%s\" (Id: %d)", data);
    return nullptr;
  }
  const TQelObjRef record = CreateRecord(services_, data);
  if (record.IsNull()) return nullptr;
  TGAnimation* animation = new THAnimation(*this, record, data);
  animation->Start(reverse, size);
  if (QueueHasThreads(services_)) animation->QueueFramesForPreload(true);
  animation->StepFrame(false);
  Append(animation);
  TraceAnimation(kLogInfo, L"Animation added: \"%s\" (active id: %d, data id: %d)", data, *animation);
  return animation;
}

void TRunningAnimations::HideAnimation(const TQelObjRef& data) {
  const auto found = FindAnimationInListByData(list_, data);
  if (found == list_.end()) {
    TraceData(kLogInfo, L"Cannot hide animation \"%s\" (Id: %d) because it is not running.", data);
    return;
  }
  // Hides the animation whoever owns it; RemoveOwner is the way that respects other owners.
  RemoveActiveAnimation(static_cast<size_t>(found - list_.begin()), data);
}

void TRunningAnimations::RemoveActiveAnimation(size_t position, const TQelObjRef& data) {
  if (position >= list_.size()) return;
  TGAnimation* animation = list_[position];
  // Switched off before the handler runs, so the script already sees it as stopped.
  animation->SetBool(fAnimationActive, false, smChangedSilent);
  CallHandler(stoppedHandler_, L"AnimationStoppedHook", *animation);
  position = PositionOf(animation);  // the handler may have changed the list
  // When the handler has removed the animation itself, its pointer is no longer valid and there is
  // nothing left to do.
  if (position >= list_.size()) return;
  if (animation->IsPreloaded()) {
    TraceData(kLogInfo, L"Preloaded animation hidden: \"%s\" (Id: %d)", data);
    // It stays in the list with its frames, ready for AddAnimation to show again; only its owners
    // are told and dropped.
    animation->DetachAllOwners();
    return;
  }
  TraceAnimation(kLogInfo, L"Animation removed: \"%s\" (active id: %d, data id: %d)", data, *animation);
  // The data reference may be the animation's own member, so it must not be read after this line.
  Discard(position);
}

void TRunningAnimations::PreloadAnimation(const TQelObjRef& data) {
  if (data.IsNull()) return;
  if (TGAnimation* running = FindRunningAnimationByData(data)) {
    TraceData(kLogInfo, L"Already existing animation preloaded: \"%s\" (Id: %d)", data);
    // A running animation keeps playing. The flag only makes it stay in the list once it ends or
    // is hidden.
    running->SetBool(fAnimationPreloaded, true, smChangedSilent);
    return;
  }
  TraceData(kLogInfo, L"Animation preloaded: \"%s\" (id: %d)", data);
  const TQelObjRef record = CreateRecord(services_, data);
  if (record.IsNull()) return;
  TGAnimation* animation = new TGAnimation(*this, record, data);
  animation->SetBool(fAnimationPreloaded, true, smChangedSilent);
  // Inactive, it is passed over by updates, and AddAnimation will start it when it is first shown.
  animation->SetBool(fAnimationActive, false, smChangedSilent);
  if (TPicturePreloadQueue* queue = services_.GetPreloadQueue()) {
    // The queue gets plain pointers. The animation keeps owning the frames and detaches them from
    // the queue in its destructor.
    std::vector<TPictureIO*> frames;
    for (const auto& frame : animation->GetFrames()) frames.push_back(frame.get());
    queue->EnqueueBatch(frames);
  }
  Append(animation);
}

void TRunningAnimations::UnloadAnimation(const TQelObjRef& data) {
  if (data.IsNull()) return;
  const auto found = FindAnimationInListByData(list_, data);
  if (found == list_.end()) {
    TraceData(kLogInfo, L"Animation could not be unloaded because it is not preloaded: \"%s\" (id: %d)", data);
    return;
  }
  // An animation that merely runs without being preloaded is left alone.
  if (!(*found)->IsPreloaded()) return;
  TraceData(kLogInfo, L"Animation unloaded: \"%s\" (id: %d)", data);
  // One that is being shown goes as well. Its owners learn of it from the destructor, and the
  // stopped handler is not called.
  Discard(static_cast<size_t>(found - list_.begin()));
}

bool TRunningAnimations::IsAnimationRunning(const TQelObjRef& data) {
  const TGAnimation* animation = FindRunningAnimationByData(data);
  // A preloaded but hidden animation is in the list, yet does not count as running.
  return animation && !animation->IsInactive();
}

std::vector<TGAnimation*>::iterator FindAnimationInListByData(std::vector<TGAnimation*>& list, const TQelObjRef& data) {
  const TObjectKey key = data.GetKey();
  // Discarded animations are passed over, so during an update the same data can be started afresh
  // while the old one waits to be deleted.
  return std::find_if(list.begin(), list.end(), [&](TGAnimation* a) { return !a->IsDiscarded() && a->GetDataObject().GetKey() == key; });
}

// Searches by the running record's key, which tells apart two animations made from the same data.
std::vector<TGAnimation*>::iterator FindAnimationInListByActive(std::vector<TGAnimation*>& list, const TQelObjRef& active) {
  const TObjectKey key = active.GetKey();
  return std::find_if(list.begin(), list.end(), [&](TGAnimation* a) { return !a->IsDiscarded() && a->GetKey() == key; });
}

TGAnimation* TRunningAnimations::FindRunningAnimationByData(const TQelObjRef& data) {
  const auto found = FindAnimationInListByData(list_, data);
  return found == list_.end() ? nullptr : *found;
}

TGAnimation* TRunningAnimations::FindRunningAnimationByActive(const TQelObjRef& active) {
  const auto found = FindAnimationInListByActive(list_, active);
  return found == list_.end() ? nullptr : *found;
}

TQelObjRef TRunningAnimations::FindActiveAnimationByName(const TString& name) {
  for (TGAnimation* animation : list_)
    if (animation->GetName().EqualsWide(name)) return *animation;
  return TQelObjRef();
}

TQelObjRef TRunningAnimations::FindActiveAnimationByDataId(int32_t id) {
  for (TGAnimation* animation : list_)
    if (animation->GetDataObject().GetKey().objectId == id) return *animation;
  return TQelObjRef();
}

void TRunningAnimations::ListActiveAnimationRecords(TQelObjList& out) {
  // The caller's earlier entries are dropped, so the result holds just the current list.
  out.Clear();
  for (TGAnimation* animation : list_) out.PushBack(animation->Get());
}

void RaiseEntityAnimationAttached(EntityId entity, TGAnimation* animation) {
  RaiseEntityEvent<AnimationStartedEvent>(GetRegistry(), entity, animation);
}

void RaiseEntityAnimationDetached(EntityId entity, TGAnimation* animation) {
  RaiseEntityEvent<AnimationRemovedEvent>(GetRegistry(), entity, animation);
}

void TRunningAnimations::UpdateAnimations(int32_t ms) {
  // Counts nested updates, as a handler may start another one. Only the outermost deletes, because
  // the outer walks still use their positions.
  ++walking_;
  // Walked by index and with the size read anew each time, because actions and handlers can append
  // animations. That may move the vector's storage, which would break iterators.
  for (size_t i = 0; i < list_.size(); ++i) {
    TGAnimation* animation = list_[i];
    // Stopped, paused and inactive animations gain no time, so they later go on from where they
    // were.
    if (animation->IsStopped() || animation->IsPaused() || animation->IsInactive()) continue;
    animation->AddElapsed(static_cast<float>(ms));
    animation->StepFrame(false);
    // Past this point come only animations that ended in this very step. One that was discarded
    // during it gets no end action and no stopped handler here.
    if (!animation->IsInactive() || animation->IsDiscarded()) continue;
    // A preloaded animation survives its end, so its owners are told now; the others tell theirs
    // when they are deleted.
    if (animation->IsPreloaded()) animation->DetachAllOwners();
    const TQelObjRef endAction = animation->GetDataObject().GetLink(fAnimationAction);
    if (!endAction.IsNull() && services_.actions) services_.actions->AddAction(endAction);
    CallHandler(stoppedHandler_, L"AnimationStoppedHook", *animation);
  }
  if (--walking_ > 0) return;
  std::vector<TGAnimation*> ended;
  std::erase_if(list_, [&](TGAnimation* a) {
    // Kept are those still active and those preloaded, unless discarded. An ended animation that
    // is not preloaded goes.
    if (!a->IsDiscarded() && (!a->IsInactive() || a->IsPreloaded())) return false;
    ended.push_back(a);
    return true;
  });
  // Deleted only after they have left the list, since their destructors raise events whose
  // handlers may search it.
  for (TGAnimation* animation : ended) delete animation;
}

void TRunningAnimations::StopAnimationsForMenu() {
  if (Traced(kLogInfo)) LogMessage(kLogInfo, L"The following animations are stopped because changing from scene to a menu:");
  for (TGAnimation* animation : list_) {
    // The scene is taken as the data object's grandparent, as for an animation of an object placed
    // in a scene. Those of a menu scene keep running; all others are stopped, also when no scene
    // is found there.
    const TQelObjRef scene = animation->GetDataObject().GetParent().GetParent();
    if (scene.GetKey().tableId == eScenes && scene.GetBool(fSceneIsMenu)) continue;
    animation->Stop();
    TraceAnimation(kLogInfo, L"\"%s\" (active id: %d, data id: %d)", *animation, *animation);
  }
  if (Traced(kLogInfo)) LogMessage(kLogInfo, L"---end of stopped animations---");
}

void TRunningAnimations::ContinueAnimationsAfterMenu() {
  if (Traced(kLogInfo)) LogMessage(kLogInfo, L"The following animations are continued because changing from menu to a scene:");
  for (TGAnimation* animation : list_) {
    // Animations that were not stopped, such as the menu's own, are passed over.
    if (!animation->IsStopped()) continue;
    animation->Continue();
    TraceAnimation(kLogInfo, L"\"%s\" (active id: %d, data id: %d)", *animation, *animation);
  }
  if (Traced(kLogInfo)) LogMessage(kLogInfo, L"---end of continued animations---");
}

void TRunningAnimations::DeleteAllAnimations() {
  if (walking_ > 0) {
    // While an update walks the list, Discard only marks and erases nothing, so counting up
    // reaches each entry.
    for (size_t i = 0; i < list_.size(); ++i) Discard(i);
    return;
  }
  std::vector<TGAnimation*> list;
  // The list is emptied before the deletions, so handlers of the detached events find no animation
  // that is about to go.
  list.swap(list_);
  for (TGAnimation* animation : list) delete animation;
}

void TRunningAnimations::PrepareAnimationsForSave() {
  for (TGAnimation* animation : list_) animation->PrepareForSave();
}

void TRunningAnimations::LoadAnimationsFromSavegame() {
  // The animations of the game so far must go first, or they would mix with the loaded ones.
  DeleteAllAnimations();
  TQuenvaline* database = GameDb(services_);
  TQelObjList records;
  if (!database || !database->GetTableObjects(eActiveAnimations, records, false)) return;
  for (TQuenvalineObject* object : records) {
    const TQelObjRef record(object);
    const TQelObjRef data = record.GetLink(fAnimationSavedObject);
    // A record whose original animation cannot be found is skipped, and the others are still
    // loaded.
    if (data.IsNull()) {
      if (Traced(kLogInfo))
        LogMessage(kLogInfo, L"Failed to load animation: \"%s\" (active id: %d). Could not find original animation.",
                   NameOf(record).c_str(), record.GetKey().objectId);
      continue;
    }
    // Built on the saved record instead of a new one, and not started: the started handler is not
    // called, and RestoreAfterLoad takes time and frame from the record.
    TGAnimation* animation = Append(new THAnimation(*this, record, data));
    animation->RestoreAfterLoad();
    if (QueueHasThreads(services_)) animation->QueueFramesForPreload(PreloadsLow(data));
    TraceAnimation(kLogInfo, L"Animation loaded: \"%s\" (active id: %d, data id: %d)", data, *animation);
  }
}

void TRunningAnimations::BindRunningAnimationsToEntity(EntityId entity) {
  TQuenvalineObject** object = GetRegistry().Get<TQuenvalineObject*>(entity);
  // An entity may lack the component or hold a null object; in both cases nothing is bound.
  if (object && *object) BindRunningAnimationsToEntity(TQelObjRef(*object), entity);
}

void TRunningAnimations::BindRunningAnimationsToEntity(const TQelObjRef& owner, EntityId entity) {
  if (owner.IsNull()) return;
  // Walked by index because handlers of the attached event may change the list.
  for (size_t i = 0; i < list_.size(); ++i) {
    TGAnimation* animation = list_[i];
    if (animation->IsInactive() || !(animation->GetOwnerObject() == owner)) continue;
    const std::vector<EntityId>& owners = animation->GetOwners();
    // An entity that already owns the animation gets no second attached event, so binding twice
    // does no harm.
    if (std::find(owners.begin(), owners.end(), entity) != owners.end()) continue;
    // The owner is entered before the event, so its handlers already find the entity among the
    // owners.
    animation->AddOwner(entity);
    RaiseEntityAnimationAttached(entity, animation);
  }
}

// Switching on is not enough to see lines: gLogLevel must also reach the level of each message.
void SetAnimationTrace(bool on) { gTrace = on; }
bool IsAnimationTraceOn() { return gTrace; }
