// The state that stays process-wide, listed in one place, and the one reset that puts it back
// as a fresh process has it, for tests that run in any order.
//
// What stays process-wide, and why:
//  - The service slots (base/service.h): a lower folder calls a higher one through them; the
//    start-up, the player's services and tests fill and empty them.
//  - The log (base/log.h): its level, its file and the system log writer, which every thread
//    writes to from the first line of the run to the last.
//  - SDL with its one window (MainWindow), the renderer and the graphics back end that the
//    graphics folder reaches as gRenderer and gGraphicsSubSystem: one display per process.
//  - The frame clock and the frame renderer (app/frame_ticks.h, app/frame_renderer.h): the
//    slots through which tests put in a clock and a renderer of their own.
//  - The editor channel and the profiler's thread sections (base/editor_channel.h,
//    base/profile_sections.h): the start-up's debugger, for the whole run, which the log, the
//    remote files and the picture loaders reach from every thread.
//  - The script-behaviour adapters (app/script_behaviour_adapters.cpp): the script side's
//    behaviour handles are process-wide, and so is what they map to; counted, each adapter
//    goes with the last reference to its behaviour, so there is nothing to reset.
// Those that a test may leave filled register how they are emptied (TProcessRegistry);
// ResetProcessRegistries empties them all.
#pragma once

#include <vector>

class TProcessRegistry {
public:
  /// Joins the list for as long as it lives; reset empties the registry.
  TProcessRegistry(const wchar_t* name, void (*reset)());
  ~TProcessRegistry();
  TProcessRegistry(const TProcessRegistry&) = delete;
  TProcessRegistry& operator=(const TProcessRegistry&) = delete;

  const wchar_t* GetName() const { return name_; }
  void Reset() const { reset_(); }

private:
  const wchar_t* name_;
  void (*reset_)();
};

/// Every registry that exists now, in the order they were made.
const std::vector<const TProcessRegistry*>& GetProcessRegistries();

/// Empties every registry, the last made first.
void ResetProcessRegistries();
