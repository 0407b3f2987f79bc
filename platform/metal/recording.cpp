// The stand-in's recording, object names and settings.
#include "platform/metal/recording.h"

#include "platform/metal/uikit.h"

#include <map>

namespace mtl {

namespace {

// Keeps settings, recording and name counters in one object, built on first use by State, so a
// single assignment resets them together.
struct TStandIn {
  TStandInSettings settings;
  std::string recording;
  std::map<std::string, int> counters;
};

TStandIn& State() {
  static TStandIn state;
  return state;
}

}  // namespace

TStandInSettings& StandInSettings() { return State().settings; }

void Record(const std::string& line) {
  State().recording += line;
  State().recording += '\n';
}

std::string TakeRecording() {
  std::string text;
  text.swap(State().recording);
  return text;
}

// A kind not seen before starts at 0 in the map and is incremented first, so the first texture is
// "texture1".
std::string NewObjectName(const std::string& kind) { return kind + std::to_string(++State().counters[kind]); }

void ResetStandIn() {
  State() = TStandIn();
  ForgetKeyWindow();
}

}  // namespace mtl
