// A script behaviour whose hooks do nothing, for tests and benchmarks to derive from.
#pragma once

#include "scene/behaviour_components.h"

struct TQuietBehaviour : TComponentBehaviour {
  void Awake() override {}
  void OnDestroy() override {}
  void Update(void*) override {}
  void FixedUpdate() override {}
  void MouseEvent(const TBehaviourMouseEvent&) override {}
  bool OverridesRender() override { return false; }
};
