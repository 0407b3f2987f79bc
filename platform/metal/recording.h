// The stand-in's own state: the text of every call made on it, names for its objects, and the
// settings a test gives it (what the system reports, what it refuses).
#pragma once

#include <string>

namespace mtl {

struct TStandInSettings {
  std::string osRelease;  ///< "kern.osrelease"; empty: the running kernel's release
  bool noDevice = false;  ///< MTLCreateSystemDefaultDevice gives none
  bool noDrawable = false;  ///< the layer gives no drawable
  bool refusePipelines = false;  ///< every pipeline state creation fails
  std::string libraryError;  ///< when set, every library compile fails with this description
  double windowWidth = 320, windowHeight = 240;  ///< the key window's frame, in points
  double nativeScale = 2;  ///< the screen's pixels per point
};

/// What the next calls will see; ResetStandIn restores the defaults.
TStandInSettings& StandInSettings();

/// Appends one line to the recording.
void Record(const std::string& line);
/// The recording since the last take, one call a line; it starts empty again.
std::string TakeRecording();
/// A fresh name for an object of that kind: kind followed by 1, 2, ... in creation order.
std::string NewObjectName(const std::string& kind);
/// Empties the recording, restarts the names, forgets the key window and restores the settings.
void ResetStandIn();

}  // namespace mtl
