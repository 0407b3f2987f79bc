// The master control's services, signals, handler registries and cursor-edge scrolling.
#include "app/master_control.h"

#include "actions/running_actions.h"
#include "app/cursor_control.h"
#include "app/game_controllers.h"
#include "app/scene_control.h"
#include "assets/fonts/fontmanager.h"
#include "base/tstring.h"
#include "data/game/game_fields.h"
#include "data/quenvaline.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "graphics/renderer.h"
#include "platform/store/game_client_sdk.h"
#include "scene/interface.h"
#include "sound/backend/soundffmpeg.h"

#include <algorithm>

namespace {

constexpr double kScrollEase = 0.1;  // the share of full speed a smooth step gains or loses

// One axis of an edge-scroll step: towards +1 or -1 while the cursor is in that margin.
void ScrollAxis(float& position, float& velocity, bool forward, bool back, bool smooth, float step) {
  if (forward) {
    velocity = smooth ? static_cast<float>(velocity * (1.0 - kScrollEase) + kScrollEase) : 1.0f;
  } else if (back) {
    velocity = smooth ? static_cast<float>(velocity * (1.0 - kScrollEase) - kScrollEase) : -1.0f;
  } else {
    velocity = smooth ? static_cast<float>(velocity * (1.0 - kScrollEase)) : 0.0f;
    if (velocity == 0.0f) return;
  }
  position += velocity * step;
}

// The lower bound wins when the range is empty.
float ClampToBounds(float value, int start, int length, int view) {
  return std::max(std::min(value, static_cast<float>(start + length - view)), static_cast<float>(start));
}

}  // namespace

TMasterControl::TMasterControl(TEngine& engine)
    : interaction_(TInteractionContext{GetActionStarter()}),
      engine_(engine),
      cursorControl_(std::make_unique<TCursorControl>()),
      gameController_(std::make_unique<TGameController>()),
      loadingControl_(std::make_unique<TLoadingControl>()),
      sound_(std::make_unique<TSoundFFMPEG>()),
      fontManager_(std::make_unique<TFontManager>()),
      gameClients_(std::make_unique<TGameClientSDK>()) {
  gGameClientSDK.Install(gameClients_.get());
}

TMasterControl::~TMasterControl() {
  // The movie's threads play into the sound interface and draw the pause picture.
  movie_.Release();
  cursorControl_.reset();
  gameController_.reset();
  loadingControl_.reset();
  fontManager_.reset();
  sound_.reset();
  if (gGameClientSDK.Find() == gameClients_.get()) gGameClientSDK.Install(nullptr);
  gameClients_.reset();
}

void TMasterControl::SetSoundInterface(std::unique_ptr<TSoundInterface> sound) { sound_ = std::move(sound); }

std::vector<TGInterface*> TMasterControl::ListInterfaces() const {
  std::vector<TGInterface*> interfaces;
  interfaces.reserve(interfaces_.size());
  for (const std::unique_ptr<TGInterface>& interface : interfaces_) interfaces.push_back(interface.get());
  return interfaces;
}

void TMasterControl::HandleSignal(const TSignalMessage& signal, TSignalMessage& result) {
  result.code = 0;
  switch (signal.code) {
    case kSignalLoadingProgress:
      if (!loadingControl_) return;
      loadingControl_->SetProgress(signal.value1, signal.value2);
      if (!gRenderer) return;
      gRenderer->BeginFrame(true, 0);
      loadingControl_->Paint();
      gRenderer->EndFrame(true, true);
      return;
    case kSignalMainLoop:
      MainLoop();
      return;
    default:
      return;
  }
}

bool TMasterControl::TakeDropNextClick() {
  const bool drop = dropNextClick_;
  dropNextClick_ = false;
  return drop;
}

void TMasterControl::StartLoadingScreen() {
  if (!loadingControl_) return;
  loadingScreen_.screenSize = screenSize_;
  loadingControl_->Setup(loadingScreen_, sound_.get());
}

void TMasterControl::ScrollAtCursorEdge(int frameMs) {
  if (quitRequested_ || !gameDatabase_) return;
  TQelObjRef game = gameDatabase_->GetGameObjectRef();
  smoothScrolling_ = game.GetBool(fGameSmoothScrolling);
  cursorInMargin_ = false;
  RSceneScroll* scroll = scene_ ? GetRegistry().Get<RSceneScroll>(scene_->GetSceneEntity()) : nullptr;
  if (!scroll) return;
  float x = scroll->scrollX, y = scroll->scrollY;
  if (scroll->scrollOnEdges) {
    const int h = game.GetInt(fGameCursorHorizontalScrollDistance);
    const int v = game.GetInt(fGameCursorVerticalScrollDistance);
    const int cx = cursorPosition_.x, cy = cursorPosition_.y;
    const int width = screenSize_.width, height = screenSize_.height;
    cursorInMargin_ = cx <= h || cx >= width - h || cy <= v || cy >= height - v;
    const float step = scrollSpeed_ * static_cast<float>(frameMs);
    ScrollAxis(x, velocityX_, cx >= width - h && x + static_cast<float>(width) < static_cast<float>(scroll->sceneWidth),
               x > 0 && cx <= h, smoothScrolling_, step);
    ScrollAxis(y, velocityY_, cy >= height - v && y + static_cast<float>(height) < static_cast<float>(scroll->sceneHeight),
               y > 0 && cy <= v, smoothScrolling_, step);
  }
  x = ClampToBounds(x, scroll->areaX, scroll->areaWidth, scroll->viewWidth);
  y = ClampToBounds(y, scroll->areaY, scroll->areaHeight, scroll->viewHeight);
  scroll->scrollX = x;
  scroll->scrollY = y;
  game.SetPoint(fGameScrollPosition, TPoint(static_cast<int>(x), static_cast<int>(y)), smChangedSilent);
}
