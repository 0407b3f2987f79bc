// libFuzzer target: arbitrary bytes as the stored code of a block container (after its "#") and
// as an inflated syntax-tree stream. A refusal is fine; a crash, hang or bad read is a finding.
#include <cstdint>
#include <string>

#include "script/ast/compiled_stream.h"
#include "script/ast/stored_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string stream, error;
  CompiledDefinitions read;
  if (DecodeStoredText("#" + bytes, stream, error)) DecodeCompiledStream(stream, read, error);
  DecodeCompiledStream(bytes, read, error);
  return 0;
}
