// libFuzzer target: the first byte picks a block type, the rest is a stored block configuration,
// read with three linked blocks (which builds the pins), then saved and read back twice. Any crash,
// hang or bad read is a finding, and so is a saved text that does not read back to itself.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/log.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/frontend/block_model.h"
#include "script/frontend/tools/linked_blocks.h"
#include "script/frontend/typekeywords.h"

namespace {

TLinkedBlocks* gLinks = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gLogLevel = -1;  // keep the run quiet
  RegisterBuiltinTypeKeywords();
  RegisterEngineTypesDouble();
  gLinks = new TLinkedBlocks(3);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bpBlock block;
  block.blockType = data[0] % 34;
  if (!block.ReadConfig(std::string(reinterpret_cast<const char*>(data + 1), size - 1), gLinks->links)) return 0;
  for (int32_t pin = 0; pin < block.InputCount(); ++pin) block.GetDefaultText(pin);
  std::vector<TObjectKey> keys = gLinks->keys;
  std::string saved;
  block.SaveConfig(saved, keys);
  // A saved text reads back; from the second save on (once the pins have been built) the text
  // stays the same.
  std::string texts[2];
  for (std::string& text : texts) {
    bpBlock reread;
    reread.blockType = block.blockType;
    if (!reread.ReadConfig(saved, gLinks->links)) std::abort();
    reread.SaveConfig(text, keys);
    saved = text;
  }
  if (texts[0] != texts[1] || keys.size() != 3) std::abort();
  return 0;
}
