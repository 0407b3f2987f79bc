// What every program does whatever the back end.
#include "graphics/shader.h"

#include "base/log.h"

bool TShader::CompileRuntime(const char*, const char*, bool) {
  LogMessage(kLogError, L"SubSystem doesn't support runtime shaders");
  return false;
}
