// Whole streams: the header and the top-level records, in binary and in the text form.
#include "script/ast/tree_dump.h"
#include "script/ast/tree_io.h"

#include "base/tstring.h"

// Moves whole trees between three forms: a TreeStream in memory, its binary bytes and its dump
// text. Each function drives one reader or writer that keeps the first verdict on errors itself,
// so the outcome is asked for once at the end and copied into error. The two reading functions
// clear the records at the start and again on failure, while the two writing ones assign their
// output string only on success.
bool ReadTreeStream(const std::string& bytes, TreeStream& stream, std::string& error) {
  stream.records.clear();
  TreeReader reader(bytes.data(), bytes.size());
  if (reader.ReadHeader()) {
    while (reader.Ok() && !reader.AtEnd()) stream.records.push_back(ReadNode(reader));
  }
  stream.hasHeader = reader.HadHeader();
  stream.version = reader.TreeFormatVersion();
  if (reader.Ok()) return true;
  error = reader.Error();
  stream.records.clear();  // what was read is freed with the failed stream
  return false;
}

bool WriteTreeStream(const TreeStream& stream, std::string& bytes, std::string& error) {
  TreeWriter writer(stream.version);
  if (stream.hasHeader) writer.WriteHeader();
  for (const NodePtr& record : stream.records) writer.Node("record", record);
  if (!writer.Ok()) {
    error = writer.Error();
    return false;
  }
  bytes = writer.TakeBytes();
  return true;
}

bool DumpTreeStream(const TreeStream& stream, std::string& text, std::string& error) {
  TreeDumper dumper(stream.version);
  // The first line is written for both cases because UndumpTreeStream refuses a text that starts
  // with neither word.
  dumper.Line(stream.hasHeader ? ToUTF8(TString::Format(L"header %d", stream.version)) : "noheader");
  for (const NodePtr& record : stream.records) dumper.Node("record", record);
  if (!dumper.Ok()) {
    error = dumper.Error();
    return false;
  }
  text = dumper.Text();
  return true;
}

bool UndumpTreeStream(const std::string& text, TreeStream& stream, std::string& error) {
  stream.records.clear();
  DumpReader reader(text);
  std::string first = reader.Word();
  stream.hasHeader = first == "header";
  stream.version = 0;
  if (stream.hasHeader) {
    std::string version = reader.Word();
    // The version must be one digit from 0 to kTreeFormatVersionWritten. A text of "10" has two
    // characters, so it gives -1 and the dump is refused.
    stream.version = version.size() == 1 && version[0] >= '0' && version[0] - '0' <= kTreeFormatVersionWritten
                         ? version[0] - '0'
                         : -1;
    if (stream.version < 0) reader.Fail("unknown syntax-tree format version " + version);
  } else if (first != "noheader") {
    reader.Fail("a dump starts with \"header N\" or \"noheader\"");
  }
  reader.SetTreeFormatVersion(stream.version);
  while (reader.Ok() && !reader.AtEnd()) {
    // The slot is added first so that the reader fills it in place. A record that fails halfway
    // stays in the list until the clear below.
    stream.records.emplace_back();
    reader.Node("record", stream.records.back());
  }
  if (reader.Ok()) return true;
  error = reader.Error();
  stream.records.clear();
  return false;
}
