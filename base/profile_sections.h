// What lower layers tell the frame profiler of their background threads' work; the debugger
// installs it, and without frame profiling each call costs it a flag test.
#pragma once

#include "base/service.h"

/// The profiler's section categories.
enum ProfileCategory { pcLoading = 1, pcLua = 2, pcDraw = 3, pcLogic = 4 };

class TProfileSections {
public:
  /// A section of thread id: -1 the main thread (nested in its open section), 0 or more a
  /// background thread's number; name is UTF-8, copied only while profiling.
  virtual void BeginThreadSection(int category, const char* name, int id) = 0;
  /// Closes the main thread's innermost section (id -1) or thread id's latest of this frame,
  /// if any.
  virtual void EndThreadSection(int category, int id) = 0;

protected:
  ~TProfileSections() = default;
};
extern TServiceSlot<TProfileSections> gProfileSections;

/// A section for the scope, when the profiler is installed.
class TProfileSectionScope {
public:
  TProfileSectionScope(int category, const char* name, int id)
      : sections_(gProfileSections.Find()), category_(category), id_(id) {
    if (sections_) sections_->BeginThreadSection(category, name, id);
  }
  ~TProfileSectionScope() {
    if (sections_) sections_->EndThreadSection(category_, id_);
  }
  TProfileSectionScope(const TProfileSectionScope&) = delete;
  TProfileSectionScope& operator=(const TProfileSectionScope&) = delete;

private:
  TProfileSections* sections_;
  int category_;
  int id_;
};
