// The values games set through the Lua module "graphics" and the script natives, which text
// drawing reads through the renderer it is handed to.
#pragma once

#include "graphics/scriptgraphics.h"

#include <cstdint>
#include <string>
#include <vector>

class TLuaGraphicsState final : public TScriptGraphicsSettings {
public:
  /// The one state lives for the whole run.
  TLuaGraphicsState() = default;
  TLuaGraphicsState(const TLuaGraphicsState&) = delete;
  TLuaGraphicsState& operator=(const TLuaGraphicsState&) = delete;

  int32_t GetFontShaderId() const override { return fontShaderId; }
  const std::vector<int32_t>& GetFontShaderIndices() const override { return fontShaderIndices; }
  const std::vector<float>& GetSceneMatrix() const override { return matrix1; }
  const std::vector<float>& GetTextMatrix() const override { return textMatrix; }
  /// Back to nothing set, as at the start of the run.
  void Reset();

  int32_t fontShaderId = 0;  ///< "fontShader"
  std::vector<int32_t> fontShaderIndices;  ///< "fontShaderIndizes"
  std::vector<float> matrix1;  ///< "matrix1"
  std::vector<float> textMatrix;  ///< "textMatrix"
  std::vector<float> matrix2;  ///< "matrix2"; stored, nothing reads it
  std::vector<float> invMatrix1;  ///< "invMatrix1"; stored, nothing reads it
  /// The global Lua function that recolours the light-map colour of an object; empty for none.
  std::string lightmapCallback;
};

/// Only on the main thread.
TLuaGraphicsState& LuaGraphicsState();

/// While unlocked, a window-size change takes the window's size as the game's resolution.
void SetAspectRatioUnlocked(bool unlocked);
bool IsAspectRatioUnlocked();
