// The one root of the widget tree: its top-level windows (some modal), the clip stack behind
// the back end's scissor, the pointer shape, draw callbacks, one-shot calls after the draw,
// and the deletion of what waits once no event is being handled.
#pragma once

#include "gui/container.h"
#include "gui/cursors.h"

#include <functional>
#include <memory>
#include <vector>

class BaseContainer : public Container {
public:
  /// Becomes the process-wide root.
  BaseContainer();
  /// Deletes what waits for deletion, the windows, then the children.
  ~BaseContainer() override;

  bool HandleEvent(Event* event) override;
  /// The whole frame.
  void Draw() override;
  void Layout() override;
  void SetSize(int width, int height) override;
  void LocalToGlobal(int*, int*) override {}
  bool DispatchEvent(Event* event) override { return HandleEvent(event); }
  void OnChildRemoved(Component* child) override;
  /// In root coordinates.
  void PushClipRect(TFloatRect rect) override;
  Component* GetComponentAt(float x, float y) override;
  BaseContainer* GetRoot() override { return this; }
  void RequestLayout() override { layoutDirty = true; }
  void DrawDebug() override;

  /// Owned from now on; moved into the root when it sticks out.
  void ShowWindow(Component* window);
  /// Owned from now on; nothing below it sees input while it is shown.
  void ShowModal(Component* window);
  void Remove(Component* component);
  /// Deleted before the next input event.
  void CloseLater(Component* window);
  bool IsWindow(const Component* component) const;
  bool HasVisibleModal() const;
  /// Called every frame after the windows; one entry per key.
  void AddDrawCallback(const void* key, std::function<void()> callback);
  void RemoveDrawCallback(const void* key);
  /// Runs once at the end of the next draw; the last queued runs first.
  void CallAfterDraw(std::function<void()> call);
  void PopClipRect();
  /// The innermost clip rectangle, y from the bottom; the whole root when there is none.
  TRect GetClipRect() const;
  void ReapplyClip();
  /// Replaces SDL's pointer (for tests); not null.
  void SetCursorPlatform(std::unique_ptr<CursorPlatform> platform) { cursorPlatform_ = std::move(platform); }

  struct DrawCallback {
    const void* key = nullptr;
    std::function<void()> callback;
  };

  std::vector<Component*> windows;
  std::vector<Component*> deleteList;
  std::vector<bool> modal;
  bool windowsChanged = false;
  int32_t shownCursorKind = kCursorNone;
  CustomCursor* shownCustomCursor = nullptr;
  TFloatPoint mousePos;
  std::vector<DrawCallback> drawCallbacks;
  std::vector<TFloatRect> clipStack;
  std::vector<std::function<void()>> afterDrawCalls;

private:
  void DeleteWaiting();
  /// The root's own children after the windows had their turn.
  bool RouteToWindow(Component* window, bool isModal, Event* event);
  void HoverWindow(Component* window);
  void SendMoveAtPointer(Component* window);
  void ApplyScissor(const TFloatRect& rect);
  void UpdateCursor();
  void EraseWindow(Component* window);

  std::unique_ptr<CursorPlatform> cursorPlatform_;
  bool shuttingDown_ = false;
  /// Events being handled now, one inside the other.
  int handling_ = 0;
};
