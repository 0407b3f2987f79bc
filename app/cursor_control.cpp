// The cursor's entries, which of them shows in which form, and the wait and item cursors.
#include "app/cursor_control.h"

#include "actions/animation/running_animations.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/animation_rect.h"
#include "ecs/draw_pass.h"
#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/component_context.h"
#include "scene/objects/object_host.h"
#include "scene/item.h"

#include <algorithm>

namespace {

// Keeps the registered cursors with their two animations each and runs the one that shows at the
// pointer. SetCursor and SetForm choose the entry and its form and start its animation; Draw
// starts it again whenever it has gone. Draw and DrawWaitCursor each drop the other's animation,
// so the normal and the wait cursor take turns. The raw animation pointers are borrowed:
// OnAnimationRemoved clears them when the animation ends elsewhere.
const TQelObjRef kNoCursor;

// Cursor animations loop for as long as they show, under the cursor's name.
void PrepareAnimation(TQelObjRef& animation, const TQelObjRef& cursor, const char* form) {
  if (animation.IsNull()) return;
  animation.SetInt(fAnimationNumberOfLoops, 0, smChanged);
  // A cursor named "hand" gets animations named "hand (active)" and "hand (inactive)".
  animation.SetName(TCharString((std::string(cursor.GetName().CStr()) + form).c_str()));
}

}  // namespace

TCursorControl::TCursorControl(const TComponentContext& components, TRunningAnimations& animations)
    : TEntityOwner(components.registry), components_(components), animations_(animations) {
  RegisterEntityEventHandler<TCursorControl, AnimationRemovedEvent, &TCursorControl::OnAnimationRemoved>(registry_);
  SubscribeEvents(ReceiverTypeId<TCursorControl>());
}

TCursorControl::~TCursorControl() {
  DestroyOwnEntity();
  tempCursor_.reset();
  DeleteEntries();
  waitCursor_.Release();
}

// Without this the two pointers would dangle after a removal from outside. Draw takes the null as
// the sign to start the cursor's animation afresh.
void TCursorControl::OnAnimationRemoved(TCursorControl& control, void* animation) {
  if (animation == control.cursorAnimation_) control.cursorAnimation_ = nullptr;
  if (animation == control.waitAnimation_) control.waitAnimation_ = nullptr;
}

// Undoes the preloading of AddCursor. The index must go back to kNone with the list, since SetForm
// and Draw test only for kNone before they index the entries.
void TCursorControl::DeleteEntries() {
  for (const auto& entry : entries_) {
    animations_.UnloadAnimation(entry->activeAnimation);
    animations_.UnloadAnimation(entry->inactiveAnimation);
  }
  entries_.clear();
  current_ = kNone;
}

void TCursorControl::AddCursor(const TQelObjRef& cursor) {
  for (const auto& entry : entries_)
    if (entry->cursor == cursor) return;
  auto entry = std::make_unique<TCursorEntry>();
  entry->cursor = cursor;
  entry->activeAnimation = cursor.GetLink(fCursorActiveAnimation);
  PrepareAnimation(entry->activeAnimation, cursor, " (active)");
  entry->inactiveAnimation = cursor.GetLink(fCursorInactiveAnimation);
  PrepareAnimation(entry->inactiveAnimation, cursor, " (inactive)");
  animations_.PreloadAnimation(entry->activeAnimation);
  animations_.PreloadAnimation(entry->inactiveAnimation);
  entries_.push_back(std::move(entry));
  current_ = kNone;
}

// An entry can collect several buttons, and a button may be listed under several cursors;
// SetCursor then chooses among them.
void TCursorControl::AddButton(const TQelObjRef& cursor, const TQelObjRef& button) {
  for (const auto& entry : entries_)
    if (entry->cursor == cursor) {
      entry->buttonIds.push_back(button.GetKey().objectId);
      return;
    }
}

void TCursorControl::ClearCursors() {
  tempCursor_.reset();
  // The running animations go with the game's unloading.
  DeleteEntries();
  position_ = TPoint(0, 0);
  // The pointers are only forgotten here, not taken from their owner as DropRunning would do.
  cursorAnimation_ = nullptr;
  waitAnimation_ = nullptr;
  waitCursor_.Release();
}

void TCursorControl::SetCursor(bool active, const TQelObjRef& object) {
  if (object.IsNull()) return;
  size_t target = kNone;
  const TObjectKey& key = object.GetKey();
  if (key.tableId == eCursors) {
    // Reset before the search, so that an unregistered cursor object leaves none current, and the
    // current cursor itself can be found and started again.
    current_ = kNone;
    for (size_t i = 0; i < entries_.size() && target == kNone; ++i)
      if (entries_[i]->cursor == object) target = i;
  } else if (key.tableId == eButtons) {
    for (size_t i = 0; i < entries_.size() && target == kNone; ++i) {
      const std::vector<int32_t>& ids = entries_[i]->buttonIds;
      // Skipping the current entry lets a button switch between its cursors: with the button in
      // entries 0 and 1, entry 0 current gives 1, and entry 1 current gives 0. If only the current
      // entry has it, nothing is found and the cursor stays.
      if (i != current_ && std::find(ids.begin(), ids.end(), key.objectId) != ids.end()) target = i;
    }
  }
  if (target == kNone) return;
  if (cursorAnimation_) {
    if (TAnimationFrameSource* frames = registry_.GetServices().animationFrames.Get())
      animations_.HideAnimation(TQelObjRef(frames->GetAnimationData(cursorAnimation_)));
    cursorAnimation_ = nullptr;
  }
  current_ = target;
  TCursorEntry& entry = *entries_[target];
  // Stored as well as used, because Draw restarts the animation in the entry's own form.
  entry.active = active;
  cursorAnimation_ = Start(entry.Animation(active));
}

// With no current entry the form is the inactive one. It is read before SetCursor moves to another
// entry.
void TCursorControl::SetCursorByState(const TQelObjRef& object) {
  const TCursorEntry* entry = GetCurrentEntry();
  SetCursor(entry && entry->active, object);
}

// Returns a reference, so the empty case needs an object that outlives the call: kNoCursor.
const TQelObjRef& TCursorControl::GetCurrentCursor() const {
  const TCursorEntry* entry = GetCurrentEntry();
  return entry ? entry->cursor : kNoCursor;
}

// Null when the context has no animations or the link is empty. Callers store the null and draw
// nothing; Draw then tries again on its next call.
TGAnimation* TCursorControl::Start(const TQelObjRef& animation) {
  // Forwards from its first frame at its own speed.
  TObjectAnimations* animations = components_.animations;
  return animations && !animation.IsNull() ? animations->AddAnimation(animation, entity_, 0, -1, 100.0f) : nullptr;
}

// Takes the member itself by reference, so the pointer is cleared even when there are no
// animations left to release it from.
void TCursorControl::DropRunning(TGAnimation*& running) {
  if (!running) return;
  if (TObjectAnimations* animations = components_.animations) animations->RemoveOwner(running, entity_);
  running = nullptr;
}

// At the cursor's position, at its own scale, unrotated and opaque.
void TCursorControl::DrawRunning(TGAnimation* running) {
  TAnimationDrawing* drawing = registry_.GetServices().animationDrawing.Get();
  if (!drawing) return;
  drawing->SetPositionAndScale(running, position_, -1.0f);
  drawing->Draw(running, RTransform(), 0xFFFFFF, -1, nullptr, 1.0f);
}

void TCursorControl::SetForm(bool active) {
  // An unchanged form returns early, so repeated SetActive calls don't throw the animation back to
  // its first frame.
  if (current_ == kNone || entries_[current_]->active == active) return;
  TCursorEntry& entry = *entries_[current_];
  entry.active = active;
  DropRunning(cursorAnimation_);
  cursorAnimation_ = Start(entry.Animation(active));
}

void TCursorControl::SetTempCursor(const TQelObjRef& item) {
  // The old item goes first in every case, so an empty handle simply ends the temporary cursor.
  tempCursor_.reset();
  if (item.IsNull()) return;
  tempCursor_ = std::make_unique<TItem>(components_, item, false);
}

void TCursorControl::ClearTempCursor(bool overTarget) {
  // Without a temporary item the form is left alone, whatever the pointer is over.
  if (!tempCursor_) return;
  tempCursor_.reset();
  SetForm(overTarget);
}

TPoint TCursorControl::GetTextAnchor() const {
  // The text starts right of the item, half its picture width from the pointer.
  if (tempCursor_) return tempCursor_->GetRightEdge();
  TAnimationFrameSource* frames = registry_.GetServices().animationFrames.Find();
  TPoint framePosition;
  int32_t width = 0, height = 0;
  if (cursorAnimation_ && frames && frames->GetFramePicture(cursorAnimation_, framePosition, width, height)) {
    // The right edge of the cursor picture.
    const TQelObjRef data(frames->GetAnimationData(cursorAnimation_));
    // The picture hangs by its centre point, so the part right of the pointer is the width less
    // the centre: pointer at 100, width 32 and centre 8 give 100 + 32 - 8 = 124.
    return TPoint(position_.x + width - data.GetPoint(fAnimationCenter).x, position_.y);
  }
  // With no running animation or no picture the text starts at the pointer itself.
  return position_;
}

void TCursorControl::Draw() {
  DropRunning(waitAnimation_);
  if (!cursorAnimation_ && current_ != kNone) {
    const TCursorEntry& entry = *entries_[current_];
    cursorAnimation_ = Start(entry.Animation(entry.active));
  }
  // The item takes the place of the cursor picture. The cursor's animation keeps running undrawn,
  // ready for when the item is cleared.
  if (tempCursor_) {
    tempCursor_->SetCenter(position_);
    DrawEntities(registry_, tempCursor_->GetEntity());
    return;
  }
  if (cursorAnimation_) DrawRunning(cursorAnimation_);
}

void TCursorControl::DrawWaitCursor() {
  // Starts only once per wait: later calls find the animation running and just draw it. The wait
  // cursor must also have been registered with AddCursor, since its animation comes from the
  // entry.
  if (!waitCursor_.IsNull() && !waitAnimation_) {
    DropRunning(cursorAnimation_);
    for (const auto& entry : entries_)
      if (entry->cursor == waitCursor_) {
        waitAnimation_ = Start(entry->inactiveAnimation);
        break;
      }
  }
  if (waitAnimation_) DrawRunning(waitAnimation_);
}
