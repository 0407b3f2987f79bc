// The skin's values that components read before any skin exists.
#include "gui/skin_services.h"

namespace {
float gUiScale = 1.0f;
TFreetypeFont* gGuiFont = nullptr;
}  // namespace

float GetUiScale() { return gUiScale; }
void SetUiScale(float scale) { gUiScale = scale; }

TFreetypeFont* GetGuiFont() { return gGuiFont; }
void SetGuiFont(TFreetypeFont* font) { gGuiFont = font; }
