// Reading a generated 200,000-object binary project file beside inflating its block with zlib
// alone plus one pass over the bytes: into a database, and through a target that decodes every
// value into real field storage but keeps no objects (the reader's own cost).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "base/log.h"
#include "base/membuffer.h"
#include "base/tstring.h"
#include "data/fieldvalue.h"
#include "data/projectio.h"
#include "files/filestream.h"
#include "files/qbinformat.h"
#include "files/databaseread.h"
#include "files/qbinreader.h"
#include "files/qbinwriter.h"
#include "tests/files/qbin_db.h"

namespace {

// This count is written into the section header, drives the loop that writes the records and is
// what the loads are checked against, so the three agree.
constexpr int32_t kObjects = 200000;
// A scene-like record: int, text, point, rect, link, bool, float, link list, string list.
const int32_t kFields[][2] = {{300, ftInt}, {301, ftString}, {302, ftPoint}, {303, ftRect}, {304, ftLink},
                              {305, ftBool}, {306, ftFloat}, {307, ftLinkList}, {308, ftStringList}};

// Holds one slot for each field type in kFields and hands the same slot out for each object, so a
// value overwrites the one before it and memory doesn't grow with the object count.
class TScratchTarget : public TProjectReadTarget {
public:
  TScratchTarget() {
    // The slots are raw bytes with no constructors of their own, so each must be initialised
    // before the reader writes to it. The destructor destroys the same nine.
    for (auto& f : kFields) InitFieldValue(f[1], Slot(f[1]));
  }
  ~TScratchTarget() override {
    for (auto& f : kFields) DestroyFieldValue(f[1], Slot(f[1]), TObjectKey(), nullptr);
  }
  bool Header(int32_t, int32_t, int32_t) override { return true; }
  // 101 is the table id GameFile writes. The 4 is not looked up anywhere in this class: HasTable
  // accepts any table and FieldType ignores it.
  int32_t FindTable(int32_t xmlNameId) override { return xmlNameId == 101 ? 4 : -2; }
  bool HasTable(int32_t) override { return true; }
  // Searches the nine entries of kFields; an id outside them, such as 12 or 55, gives -1.
  int32_t FieldType(int32_t, int32_t fieldId) override {
    for (auto& f : kFields)
      if (f[0] == fieldId) return f[1];
    return -1;
  }
  void Progress(int32_t) override {}
  bool BeginGame() override { return true; }
  void EndGame(int32_t) override {}
  bool BeginTable(int32_t, int32_t) override { return true; }
  TObjectStart BeginObject(int32_t, int32_t, int32_t, int32_t, TCharString&) override {
    // BM_QbinLoad compares this count with kObjects, so a read that stops early is reported as an
    // error and not as a fast run.
    ++objects;
    return TObjectStart::kRead;
  }
  void EndObject() override {}
  void* FieldStorage(int32_t, int32_t type) override { return Slot(type); }
  void FieldRead(int32_t, void*, int32_t) override {}

  int64_t objects = 0;

private:
  void* Slot(int32_t type) { return storage_[type]; }
  // Indexed directly by the field type number, so a type used in kFields must be below 21 and its
  // value must fit in 64 bytes with 8-byte alignment.
  alignas(8) unsigned char storage_[21][64] = {};
};

// The file is built on the first call and its path kept, so later calls cost nothing. Callers ask
// for it before their timed loop. The file stays in the temporary folder and is overwritten by the
// next process.
const std::string& GameFile() {
  static const std::string path = [] {
    // The nodes describe the layout of a record, and the loop below must write its values in the
    // order of the element's children. A node is copied when it is pushed, so it has to be
    // complete by then: element before table, table before root.
    TQbinNode root(100), table(101), element(129);
    for (int id : {12, 13, 14, 55}) element.children.emplace_back(id);
    for (auto& f : kFields) element.children.emplace_back(f[0]);
    table.children.push_back(element);
    root.children.push_back(TQbinNode(116));
    root.children.push_back(table);
    TMemoryBuffer block, image;
    TQbinOutput out(block);
    WriteStructureNode(out, root);
    // The casts give the braced list a single element type. The last number is the object count
    // and must match the records that follow.
    for (int32_t v : {int32_t(kQbinSectionMarker), 0, 1, 200, 0, int32_t(kQbinSectionMarker), 1, kObjects}) out.Int32(v);
    for (int32_t i = 0; i < kObjects; ++i) {
      out.Text(TCharString(("Object " + std::to_string(i)).c_str()));
      // The fourth number, i * 7, is the value of field 300, the first entry of kFields; the text
      // after it belongs to field 301.
      for (int32_t v : {i, i, i & 0xFFFF, i * 7}) out.Int32(v);
      out.Text(TCharString(i % 3 ? "a plain text of some length" : ""));
      // Point, rect and the start of the link in one run. For i = 1000 the point is 1000, 280, the
      // rect's numbers are 0, 100, 40, 500, and the link begins with 500, 4 and is completed by
      // the next two bytes.
      for (int32_t v : {i % 1280, i % 720, 0, 100, 40, i / 2, i / 2, 4}) out.Int32(v);
      out.Byte(0);
      out.Byte(1);
      out.Byte(i & 1);
      out.Float(i * 0.5f);
      // The count of the link list, which must equal the number of turns of the loop below. Each
      // link has the form of the single one above: two integers and two bytes.
      out.Int32(2);
      for (int k = 0; k < 2; ++k) {
        for (int32_t v : {i + k, 6}) out.Int32(v);
        out.Byte(0);
        out.Byte(0);
      }
      out.Int32(1);
      // The names repeat after 500 objects, so the file holds 500 different list strings.
      out.Text(TCharString(("pics/object" + std::to_string(i % 500) + ".png").c_str()));
    }
    BuildQbinImage(block, kObjects, image);
    const std::string file = (std::filesystem::temp_directory_path() / "qbin_bench.qeb").string();
    FILE* f = fopen(file.c_str(), "wb");
    fwrite(image.GetData(), 1, image.GetDataLen(), f);
    fclose(f);
    return file;
  }();
  return path;
}

// Linux gives ru_maxrss in units of 1,024 bytes. It is the highest value since the process started
// and never falls, so it also covers fixtures and benchmarks that ran earlier.
int64_t PeakRssBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return int64_t(usage.ru_maxrss) * 1024;
}

void BM_QbinLoad(benchmark::State& state) {
  gLogLevel = 0;
  const std::string& path = GameFile();
  for (auto _ : state) {
    TFile stream;
    stream.OpenRead(FromUTF8(path));
    // A new target for each pass, so its object count starts from zero.
    TScratchTarget target;
    TMemoryBuffer block;
    if (!ReadQbinFile(stream, 2, target, nullptr, block) || target.objects != kObjects) state.SkipWithError("read failed");
  }
  state.counters["objects/s"] = benchmark::Counter(double(kObjects) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["file_MB"] = double(std::filesystem::file_size(path)) / 1e6;
  TFile stream;
  stream.OpenRead(FromUTF8(path));
  unsigned char head[16];
  stream.Read(head, 16);
  // Bytes 8 to 11 of the header hold the size of the inflated block, lowest byte first; bytes 00
  // 00 10 00 would mean 1,048,576.
  state.counters["block_MB"] = double(uint32_t(head[8] | head[9] << 8 | head[10] << 16 | head[11] << 24)) / 1e6;
  // Includes building the file, which holds the raw block and the image at once.
  state.counters["peak_rss_MB"] = double(PeakRssBytes()) / 1e6;
}

// Opening and reading the file is timed here as it is in the loads, so the difference between them
// is the decoding and storing.
void InflateAndScan(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    FILE* f = fopen(path.c_str(), "rb");
    unsigned char head[16];
    if (fread(head, 1, 16, f) != 16) state.SkipWithError("short file");
    uint32_t raw = 0, stored = 0;
    // Copies the two sizes in the machine's own byte order, which matches the file on a
    // little-endian machine.
    memcpy(&raw, head + 8, 4);
    memcpy(&stored, head + 12, 4);
    // Plain new leaves the bytes unset; std::make_unique would clear both buffers first and add
    // that to the time.
    std::unique_ptr<unsigned char[]> in(new unsigned char[stored]), out(new unsigned char[raw]);
    if (fread(in.get(), 1, stored, f) != stored) state.SkipWithError("short file");
    fclose(f);
    // uncompress takes the room in the output buffer through length and returns the number of
    // bytes written in it.
    uLongf length = raw;
    if (uncompress(out.get(), &length, in.get(), stored) != Z_OK) state.SkipWithError("inflate failed");
    uint64_t sum = 0;
    for (uLongf i = 0; i < length; ++i) sum += out[i];
    benchmark::DoNotOptimize(sum);
  }
  state.counters["objects/s"] = benchmark::Counter(double(kObjects) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_InflateAndScan(benchmark::State& state) { InflateAndScan(state, GameFile()); }

// 200,000 scenes with their simple fields set, a tenth of them holding a link to another.
const std::string& DatabaseFile() {
  // The database used for writing is local to this lambda, so it is gone before any load is timed.
  static const std::string path = [] {
    qbindb::TFixtureDatabase db;
    const int32_t f = qbindb::kFieldBase;
    TQuenvalineObject* previous = nullptr;
    for (int32_t i = 0; i < kObjects; ++i) {
      TQuenvalineObject* o = db.CreateObject(qbindb::tScenes, TQelObjRef(), -1, false).Get();
      o->SetName(TCharString(("Scene " + std::to_string(i)).c_str()));
      o->SetInt(f + ftInt, i, 2);
      o->SetString(f + ftString, L"a plain text of some length", 2);
      o->SetPoint(f + ftPoint, TPoint(i % 1280, i % 720), 2);
      o->SetRect(f + ftRect, TRect(0, 0, 100, i % 300), 2);
      o->SetBool(f + ftBool, i & 1, 2);
      o->SetFloat(f + ftFloat, i * 0.5f, 2);
      // Object 10 links to 9, 20 to 19 and so on. Object 0 has no predecessor, which leaves 19,999
      // links.
      if (previous && i % 10 == 0) o->SetLink(f + ftLink, previous->GetKey(), false);
      previous = o;
    }
    const std::string file = (std::filesystem::temp_directory_path() / "qbin_bench_db.qeb").string();
    WriteBinaryProjectFile(db, FromUTF8(file), nullptr, false, nullptr);
    return file;
  }();
  return path;
}

void BM_QbinLoadDatabase(benchmark::State& state) {
  gLogLevel = 0;
  const std::string& path = DatabaseFile();
  for (auto _ : state) {
    auto db = std::make_unique<qbindb::TFixtureDatabase>();
    TQedFile stream;
    stream.OpenRead(FromUTF8(path));
    std::unique_ptr<TPreloadState> kept;
    if (!ReadBinaryProjectFile(*db, stream, 2, nullptr, nullptr, kept) || db->GetTableObjectCount(qbindb::tScenes) != kObjects)
      state.SkipWithError("read failed");
    // Both steps run over the finished database and count as part of the load.
    db->SetupParents();
    db->SortBackLinks();
    // Destroying 200,000 objects is kept out of the time.
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
  state.counters["objects/s"] = benchmark::Counter(double(kObjects) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["file_MB"] = double(std::filesystem::file_size(path)) / 1e6;
  state.counters["peak_rss_MB"] = double(PeakRssBytes()) / 1e6;
}

void BM_InflateAndScanDatabaseFile(benchmark::State& state) {
  InflateAndScan(state, DatabaseFile());
}

// Benchmarks run in the order they are registered. With the database pair first, the peak memory
// of BM_QbinLoadDatabase is taken before GameFile builds its block and image; moving these lines
// changes what the memory counters include.
BENCHMARK(BM_InflateAndScanDatabaseFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QbinLoadDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateAndScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QbinLoad)->Unit(benchmark::kMillisecond);

}  // namespace
