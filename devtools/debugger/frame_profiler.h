// The frame profiler: the named, nested, timed sections of one frame and those of background
// threads, written as one frame record. Times are start minus end, so never positive.
#pragma once

#include "base/profile_sections.h"
#include "base/thread.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

struct ProfileSection {
  int category = 0;
  double begin = 0;
  std::string name;
  double offset = 0;
  double duration = 0;
  int threadId = -1;
  bool open = true;
  std::vector<std::unique_ptr<ProfileSection>> children;
};

class TFrameProfiler {
public:
  TFrameProfiler();

  /// id below 0: a main-thread section nested in the innermost open one; otherwise a section of
  /// the background thread id (any thread).
  void Begin(int category, const std::string& name, int id);
  /// id below 0 closes the innermost open main-thread section; otherwise the latest section
  /// still open of thread id in this frame. Nothing to close: nothing happens.
  void End(int id);
  /// The frame's record, then a new frame begins. Sections still open are closed here, so a
  /// later End finds nothing rather than a newer section. Main thread.
  std::string TakeFrame();

private:
  std::unique_ptr<ProfileSection> NewSection(int category, const std::string& name, int id) const;

  std::vector<std::unique_ptr<ProfileSection>> topSections_;
  std::vector<ProfileSection*> openSections_;
  TMutex threadSectionLock_;
  std::vector<std::unique_ptr<ProfileSection>> threadSections_;
  // Read by background threads while the main thread starts a new frame.
  std::atomic<double> frameStart_;
};
