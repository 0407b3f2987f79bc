// Any bytes as a syntax-tree stream: what reads is checked, printed and copied, and the
// check leaves no scope open.
#include "script/ast/tools/oxtree_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TreeStream stream;
  std::string error, report;
  if (!ReadTreeStream(std::string(reinterpret_cast<const char*>(data), size), stream, error)) return 0;
  for (const NodePtr& record : stream.records)
    if (record) static_cast<void>(record->Clone({}, {}));
  static_cast<void>(PrintTreeStream(stream));
  if (!CheckTreeStream(stream, ERunOrigin::StoredTrees, report, error)) std::abort();
  static_cast<void>(PrintTreeStream(stream));
  return 0;
}
