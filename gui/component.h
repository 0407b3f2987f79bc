// The base of every widget: geometry, flags, style names, event callbacks, and the virtual
// operations through which containers lay out, draw, route input to and clip their children.
#pragma once

#include "base/geometry.h"
#include "gui/events.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class BaseContainer;
class TFreetypeFont;
class TPictureIO;

/// Sizes in GUI pixels; 10000 in a member means not set.
struct FloatSize {
  float width = 0;
  float height = 0;
};
constexpr float kSizeNotSet = 10000.0f;

/// The pointer shapes a component can ask for.
enum CursorKind : int32_t {
  kCursorNone = 0,
  kCursorArrow = 1,
  kCursorIBeam = 2,
  kCursorWait = 3,
  kCursorCrosshair = 4,
  kCursorWaitArrow = 5,
  kCursorSizeNWSE = 6,
  kCursorSizeNESW = 7,
  kCursorSizeWE = 8,
  kCursorSizeNS = 9,
  kCursorSizeAll = 10,
  kCursorNo = 11,
  kCursorHand = 12,
  kCursorCustom = 13,
};

/// A picture as pointer, drawn with its hot spot at the pointer position.
struct CustomCursor {
  TPictureIO* picture = nullptr;  ///< not owned
  int32_t hotX = 0;
  int32_t hotY = 0;
};

/// The screen position of the origin of the component being drawn (main thread only).
extern TFloatPoint DrawOffset;

/// Inclusive on all four edges.
bool FloatRectContains(const TFloatRect& rect, float x, float y);
/// The overlap of two rectangles; 0 x 0 when they do not overlap.
TFloatRect IntersectFloatRects(const TFloatRect& a, const TFloatRect& b);
TFloatRect InflateFloatRect(const TFloatRect& rect, float n);
/// Grows the rectangle to reach the point.
TFloatRect ExtendFloatRect(const TFloatRect& rect, TPoint point);

class Component : public EventHandler {
public:
  using Callback = std::function<bool(Event*)>;
  struct HandlerEntry {
    int32_t eventType = -1;  ///< -1 matches every type
    Callback callback;
  };

  explicit Component(const char* styleClass);
  /// Tells the parent first, so that it forgets this component.
  ~Component() override;

  /// The callbacks for the event's type in registration order, until one returns true.
  bool HandleEvent(Event* event) override;
  virtual void Draw() {}
  virtual void Layout();
  virtual void ResetStyle();
  virtual void SetSize(int width, int height) {
    (void)width;
    (void)height;
  }
  virtual void LocalToGlobal(int* x, int* y);
  virtual void NotifyChanged() { FireChangeEvent(); }
  virtual bool DispatchEvent(Event* event) { return HandleEvent(event); }
  virtual void CalcMinSize() {}
  virtual void OnChildRemoved(Component* child) { (void)child; }
  /// The style classes from the root down to this component.
  virtual void GetStyleClasses(std::vector<std::string>& classes);
  virtual int32_t GetCursor(CustomCursor** custom);
  /// A rectangle in this component's coordinates: moved by the own position and passed up;
  /// the root clips to it.
  virtual void PushClipRect(TFloatRect rect);
  virtual void SetEnabled(bool on) { enabled = on; }
  virtual Component* GetComponentAt(float x, float y);
  virtual Component* GetFocused() { return this; }
  virtual BaseContainer* GetRoot();
  virtual void RequestLayout();
  virtual void DrawDebug();
  /// A press on a switchable leaves the focus to what it shows.
  virtual bool IsSwitchable() const { return false; }

  /// The callback must not be empty.
  void AddHandler(int32_t eventType, Callback callback);
  void SetBounds(const TFloatRect& rect) { bounds = rect; }
  void SetPosition(int x, int y);
  TFloatPoint GetPosition() const { return {bounds.x, bounds.y}; }
  FloatSize GetSize() const { return {bounds.width, bounds.height}; }
  FloatSize GetMinSize() const { return minSize; }
  /// Multiplied by the UI scale where set; containers then keep it.
  void SetMinSize(float width, float height);
  void SetStyleClass(const char* name) { styleClass = name ? name : ""; }
  void SetStyleId(const char* name) { styleId = name ? name : ""; }
  void SetCursorKind(int32_t kind) { cursorKind = kind; }
  /// Not owned; the kind becomes kCursorCustom.
  void SetCursor(CustomCursor* cursor);
  void SetVisible(bool on) { visible = on; }
  void Hide() { visible = false; }
  bool IsVisible() const { return visible; }
  void Disable() { enabled = false; }
  /// This component and every ancestor are enabled.
  bool IsEnabled() const;
  Component* GetParent() const { return parent; }
  void SetParent(Component* component) { parent = component; }
  bool IsHovered() const;
  bool HasFocus() const;
  bool HasCapture() const;
  /// Makes this the focused child of its parent (when it is not already) and runs its own
  /// Change callbacks.
  void FireChangeEvent();
  void CaptureMouse();
  void ReleaseMouse();
  /// The own bounds as clip rectangle.
  void PushClip();
  /// Deleted by the root before it handles the next input event.
  void DeleteLater();

  TFloatRect bounds;
  FloatSize baseMinSize;
  FloatSize minSize{kSizeNotSet, kSizeNotSet};
  std::vector<HandlerEntry> handlers;
  Component* parent = nullptr;
  TPoint scrollOffset;
  Component* scrollOwner = nullptr;
  int32_t cursorKind = kCursorNone;
  CustomCursor* customCursor = nullptr;
  bool visible = true;
  bool enabled = true;
  bool layoutDirty = false;
  bool minSizeSet = false;
  std::string styleClass;
  std::string styleId;

protected:
  /// The debug outline at DrawOffset with a text in the default font.
  void DrawDebugFrame(const std::string& text);
  /// What a container's child pointers say of this component; null without a parent.
  Component* ParentHovered() const;
  Component* ParentFocused() const;
  Component* ParentCapture() const;
};

/// Gives the font the background colour of the first of the component and its ancestors (six
/// at most) whose style has one; the font keeps its own when none has.
void ApplyTextBackground(Component* component, TFreetypeFont& font);

/// The global root; null when none exists.
BaseContainer* GetGlobalRoot();
