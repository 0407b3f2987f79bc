// The skin's values that components read before any skin exists.
#include "gui/skin_services.h"

#include "base/process_registries.h"

namespace {
float gUiScale = 1.0f;
TFreetypeFont* gGuiFont = nullptr;
const TProcessRegistry kUiScaleRegistry(L"UI scale", [] { gUiScale = 1.0f; });
}  // namespace

float GetUiScale() { return gUiScale; }
void SetUiScale(float scale) { gUiScale = scale; }

TFreetypeFont* GetGuiFont() { return gGuiFont; }
void SetGuiFont(TFreetypeFont* font) { gGuiFont = font; }
