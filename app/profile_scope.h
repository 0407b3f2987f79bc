// A main-thread frame section for the length of a scope; costs a flag test without frame
// profiling.
#pragma once

#include "devtools/debugger/script_debugger.h"

#include <string>

class TProfileScope {
public:
  /// Null debugger: no section.
  TProfileScope(TScriptDebugger* debugger, int category, const std::string& name) : debugger_(debugger) {
    if (debugger_) debugger_->BeginProfileSection(category, name, -1);
  }
  ~TProfileScope() {
    if (debugger_) debugger_->EndProfileSection(0, -1);
  }
  TProfileScope(const TProfileScope&) = delete;
  TProfileScope& operator=(const TProfileScope&) = delete;

private:
  TScriptDebugger* debugger_;
};
