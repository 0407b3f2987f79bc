// The shaders that the console's shader command compiled, as the entity helpers see them.
#pragma once

#include "base/service.h"

#include <cstdint>

class TShader;

/// In creation order: shader id n (n >= 1) names entry n - 1.
class TScriptShaderList {
public:
  virtual int32_t Count() const = 0;
  virtual TShader* At(int32_t index) const = 0;
  virtual bool IsValid(int32_t index) const = 0;

protected:
  ~TScriptShaderList() = default;
};
/// The console installs it; without it no script shader resolves.
extern TServiceSlot<TScriptShaderList> gScriptShaderList;
