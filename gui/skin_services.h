// What components ask of the skin and of their style part, which the style-sheet side of the
// toolkit provides: the UI scale, the default font and the resolution of a widget's style.
#pragma once

#include <cstdint>

class TFreetypeFont;

/// The skin's UI scale, by which the scaled sizes are multiplied; 1 until a skin sets it.
float GetUiScale();
void SetUiScale(float scale);

/// The toolkit's default font (not owned); null until a skin loads one.
TFreetypeFont* GetGuiFont();
void SetGuiFont(TFreetypeFont* font);

/// The style part of a widget; a component that also derives from it has its style resolved
/// by Layout and dropped by ResetStyle.
class StyledObject {
public:
  /// Resolves the style once, until ClearFaces.
  virtual void ApplyStyle() = 0;
  virtual void ClearFaces() = 0;
  /// The resolved background colour (packed), -1 for none.
  virtual int32_t GetResolvedBackground() const = 0;

protected:
  ~StyledObject() = default;
};
