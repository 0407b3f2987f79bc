// Renders a bus description offline into raw 32-bit float samples, with no OpenAL:
//   sound_render [--eq FIELD=VALUE]... [--limit FLOATS] [--child DESCRIPTION]... DESCRIPTION OUT.raw
// FIELD names the EQ block in force (lowGain, mid1Center, ...); a description is JSON text in
// stored or ordinary form whose "src" names the file; each --child becomes a child of the bus.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/qelobjlist.h"
#include "sound/engine/busfactory.h"
#include "tests/sound/engine/render.h"

namespace {

bool SetEq(soundengine::BusEq& eq, const std::string& assignment) {
  const size_t equals = assignment.find('=');
  if (equals == std::string::npos) return false;
  const std::string field = assignment.substr(0, equals);
  const float value = std::strtof(assignment.c_str() + equals + 1, nullptr);
  const struct {
    const char* name;
    float soundengine::BusEq::*member;
  } fields[] = {
      {"mid1Gain", &soundengine::BusEq::mid1Gain}, {"mid1Center", &soundengine::BusEq::mid1Center},
      {"mid1Width", &soundengine::BusEq::mid1Width}, {"mid2Gain", &soundengine::BusEq::mid2Gain},
      {"mid2Center", &soundengine::BusEq::mid2Center}, {"mid2Width", &soundengine::BusEq::mid2Width},
      {"lowGain", &soundengine::BusEq::lowGain}, {"lowCutoff", &soundengine::BusEq::lowCutoff},
      {"highGain", &soundengine::BusEq::highGain}, {"highCutoff", &soundengine::BusEq::highCutoff},
  };
  for (const auto& entry : fields) {
    if (field != entry.name) continue;
    eq.*entry.member = value;
    return true;
  }
  return false;
}

int Usage() {
  std::fprintf(stderr,
               "usage: sound_render [--eq FIELD=VALUE]... [--limit FLOATS] [--child DESCRIPTION]... DESCRIPTION "
               "OUT.raw\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  soundengine::BusEq eq;
  size_t limit = 44100 * 2 * 600;
  std::vector<std::string> children;
  int at = 1;
  for (; at + 1 < argc && std::strncmp(argv[at], "--", 2) == 0; at += 2) {
    if (std::strcmp(argv[at], "--eq") == 0) {
      if (!SetEq(eq, argv[at + 1])) return Usage();
    } else if (std::strcmp(argv[at], "--limit") == 0) {
      limit = std::strtoull(argv[at + 1], nullptr, 10);
    } else if (std::strcmp(argv[at], "--child") == 0) {
      children.emplace_back(argv[at + 1]);
    } else {
      return Usage();
    }
  }
  if (argc - at != 2) return Usage();
  auto bus = soundengine::CreateBusFromDescription(argv[at], TQelObjList(), nullptr);
  if (!bus) {
    std::fprintf(stderr, "sound_render: the description builds no bus\n");
    return 1;
  }
  for (const std::string& child : children) {
    auto built = soundengine::CreateBusFromDescription(child, TQelObjList(), nullptr);
    if (!built) {
      std::fprintf(stderr, "sound_render: a child's description builds no bus\n");
      return 1;
    }
    bus->AddChild(std::move(built));
  }
  bus->eq = eq;
  enginetest::WriteRaw(argv[at + 1], enginetest::RenderAll(*bus, limit));
  return 0;
}
