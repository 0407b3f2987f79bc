// The active back end and the blend-factor numbers shared by the back ends.
#include "graphics/graphicssubsystem.h"

TGraphicsSubSystem* gGraphicsSubSystem = nullptr;

TBlendFactor BlendFactorFromNumber(int number) {
  if (number < kBlendZero || number > kBlendSrcAlphaSaturate) return kBlendZero;
  return static_cast<TBlendFactor>(number);
}
