// The cursor's entries, which of them shows in which form, and the wait and item cursors.
#include "app/cursor_control.h"

#include "app/cursor_services.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/draw_pass.h"
#include "scene/item.h"

#include <algorithm>

TServiceSlot<TCursorServices> gCursorServices(L"cursor services");

namespace {

const TQelObjRef kNoCursor;

// Cursor animations loop for as long as they show, under the cursor's name.
void PrepareAnimation(TQelObjRef& animation, const TQelObjRef& cursor, const char* form) {
  if (animation.IsNull()) return;
  animation.SetInt(fAnimationNumberOfLoops, 0, smChanged);
  animation.SetName(TCharString((std::string(cursor.GetName().CStr()) + form).c_str()));
}

}  // namespace

TCursorControl::TCursorControl() {
  RegisterEntityEventHandler<TCursorControl, AnimationRemovedEvent, &TCursorControl::OnAnimationRemoved>();
  SubscribeEvents(ReceiverTypeId<TCursorControl>());
}

TCursorControl::~TCursorControl() {
  DestroyOwnEntity();
  tempCursor_.reset();
  DeleteEntries();
  waitCursor_.Release();
}

void TCursorControl::OnAnimationRemoved(TCursorControl& control, void* animation) {
  if (animation == control.cursorAnimation_) control.cursorAnimation_ = nullptr;
  if (animation == control.waitAnimation_) control.waitAnimation_ = nullptr;
}

void TCursorControl::DeleteEntries() {
  TCursorServices* services = gCursorServices.Find();
  for (const auto& entry : entries_) {
    if (!services) continue;
    services->UnloadAnimation(entry->activeAnimation);
    services->UnloadAnimation(entry->inactiveAnimation);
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
  if (TCursorServices* services = gCursorServices.Get()) {
    services->PreloadAnimation(entry->activeAnimation);
    services->PreloadAnimation(entry->inactiveAnimation);
  }
  entries_.push_back(std::move(entry));
  current_ = kNone;
}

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
  cursorAnimation_ = nullptr;
  waitAnimation_ = nullptr;
  waitCursor_.Release();
}

void TCursorControl::SetCursor(bool active, const TQelObjRef& object) {
  if (object.IsNull()) return;
  size_t target = kNone;
  const TObjectKey& key = object.GetKey();
  if (key.tableId == eCursors) {
    current_ = kNone;
    for (size_t i = 0; i < entries_.size() && target == kNone; ++i)
      if (entries_[i]->cursor == object) target = i;
  } else if (key.tableId == eButtons) {
    for (size_t i = 0; i < entries_.size() && target == kNone; ++i) {
      const std::vector<int32_t>& ids = entries_[i]->buttonIds;
      if (i != current_ && std::find(ids.begin(), ids.end(), key.objectId) != ids.end()) target = i;
    }
  }
  if (target == kNone) return;
  TCursorServices* services = gCursorServices.Get();
  if (cursorAnimation_) {
    if (services) services->HideAnimation(cursorAnimation_);
    cursorAnimation_ = nullptr;
  }
  current_ = target;
  TCursorEntry& entry = *entries_[target];
  entry.active = active;
  if (services) cursorAnimation_ = services->StartAnimation(entity_, entry.Animation(active));
}

void TCursorControl::SetCursorByState(const TQelObjRef& object) {
  const TCursorEntry* entry = GetCurrentEntry();
  SetCursor(entry && entry->active, object);
}

const TQelObjRef& TCursorControl::GetCurrentCursor() const {
  const TCursorEntry* entry = GetCurrentEntry();
  return entry ? entry->cursor : kNoCursor;
}

void TCursorControl::DropRunning(TGAnimation*& running) {
  if (!running) return;
  if (TCursorServices* services = gCursorServices.Get()) services->RemoveOwner(running, entity_);
  running = nullptr;
}

void TCursorControl::SetForm(bool active) {
  if (current_ == kNone || entries_[current_]->active == active) return;
  TCursorEntry& entry = *entries_[current_];
  entry.active = active;
  DropRunning(cursorAnimation_);
  if (TCursorServices* services = gCursorServices.Get())
    cursorAnimation_ = services->StartAnimation(entity_, entry.Animation(active));
}

void TCursorControl::SetTempCursor(const TQelObjRef& item) {
  tempCursor_.reset();
  if (item.IsNull()) return;
  tempCursor_ = std::make_unique<TItem>(item, false);
}

void TCursorControl::ClearTempCursor() {
  if (!tempCursor_) return;
  tempCursor_.reset();
  if (current_ == kNone) return;
  TCursorServices* services = gCursorServices.Get();
  SetForm(services && services->HasInteractionTarget());
}

TPoint TCursorControl::GetTextAnchor() const {
  // The text starts right of the item, half its picture width from the pointer.
  if (tempCursor_) return tempCursor_->GetRightEdge();
  TCursorServices* services = gCursorServices.Find();
  const TCursorEntry* entry = GetCurrentEntry();
  if (cursorAnimation_ && entry && services) {
    const int width = services->GetPictureWidth(cursorAnimation_);
    if (width >= 0)
      return TPoint(position_.x + width - entry->Animation(entry->active).GetPoint(fAnimationCenter).x, position_.y);
  }
  return position_;
}

void TCursorControl::Draw() {
  TCursorServices* services = gCursorServices.Get();
  DropRunning(waitAnimation_);
  if (services && !cursorAnimation_ && current_ != kNone) {
    const TCursorEntry& entry = *entries_[current_];
    cursorAnimation_ = services->StartAnimation(entity_, entry.Animation(entry.active));
  }
  if (tempCursor_) {
    tempCursor_->SetCenter(position_);
    DrawEntities(tempCursor_->GetEntity());
    return;
  }
  if (services && cursorAnimation_) services->DrawAnimation(cursorAnimation_, position_);
}

void TCursorControl::DrawWaitCursor() {
  TCursorServices* services = gCursorServices.Get();
  if (!services) return;
  if (!waitCursor_.IsNull() && !waitAnimation_) {
    DropRunning(cursorAnimation_);
    for (const auto& entry : entries_)
      if (entry->cursor == waitCursor_) {
        waitAnimation_ = services->StartAnimation(entity_, entry->inactiveAnimation);
        break;
      }
  }
  if (waitAnimation_) services->DrawAnimation(waitAnimation_, position_);
}
