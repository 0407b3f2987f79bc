// The shaders that the console's shader command compiled, as the entity helpers see them.
#pragma once

#include <cstdint>

class TShader;

/// In creation order: shader id n (n >= 1) names entry n - 1. The console fills its slot;
/// without it no script shader resolves.
class TScriptShaderList {
public:
  virtual int32_t Count() const = 0;
  virtual TShader* At(int32_t index) const = 0;
  virtual bool IsValid(int32_t index) const = 0;

protected:
  ~TScriptShaderList() = default;
};
