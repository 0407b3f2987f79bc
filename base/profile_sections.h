// What lower layers tell the frame profiler of their background threads' work; the debugger
// installs it, and without frame profiling each call costs it a flag test.
#pragma once

#include "base/service.h"

/// The profiler's section categories.
enum ProfileCategory { pcLoading = 1, pcLua = 2, pcDraw = 3, pcLogic = 4 };

class TProfileSections {
public:
  /// A section of background thread id (0 or more); name is UTF-8, copied only while profiling.
  virtual void BeginThreadSection(int category, const char* name, int id) = 0;
  /// Closes thread id's latest open section of this frame, if any.
  virtual void EndThreadSection(int category, int id) = 0;

protected:
  ~TProfileSections() = default;
};
extern TServiceSlot<TProfileSections> gProfileSections;
