// Reading a 200,000-object XML project file beside `xmllint --noout` on the same file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/fieldvalue.h"
#include "data/game/game_xmlnames.h"
#include "data/xmlnames.h"
#include "files/filestream.h"
#include "files/xmlprojectreader.h"
#include "files/xmlprojecttext.h"
#include "files/xmlwriter.h"

namespace {

// Times the XML project reader on a generated file of 200,000 objects, with xmllint parsing the
// same file for comparison. The file is written once, on the first call to GameFile, and both
// benchmarks reuse it. The reader reports to a sink that answers its questions about tables and
// field types, lends it storage for each value and keeps only a count of objects.
constexpr int kObjects = 200000;
constexpr int32_t kFirstField = 200;
// The fields of every object: five attributes, then a point and a link element.
constexpr int32_t kTypes[] = {ftString, ftInt, ftInt, ftBool, ftFloat, ftPoint, ftLink};

// Parses every value into scratch storage of its type and keeps nothing: the reader's own cost.
class TSink : public TProjectReadTarget {
public:
  TSink() {
    for (int32_t type : kTypes) InitFieldValue(type, Scratch(type));
  }
  ~TSink() override {
    for (int32_t type : kTypes) DestroyFieldValue(type, Scratch(type), TObjectKey(), nullptr);
  }
  bool Header(int32_t, int32_t, int32_t) override { return true; }
  int32_t FindTable(int32_t) override { return 4; }
  // Maps a field id to its place in kTypes: 204 gives index 4, ftFloat. Ids outside the list give
  // -1.
  int32_t FieldType(int32_t, int32_t fieldId) override {
    int32_t i = fieldId - kFirstField;
    return i >= 0 && i < static_cast<int32_t>(std::size(kTypes)) ? kTypes[i] : -1;
  }
  void Progress(int32_t) override {}
  bool BeginGame() override { return true; }
  void EndGame(int32_t) override {}
  bool HasTable(int32_t) override { return true; }
  bool BeginTable(int32_t, int32_t) override { return true; }
  TObjectStart BeginObject(int32_t, int32_t, int32_t, int32_t, TCharString&) override {
    ++objects;
    return TObjectStart::kRead;
  }
  void EndObject() override {}
  // Fields of the same type share one slot, so each value read overwrites the one before it.
  void* FieldStorage(int32_t, int32_t type) override { return Scratch(type); }
  void FieldRead(int32_t, void*, int32_t) override {}
  int64_t objects = 0;

private:
  void* Scratch(int32_t type) { return &storage_[type][0]; }
  // The type number picks the row, so types must stay below 21. A row of 96 bytes is a multiple of
  // 16, which keeps every row aligned.
  alignas(16) unsigned char storage_[21][96] = {};
};

const std::string& GameFile() {
  // The initialiser of a function's static runs once, so later calls return the path without
  // writing the file again.
  static const std::string path = [] {
    // The names have to be registered before FindXMLNameId looks up "Scenes" and "Scene" below.
    RegisterGameXMLNames();
    std::string file = (std::filesystem::temp_directory_path() / "quenvaline-bench-game.qed").string();
    TXMLFileWriter writer(FromUTF8(file));
    writer.StartElement(xnGameFirst);
    writer.IntAttribute(17, 200);
    writer.CloseStartTag(true);
    writer.StartElement(FindXMLNameId(L"Scenes"));
    writer.IntAttribute(19, 4);
    writer.CloseStartTag(true);
    const int32_t scene = FindXMLNameId(L"Scene");
    for (int i = 0; i < kObjects; ++i) {
      writer.StartElement(scene);
      writer.TextAttribute(xnName, TCharString(("Object number " + std::to_string(i)).c_str()));
      writer.IntAttribute(xnId, i);
      writer.IntAttribute(xnOrder, i);
      writer.IntAttribute(xnLastModified, i * 7);
      // The ampersand and the quotes can't stand as they are in a quoted attribute, so every
      // object makes the reader decode escapes.
      writer.TextAttribute(kFirstField, "a comment & \"quoted\" text");
      writer.IntAttribute(kFirstField + 1, i * 3);
      writer.IntAttribute(kFirstField + 2, -i);
      writer.BoolAttribute(kFirstField + 3, i % 2);
      writer.FloatAttribute(kFirstField + 4, i * 0.5f);
      // Attributes belong in the start tag, so all of them are written before it closes and the
      // point and link elements follow.
      writer.CloseStartTag(true);
      writer.PointElement(kFirstField + 5, TPoint(i, i + 1));
      // Each object links to the one at half its number: object 7 to object 3, and object 0 to
      // itself.
      TLink(TObjectKey(i / 2, 4), kFirstField + 6, 0).Write(writer, kFirstField + 6);
      writer.EndElement();
    }
    writer.EndElement();
    writer.EndElement();
    writer.Finish();
    return file;
  }();
  return path;
}

void BM_ReadXmlProjectFile(benchmark::State& state) {
  const std::string& file = GameFile();
  for (auto _ : state) {
    // A new sink for each pass starts the count at zero, so comparing it with kObjects also
    // catches a read that ended early.
    TSink sink;
    TQedFile stream;
    stream.OpenRead(FromUTF8(file));
    TXmlProjectText document;
    if (!ReadXmlProjectFile(stream, L"", xnGameFirst, 2, nullptr, sink, document) || sink.objects != kObjects)
      state.SkipWithError("read failed");
  }
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}
BENCHMARK(BM_ReadXmlProjectFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_XmllintNoout(benchmark::State& state) {
  const std::string command = "xmllint --noout '" + GameFile() + "'";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("xmllint failed");
}
// xmllint runs in a child process whose CPU time isn't counted for this one, so wall-clock time is
// used here and for the reader. It includes starting the shell and the program.
BENCHMARK(BM_XmllintNoout)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
