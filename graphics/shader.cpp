// What every program does whatever the back end.
#include "graphics/shader.h"

#include "base/log.h"

// A back end that does not override this refuses every source; none of the arguments is looked at.
bool TShader::CompileRuntime(const char*, const char*, bool) {
  LogMessage(kLogError, L"SubSystem doesn't support runtime shaders");
  return false;
}

// v must hold at least count floats; for a refused count, such as 1, it is not read.
bool TShader::SetFloats(const char* name, const float* v, size_t count) {
  switch (count) {
    case 2: SetVec2(name, v[0], v[1]); return true;
    case 3: SetVec3(name, v[0], v[1], v[2]); return true;
    case 4: SetVec4(name, v[0], v[1], v[2], v[3]); return true;
    case 9: SetMat3(name, v); return true;
    case 16: SetMat4(name, v); return true;
    default: return false;
  }
}
