// A widget whose event handling, drawing and destruction its owner supplies as callbacks: the
// console's live previews draw through it.
#pragma once

#include "gui/component.h"
#include "gui/css_skinned_object.h"

#include <functional>

class OverrideableComponent : public Component, public CssSkinnedObject {
public:
  OverrideableComponent() : Component("") {}
  /// destroyOverride runs first, before any part of the component goes.
  ~OverrideableComponent() override;

  /// Every event counts as handled; the handlers added with AddHandler do not run.
  bool HandleEvent(Event* event) override;
  /// Only what drawOverride draws.
  void Draw() override;

  std::function<void(Event*)> eventOverride;
  std::function<void()> drawOverride;
  std::function<void()> destroyOverride;
};
