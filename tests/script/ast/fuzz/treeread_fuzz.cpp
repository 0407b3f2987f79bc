// Any bytes as a syntax-tree stream: read record by record, then written back and read again.
#include "script/ast/tree_io.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TreeReader reader(data, size);
  if (!reader.ReadHeader()) return 0;
  NodeList records;
  while (reader.Ok() && !reader.AtEnd()) records.push_back(ReadNode(reader));
  if (!reader.Ok()) return 0;
  // What was read writes back to a stream that reads to the same bytes again.
  TreeStream stream{reader.HadHeader(), reader.TreeFormatVersion(), std::move(records)};
  std::string first, second, error;
  if (!WriteTreeStream(stream, first, error)) std::abort();
  TreeStream again;
  if (!ReadTreeStream(first, again, error) || !WriteTreeStream(again, second, error) || first != second) std::abort();
  return 0;
}
