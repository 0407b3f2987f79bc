// What games set for drawing through their scripts: the text shader, the scene and text
// matrices. The renderer is handed the scripting layer's; none handed means nothing set.
#pragma once

#include <cstdint>
#include <vector>

class TScriptGraphicsSettings {
public:
  /// 1-based into the game shaders of gRendererShared; 0, or an id beyond them, means the
  /// font's own shader.
  virtual int32_t GetFontShaderId() const = 0;
  /// One number per glyph drawn with the game's font shader.
  virtual const std::vector<int32_t>& GetFontShaderIndices() const = 0;
  /// A 3 x 3 column-major matrix multiplied into the scene transform, only while it holds
  /// exactly 9 numbers.
  virtual const std::vector<float>& GetSceneMatrix() const = 0;
  /// Text is kept on the screen only while it holds exactly 9 numbers.
  virtual const std::vector<float>& GetTextMatrix() const = 0;

protected:
  ~TScriptGraphicsSettings() = default;
};
