// What games set for text drawing through their scripts; the scripting layer installs it.
#pragma once

#include "base/service.h"

#include <cstdint>
#include <vector>

class TTextDrawSettings {
public:
  /// 1-based into the renderer's game shaders; 0, or an id beyond them, is the font's own shader.
  virtual int32_t GetFontShaderId() const = 0;
  /// One number per glyph drawn with the game shader.
  virtual const std::vector<int32_t>& GetFontShaderIndices() const = 0;
  /// Text is kept on the screen only while it holds exactly 9 numbers.
  virtual const std::vector<float>& GetTextMatrix() const = 0;

protected:
  ~TTextDrawSettings() = default;
};
/// Nothing installed means the defaults: the font's own shader and no clamping.
extern TServiceSlot<TTextDrawSettings> gTextDrawSettings;
