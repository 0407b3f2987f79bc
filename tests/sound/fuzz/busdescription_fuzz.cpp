// libFuzzer target: arbitrary bytes as a stored bus description, built, saved, built again from
// the saved text and rendered a few blocks. Files are confined to a folder that holds one
// short sound, "a.wav", so that "src" reaches the decoder without wandering over the disk.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/log.h"
#include "data/qelobjlist.h"
#include "sound/engine/busfactory.h"

namespace {

void PlantSound() {
  char folder[] = "/tmp/busdescription_fuzzXXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
  std::vector<int16_t> samples(3001);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i * 37);
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  const uint32_t header[] = {0x46464952, 36 + bytes, 0x45564157, 0x20746d66, 16, 0x00010001, 22050, 44100,
                             0x00100002, 0x61746164, bytes};
  std::ofstream out("a.wav", std::ios::binary);
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

void Exercise(const std::string& text) {
  auto bus = soundengine::CreateBusFromDescription(text, TQelObjList(), nullptr);
  if (!bus) return;
  std::vector<float> block(2048);
  for (int floats : {2048, 1, 0, 777, 2048}) bus->Render(block.data(), floats);
  bus->Seek(0.01);
  bus->Describe();
  if (auto clone = bus->Clone()) clone->Render(block.data(), 2048);
  std::vector<TObjectKey> keys;
  const std::string saved = soundengine::SaveDescription(*bus, keys);
  auto again = soundengine::CreateBusFromDescription(saved, TQelObjList(), nullptr);
  // What the player writes it must read back.
  if (!again || soundengine::SaveDescription(*again, keys) != saved) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gLogLevel = -1;  // keep the run quiet
  PlantSound();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (text.find_first_of("/\\") != std::string::npos) return 0;
  Exercise(text);
  return 0;
}
