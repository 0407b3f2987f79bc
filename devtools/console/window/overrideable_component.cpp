/*
 * Passes destruction, events and drawing to the owner's callbacks; an empty callback is skipped,
 * since calling one throws.
 */
#include "devtools/console/window/overrideable_component.h"

OverrideableComponent::~OverrideableComponent() {
  if (destroyOverride) destroyOverride();
}

bool OverrideableComponent::HandleEvent(Event* event) {
  if (eventOverride) eventOverride(event);
  return true;
}

void OverrideableComponent::Draw() {
  if (drawOverride) drawOverride();
}
