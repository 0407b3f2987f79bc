// TCursorControl: the game's mouse cursor, its wait cursor and the item that follows the pointer.
#pragma once

#include "data/qelobjref.h"
#include "scene/entity_owner.h"

#include <cstdint>
#include <memory>
#include <vector>

struct TComponentContext;
class TRunningAnimations;
class TGAnimation;
class TItem;

/// One cursor of the game with its two animations.
struct TCursorEntry {
  TQelObjRef activeAnimation;
  TQelObjRef inactiveAnimation;
  bool active = false;
  /// Object ids of the buttons whose cursor this is.
  std::vector<int32_t> buttonIds;
  TQelObjRef cursor;

  const TQelObjRef& Animation(bool activeForm) const { return activeForm ? activeAnimation : inactiveAnimation; }
};

class TCursorControl : public TEntityOwner {
public:
  /// The context's animations run the cursor's, and its temporary item is made with it; the
  /// running animations preload the cursors' and outlive the control.
  TCursorControl(const TComponentContext& components, TRunningAnimations& animations);
  ~TCursorControl() override;
  TCursorControl(const TCursorControl&) = delete;
  TCursorControl& operator=(const TCursorControl&) = delete;

  /// Once per cursor object: a second registration changes nothing. Leaves no cursor current.
  void AddCursor(const TQelObjRef& cursor);
  /// The button shows the cursor; nothing when the cursor is not registered.
  void AddButton(const TQelObjRef& cursor, const TQelObjRef& button);
  void SetWaitCursor(const TQelObjRef& cursor) { waitCursor_ = cursor; }
  void ClearCursors();
  /// By a cursor object (unknown: none current) or by a button (the first of its cursors that
  /// is not current; none: nothing changes); other objects change nothing.
  void SetCursor(bool active, const TQelObjRef& object);
  /// SetCursor keeping the current entry's active or inactive form.
  void SetCursorByState(const TQelObjRef& object);
  /// The current cursor object; an empty handle when none is current.
  const TQelObjRef& GetCurrentCursor() const;
  void SetActive() { SetForm(true); }
  void SetInactive() { SetForm(false); }
  void SetPosition(int x, int y) { position_ = TPoint(x, y); }
  TPoint GetPosition() const { return position_; }
  TPoint GetTextAnchor() const;
  void Draw();
  void DrawWaitCursor();

  void SetTempCursor(const TQelObjRef& item);
  /// The cursor comes back in its active form when the pointer is over an interaction target.
  void ClearTempCursor(bool overTarget);
  bool HasTempCursor() const { return tempCursor_ != nullptr; }

  const std::vector<std::unique_ptr<TCursorEntry>>& GetEntries() const { return entries_; }
  /// The current entry, or null.
  const TCursorEntry* GetCurrentEntry() const { return current_ < entries_.size() ? entries_[current_].get() : nullptr; }
  TGAnimation* GetCursorAnimation() const { return cursorAnimation_; }
  TGAnimation* GetWaitAnimation() const { return waitAnimation_; }

  /// Clear: the wait cursor shows instead, and clicks and hover are ignored.
  bool interaction = true;
  /// Cleared while a scene changes.
  bool shown = true;

private:
  static void OnAnimationRemoved(TCursorControl& control, void* animation);
  void SetForm(bool active);
  /// The animation started for the control's entity, or null.
  TGAnimation* Start(const TQelObjRef& animation);
  void DropRunning(TGAnimation*& running);
  void DrawRunning(TGAnimation* running);
  void DeleteEntries();

  const TComponentContext& components_;  // the game control's
  TRunningAnimations& animations_;
  std::vector<std::unique_ptr<TCursorEntry>> entries_;
  static constexpr size_t kNone = SIZE_MAX;
  size_t current_ = kNone;
  TPoint position_;
  TGAnimation* cursorAnimation_ = nullptr;
  TGAnimation* waitAnimation_ = nullptr;
  TQelObjRef waitCursor_;
  std::unique_ptr<TItem> tempCursor_;
};
