// Scene scrolling: the view follows its character, travels to a requested point, or moves while
// the cursor stands in a margin, each frame.
#include "app/scene_scroll.h"

#include "app/master_control.h"
#include "app/scene_control.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/component_context.h"
#include "scene/scene.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves the view of the current scene by changing the scroll component on its entity; the
// per-frame steps also store the result as whole pixels in the game's scroll position field.
// UpdateScroll travels towards target_, which is either a requested point or a place that centres
// the character. ScrollAtCursorEdge moves the view from the cursor and sets cursorInMargin_, which
// keeps UpdateScroll from following the character meanwhile. The remaining methods place the view
// at once or reset the target.
constexpr float kPixelsPerSpeedSecond = 960.0f;
constexpr double kScrollEase = 0.1;  // the share of full speed a smooth step gains or loses

// The min first: bounds narrower than the view give their start.
float ClampAxis(float value, int32_t start, int32_t length, int32_t view) {
  // With start 100, length 1000 and view 800 the value stays within 100 to 300. With start 0,
  // length 800 and view 1024 the upper bound is -224, and the outer max gives 0.
  return std::max(static_cast<float>(start), std::min(value, static_cast<float>(start + length - view)));
}

// Without a frame the character counts as a rectangle of no size at its position, so the callers'
// distance sums still work.
TRect FrameOf(TCharacterFrames* frames, const TQelObjRef& character) {
  const TRect rect = frames ? frames->GetScaledFrameRect(character) : TRect();
  if (rect.width > 0 || rect.height > 0) return rect;
  const TPoint position = character.GetPoint(fCharacterPosition);
  return TRect(position.x, position.y, 0, 0);
}

TPoint Truncated(float x, float y) { return TPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)); }

// One axis of an edge-scroll step: towards +1 or -1 while the cursor is in that margin.
void ScrollAxis(float& position, float& velocity, bool forward, bool back, bool smooth, float step) {
  if (forward) {
    // Each step closes a tenth of the gap to full speed: from rest the velocity runs 0.1, 0.19,
    // 0.271. It depends on the number of calls, not on the time passed.
    velocity = smooth ? static_cast<float>(velocity * (1.0 - kScrollEase) + kScrollEase) : 1.0f;
  } else if (back) {
    velocity = smooth ? static_cast<float>(velocity * (1.0 - kScrollEase) - kScrollEase) : -1.0f;
  } else {
    // Outside the margins a smooth scroll glides on, keeping nine tenths of its velocity at each
    // step; without smoothing it stops at once.
    velocity = smooth ? static_cast<float>(velocity * (1.0 - kScrollEase)) : 0.0f;
    if (velocity == 0.0f) return;
  }
  position += velocity * step;
}

}  // namespace

// Looked up anew at each call, as the component can be replaced; null when the scene's entity has
// none.
RSceneScroll* TSceneScroller::GetSceneScroll() {
  return sceneControl_.GetSceneContext().components.registry.Get<RSceneScroll>(sceneControl_.GetSceneEntity());
}

// One frame of travel: choose the target, clamp it to the scene, step towards it and store the new
// position. The early returns leave the view where it is, and the result is 0 on each path.
int TSceneScroller::UpdateScroll(int frameMs) {
  TQelObjRef game = game_.GetGameObjectRef();
  const bool scrollTo = game.GetBool(fGameScrollTo);
  const TQelObjRef current = game.GetLink(fGameCurrentCharacter);
  const TQelObjRef sceneData = sceneControl_.GetCurrentSceneData();
  // A requested scroll goes ahead regardless of these; following waits while the cursor is in a
  // margin or the current character is in another scene.
  if (!scrollTo && (cursorInMargin_ || current.IsNull() || current.GetLink(fCharacterScene) != sceneData))
    return 0;
  RSceneScroll* scroll = GetSceneScroll();
  if (!scroll || sceneControl_.GetCurrentScene()->IsMenu() || motion_.character.IsNull() ||
      sceneControl_.IsInTransition() || master_.IsMoviePlaying())
    return 0;
  const TFloatPoint cur{scroll->scrollX, scroll->scrollY};
  const TRect rect = FrameOf(master_.GetSlots().characterFrames.Find(), motion_.character);
  const int32_t maxX = scroll->sceneWidth - scroll->viewWidth;
  const int32_t maxY = scroll->sceneHeight - scroll->viewHeight;

  // Starts from the last target, so a travel already begun goes on when the character no longer
  // asks for a new one.
  TFloatPoint target = target_;
  if (scrollTo) {
    const TPoint point = game.GetPoint(fGameScrollToPoint);
    target = TFloatPoint{static_cast<float>(point.x), static_cast<float>(point.y)};
  } else {
    if (!game.GetBool(fGameScrollCenterCharacter)) return 0;
    const int32_t cx = std::min(rect.x + rect.width / 2 - scroll->viewWidth / 2, maxX);
    const int32_t cy = std::min(rect.y + rect.height / 2 - scroll->viewHeight / 2, maxY);
    const float h = static_cast<float>(game.GetInt(fGameHorizontalScrollDistance));
    const float v = static_cast<float>(game.GetInt(fGameVerticalScrollDistance));
    const float right = static_cast<float>(rect.x + rect.width - 1), bottom = static_cast<float>(rect.y + rect.height - 1);
    const float left = static_cast<float>(rect.x), top = static_cast<float>(rect.y);
    // A new target is set only when the character comes too near a border of the view. With the
    // view at 0, 1024 wide, a distance of 200 and a frame from 800 to 850, 850 + 200 exceeds 1024,
    // so x aims at 800 + 25 - 512 = 313.
    if (right + h - cur.x > static_cast<float>(scroll->viewWidth) || left - h - cur.x < 0 ||
        bottom + v - cur.y > static_cast<float>(scroll->viewHeight) || top - v - cur.y < 0)
      target = TFloatPoint{static_cast<float>(std::max(cx, 0)), static_cast<float>(std::max(cy, 0))};
  }
  // In a scene smaller than the view the upper bound is negative, and the outer max gives 0.
  target.x = std::max(0.0f, std::min(target.x, static_cast<float>(maxX)));
  target.y = std::max(0.0f, std::min(target.y, static_cast<float>(maxY)));
  SetScrollTarget(target.x, target.y);

  // Closes a requested scroll and sets edge scrolling back to what the scene's data says. It
  // captures scroll by reference, so it uses the pointer fetched again below.
  const auto arrive = [&] {
    if (!game.GetBool(fGameScrollTo)) return;
    game.SetBool(fGameScrollTo, false, smChangedSilent);
    scroll->scrollOnEdges = sceneData.GetBool(fSceneScrollOnEdges);
  };
  if (scrollTo) {
    // Stores the clamped point, so the field holds a place within the scene's bounds.
    game.SetPoint(fGameScrollToPoint, Truncated(target.x, target.y), smChanged);
    // The write may have run the reactions, which can replace the scene's scroll component.
    scroll = GetSceneScroll();
    if (!scroll) return 0;
  }
  TFloatPoint next = cur;
  // The exact comparison works because the last step below assigns the target itself.
  if (target.x == cur.x && target.y == cur.y) {
    arrive();
    StopMotion();
  } else {
    const float speed = speed_ * kPixelsPerSpeedSecond;
    TFloatPoint& direction = motion_.direction;
    // A travel under way has a direction of length 1, so a shorter one means a start from rest,
    // and the ease-in begins again.
    if (std::hypot(direction.x, direction.y) < 0.1f) motion_.elapsed = 0.0f;
    const float dx = target.x - cur.x, dy = target.y - cur.y;
    const float distance = std::hypot(dx, dy);
    // The distance is not zero here, as equal points took the branch above.
    direction = TFloatPoint{dx / distance, dy / distance};
    float dt = static_cast<float>(frameMs) * 0.001f;
    motion_.elapsed += dt;
    if (game.GetBool(fGameSmoothScrolling)) {
      // Speed grows with the square root of the time over the first second: half speed after 0.25
      // s. It falls the same way near the target: at speed 960 with 240 pixels left the factor is
      // at most 0.5.
      float ease = motion_.elapsed > 1.0f ? 1.0f : std::sqrt(motion_.elapsed);
      if (distance <= speed) ease = std::min(ease, std::sqrt(distance / speed));
      dt *= ease;
    }
    const float moveX = direction.x * dt * speed, moveY = direction.y * dt * speed;
    // A step that would reach or pass the target lands on it instead, so the view does not swing
    // back and forth. At speed_ 1 a 16 ms step without easing is 15.36 pixels.
    if (distance > std::hypot(moveX, moveY)) {
      next = TFloatPoint{cur.x + moveX, cur.y + moveY};
    } else {
      arrive();
      next = target;
      StopMotion();
    }
  }
  // The scroll area can be narrower than the scene the target was clamped to, so the position is
  // limited once more.
  scroll->scrollX = ClampAxis(next.x, scroll->areaX, scroll->areaWidth, scroll->viewWidth);
  scroll->scrollY = ClampAxis(next.y, scroll->areaY, scroll->areaHeight, scroll->viewHeight);
  game.SetPoint(fGameScrollPosition, Truncated(scroll->scrollX, scroll->scrollY), smChangedSilent);
  return 0;
}

// Takes the target over as it stands, without clamping it or writing the game's scroll position.
void TSceneScroller::ApplyScrollTarget() {
  if (RSceneScroll* scroll = GetSceneScroll()) {
    scroll->scrollX = target_.x;
    scroll->scrollY = target_.y;
  }
}

void TSceneScroller::CenterScrollOnCharacter() {
  TQelObjRef game = game_.GetGameObjectRef();
  const TQelObjRef character = game.GetLink(fGameCurrentCharacter);
  RSceneScroll* scroll = GetSceneScroll();
  if (!scroll || character.IsNull() || character.GetLink(fCharacterScene) != sceneControl_.GetCurrentSceneData())
    return;
  const TPoint position = character.GetPoint(fCharacterPosition);
  // The position (-1, -1) leaves the view where it is; the fields below are still written.
  if (position != TPoint(-1, -1)) {
    TCharacterFrames* frames = master_.GetSlots().characterFrames.Find();
    const TRect rect = frames ? frames->GetScaledFrameRect(character) : TRect();
    // Vertically the middle of the frame is centred, horizontally the position itself. For
    // position x 600, a frame from y 300 with height 200 and a view of 1024 by 768, the view goes
    // to (88, 16) before clamping.
    const int32_t y = rect.width > 0 && rect.height > 0 ? rect.y + (rect.height >> 1) : position.y;
    scroll->scrollX = ClampAxis(static_cast<float>(position.x - (scroll->viewWidth >> 1)), scroll->areaX,
                                scroll->areaWidth, scroll->viewWidth);
    scroll->scrollY = ClampAxis(static_cast<float>(y - (scroll->viewHeight >> 1)), scroll->areaY, scroll->areaHeight,
                                scroll->viewHeight);
  }
  game.SetInt(fGameScrollDirectionHorizontal, 0, smChangedSilent);
  game.SetInt(fGameScrollDirectionVertical, 0, smChangedSilent);
  game.SetPoint(fGameScrollPosition, Truncated(scroll->scrollX, scroll->scrollY), smChangedSilent);
}

void TSceneScroller::JumpToScrollPoint() {
  TQelObjRef game = game_.GetGameObjectRef();
  if (RSceneScroll* scroll = GetSceneScroll()) {
    const TPoint point = game.GetPoint(fGameScrollToPoint);
    scroll->scrollX = ClampAxis(static_cast<float>(point.x), scroll->areaX, scroll->areaWidth, scroll->viewWidth);
    scroll->scrollY = ClampAxis(static_cast<float>(point.y), scroll->areaY, scroll->areaHeight, scroll->viewHeight);
    game.SetPoint(fGameScrollPosition, Truncated(scroll->scrollX, scroll->scrollY), smChangedSilent);
  }
  // Centring comes after the jump and so wins over the requested point when the option is on and
  // the character is in this scene.
  if (game.GetBool(fGameScrollCenterCharacter)) CenterScrollOnCharacter();
  // The request is dropped even without a scroll component, so UpdateScroll does not travel to the
  // point afterwards.
  game.SetBool(fGameScrollTo, false, smChangedSilent);
}

void TSceneScroller::SetScrollPosition(float x, float y) {
  if (RSceneScroll* scroll = GetSceneScroll()) {
    scroll->scrollX = x;
    scroll->scrollY = y;
  }
  // The target moves along with the view; otherwise UpdateScroll could travel back to the old one.
  SetScrollTarget(x, y);
}

void TSceneScroller::RetargetScroll(const TQelObjRef& character) {
  const TQelObjRef game = game_.GetGameObjectRef();
  RSceneScroll* scroll = GetSceneScroll();
  if (!scroll || sceneControl_.GetCurrentScene()->IsMenu() || motion_.character.IsNull() ||
      character != game.GetLink(fGameScrollCharacter) || !game.GetBool(fGameScrollCenterCharacter) ||
      motion_.character.GetLink(fCharacterScene) != sceneControl_.GetCurrentSceneData())
    return;
  // Makes the present position the target, so the view rests until the character nears a border
  // again.
  SetScrollTarget(std::max(0.0f, std::min(scroll->scrollX, static_cast<float>(scroll->sceneWidth - scroll->viewWidth))),
                  std::max(0.0f, std::min(scroll->scrollY, static_cast<float>(scroll->sceneHeight - scroll->viewHeight))));
  StopMotion();
}

void TSceneScroller::ScrollAtCursorEdge(int frameMs) {
  if (master_.IsQuitRequested()) return;
  TQelObjRef game = game_.GetGameObjectRef();
  const bool smooth = game.GetBool(fGameSmoothScrolling);
  // Reset before the component is looked up, so a scene without one does not keep the flag of an
  // earlier frame.
  cursorInMargin_ = false;
  RSceneScroll* scroll = GetSceneScroll();
  if (!scroll) return;
  float x = scroll->scrollX, y = scroll->scrollY;
  if (scroll->scrollOnEdges) {
    const int h = game.GetInt(fGameCursorHorizontalScrollDistance);
    const int v = game.GetInt(fGameCursorVerticalScrollDistance);
    const TPoint cursor = *master_.GetMousePosition();
    const int cx = cursor.x, cy = cursor.y;
    int width = 0, height = 0;
    master_.GetScreenSize(width, height);
    // Counts the margins even where the view can go no further, so following stays off there too.
    // With a width of 1024 and a distance of 20, x up to 20 or from 1004 is inside.
    cursorInMargin_ = cx <= h || cx >= width - h || cy <= v || cy >= height - v;
    // The pixels of a step at full velocity: 16 for speed_ 1 and a 16 ms frame.
    const float step = speed_ * static_cast<float>(frameMs);
    // Each direction also needs room left in the scene; at the border the axis counts as outside
    // the margin, and its velocity fades or drops to 0.
    ScrollAxis(x, velocityX_, cx >= width - h && x + static_cast<float>(width) < static_cast<float>(scroll->sceneWidth),
               x > 0 && cx <= h, smooth, step);
    ScrollAxis(y, velocityY_, cy >= height - v && y + static_cast<float>(height) < static_cast<float>(scroll->sceneHeight),
               y > 0 && cy <= v, smooth, step);
  }
  // Runs with edge scrolling off as well, so the position is held inside the area and stored on
  // each call that gets this far.
  x = ClampAxis(x, scroll->areaX, scroll->areaWidth, scroll->viewWidth);
  y = ClampAxis(y, scroll->areaY, scroll->areaHeight, scroll->viewHeight);
  scroll->scrollX = x;
  scroll->scrollY = y;
  game.SetPoint(fGameScrollPosition, Truncated(x, y), smChangedSilent);
}
