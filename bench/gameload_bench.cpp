// Loading a generated 200,000-object game into the game database from ".qeb" and ".qed", in
// turns with its reference in one run: inflating the binary file's block with zlib plus one
// pass over its bytes, and rapidxml's parse of the XML file (`xmllint --noout` a second one).
// Reports the ratios, in this process and in a fresh one each, and the peak memory of a fresh
// load and what the loaded game holds per object; "--preload FILE" gives a fresh process's
// figures for the player's way, a preload and its continuation; "--steps N FILE" times the
// steps of an XML load beside rapidxml's parse.
#include <benchmark/benchmark.h>
#include <rapidxml/rapidxml.hpp>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "base/log.h"
#include "base/xmlnesting.h"
#include "bench/peer_modes.h"
#include "data/fieldvalue.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/quenvalineobject.h"
#include "files/filestream.h"
#include "files/projectfileservice.h"
#include "files/xmlprojecttext.h"

namespace {

constexpr int32_t kWanted = 200000;

uint32_t gRandom = 12345;
uint32_t Random() { return gRandom = gRandom * 1103515245u + 12345u; }

// Some object of the table, or of scenes and objects for a link of no fixed table.
TObjectKey SomeObject(TQuenvaline& db, int32_t tableId) {
  if (tableId < 0) tableId = Random() % 2 ? eObjects : eScenes;
  TTable* table = db.FindTable(tableId);
  TQuenvalineObject* object = nullptr;
  if (!table || table->GetCount() == 0 || !table->GetObjectAt(object, int32_t(Random() % table->GetCount())))
    return TObjectKey();
  return object->GetKey();
}

// Every current field that holds a value of its own gets a value of the kind a game holds;
// plain links point at random objects of their table.
void FillFields(TQuenvaline& db, TQuenvalineObject& o, int32_t n) {
  const std::string text = "The text number " + std::to_string(n) + " of the story, said by someone";
  for (const auto& field : o.GetTypeGroup()->GetFields()) {
    if (!field->IsActive() || field->IsInHeap() || field->GetOffset() < 0) continue;
    const int32_t id = field->GetId();
    switch (field->GetType()) {
      case ftBool: o.SetBool(id, n & 1, smChangedSilent); break;
      case ftInt: o.SetInt(id, n % 977, smChangedSilent); break;
      case ftFloat: o.SetFloat(id, float(n % 100) * 0.25f, smChangedSilent); break;
      case ftString: o.SetStringRaw(id, TCharString(text.c_str()), smChangedSilent); break;
      case ftPath: {
        const TCharString path(("pics/scene" + std::to_string(n % 700) + "/part.png").c_str());
        o.SetField(id, &path, ftPath, smChangedSilent);
        break;
      }
      case ftPoint: o.SetPoint(id, TPoint(n % 1280, n % 720), smChangedSilent); break;
      case ftRect: o.SetRect(id, TRect(n % 640, n % 360, 200, 100), smChangedSilent); break;
      case ftPointList: o.SetPointList(id, {{10, 20}, {300, 20}, {300, 400}, {10, 400}}, smChangedSilent); break;
      case ftRecordList: {
        TTextRecord record;
        record.text = TCharString(text.c_str());
        record.speechPath = TCharString(("speech/line" + std::to_string(n) + ".ogg").c_str());
        record.language = 0;
        o.SetRecordList(id, {record}, smChangedSilent);
        break;
      }
      case ftLink:
        if (o.GetLinkValue(id).GetKey().IsEmpty() && Random() % 2)
          if (const TObjectKey key = SomeObject(db, field->GetLinkTable()); !key.IsEmpty()) o.SetLink(id, key, false);
        break;
      default: break;
    }
  }
}

// Scenes with objects, their actions, action parts, conditions and values; every tenth scene a
// character with dialogs. The create callbacks add their own children (names, texts).
class TGame {
public:
  TGame() {
    gLogLevel = 0;
    InstallProjectFileService();
    db_.NewGame();
    TQuenvalineObject* game = db_.GetGameObject();
    for (int32_t s = 0; Total() < kWanted; ++s) {
      TQelObjRef scene = Create(eScenes, game, fGameSceneLinks);
      for (int32_t i = 0; i < 8; ++i) {
        TQelObjRef object = Create(eObjects, scene.Get(), fSceneObjects);
        for (int32_t a = 0; a < 2; ++a) {
          TQelObjRef action = Create(eActions, object.Get(), fObjectActions);
          for (int32_t p = 0; p < 3; ++p) Create(eActionParts, action.Get(), fActionActionParts);
        }
        Create(eConditions, object.Get(), fObjectConditions);
      }
      Create(eValues, scene.Get(), fSceneValues);
      if (s % 10 == 0) {
        TQelObjRef character = Create(eCharacters, game, fGameCharacterLinks);
        for (int32_t d = 0; d < 2; ++d) {
          TQelObjRef dialog = Create(eDialogs, character.Get(), fCharacterDialogs);
          for (int32_t p = 0; p < 4; ++p) Create(eDialogParts, dialog.Get(), fDialogDialogParts);
        }
      }
    }
    int32_t n = 0;
    for (TTable* table : db_.GetTablesInOrder()) {
      TQelObjList objects;
      table->GetObjects(objects, false);
      for (TQuenvalineObject* object : objects) FillFields(db_, *object, n++);
    }
    count_ = Total();
  }

  int32_t Count() const { return count_; }

  const std::string& BinaryFile() { return Saved(qeb_, "quenvaline-gameload.qeb"); }
  const std::string& XmlFile() { return Saved(qed_, "quenvaline-gameload.qed"); }

private:
  const std::string& Saved(std::string& path, const char* name) {
    if (path.empty()) {
      path = (std::filesystem::temp_directory_path() / name).string();
      std::filesystem::remove(path);
      if (!db_.Save(wxFileName(FromUTF8(path)), nullptr)) std::abort();
    }
    return path;
  }
  int32_t Total() {
    int32_t total = 0;
    for (TTable* table : db_.GetTablesInOrder()) total += table->GetCount();
    return total;
  }
  TQelObjRef Create(int32_t tableId, TQuenvalineObject* parent, int32_t fieldId) {
    return db_.CreateObject(tableId, TQelObjRef(parent), fieldId, false);
  }

  TQuenvalineGame db_;
  int32_t count_ = 0;
  std::string qeb_, qed_;
};

TGame& Game() {
  static TGame game;
  return game;
}

// The reference: the block inflated with zlib alone, then one pass over its bytes.
bool InflateAndScan(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  unsigned char head[16];
  uint32_t raw = 0, stored = 0;
  if (!f || std::fread(head, 1, 16, f) != 16) return false;
  std::memcpy(&raw, head + 8, 4);
  std::memcpy(&stored, head + 12, 4);
  std::unique_ptr<unsigned char[]> in(new unsigned char[stored]), out(new unsigned char[raw]);
  const bool read = std::fread(in.get(), 1, stored, f) == stored;
  std::fclose(f);
  uLongf length = raw;
  if (!read || uncompress(out.get(), &length, in.get(), stored) != Z_OK) return false;
  uint64_t sum = 0;
  for (uLongf i = 0; i < length; ++i) sum += out[i];
  benchmark::DoNotOptimize(sum);
  return true;
}

std::string ReadWhole(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    text.resize(std::filesystem::file_size(path));
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
  }
  return text;
}

// The reference for the XML file: the text read and parsed in place by rapidxml, with the
// flags the reader parses with. The caller frees the document and text, after the timing: a
// freed document at the top of the heap gives its memory back to the system block by block,
// which the loader, whose objects lie above it, does not pay.
struct TParsedText {
  std::string text;
  rapidxml::xml_document<char> document;
};
bool ReadAndParse(const std::string& path, TParsedText& parsed) {
  parsed.text = ReadWhole(path);
  if (parsed.text.empty()) return false;
  try {
    parsed.document.parse<rapidxml::parse_default>(parsed.text.data());
  } catch (const rapidxml::parse_error&) {
    return false;
  }
  return parsed.document.first_node() != nullptr;
}

bool Load(TQuenvalineGame& db, const std::string& path, TLoadPart part = kLoadWhole) {
  return db.Load(wxFileName(FromUTF8(path)), TString(), kLoadProject, part, nullptr, nullptr, nullptr);
}

// The player's way: the preload, then its continuation.
bool PreloadThenRest(TQuenvalineGame& db, const std::string& path) {
  return Load(db, path, kPreload) && Load(db, path, kContinueLoad);
}

int64_t StatusKiB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + std::strlen(key));
  return 0;
}

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The peak memory and time of one run in a fresh process (this program with "--load" or
// "--inflate"), as a player starts: in this one the memory of earlier runs and of the generated
// game would be reused, hiding the peak and the cost of taking new memory from the system.
struct TFreshRun {
  double peakMB = -1, ms = -1, heldMB = -1;
};
TFreshRun RunInFreshProcess(const char* mode, const std::string& path) {
  const std::string command = "/proc/" + std::to_string(getpid()) + "/exe " + mode + " '" + path + "'";
  FILE* child = popen(command.c_str(), "r");
  TFreshRun run;
  if (child && std::fscanf(child, "%lf %lf %lf", &run.peakMB, &run.ms, &run.heldMB) != 3) run = TFreshRun();
  if (child) pclose(child);
  return run;
}

enum class TFreshMode { kLoad, kPreloadThenRest, kInflate, kParse };

int FreshMain(TFreshMode mode, const char* path) {
  gLogLevel = -1;
  InstallProjectFileService();
  auto db = std::make_unique<TQuenvalineGame>();
  const int64_t base = StatusKiB("VmRSS:");
  const size_t heapBase = HeapInUse();
  const auto start = std::chrono::steady_clock::now();
  auto parsed = std::make_unique<TParsedText>();
  const bool ok = mode == TFreshMode::kLoad              ? Load(*db, path)
                  : mode == TFreshMode::kPreloadThenRest ? PreloadThenRest(*db, path)
                  : mode == TFreshMode::kInflate         ? InflateAndScan(path)
                                                         : ReadAndParse(path, *parsed);
  if (!ok) return 1;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // What the loaded game holds is the heap in use: memory freed after the load stays resident.
  std::printf("%f %f %f\n", double(StatusKiB("VmHWM:") - base) / 1024.0, ms, double(HeapInUse() - heapBase) / 1048576.0);
  return 0;
}

// The steps of an XML load, each the fastest of its rounds (ms): the text read, nesting-checked
// and parsed as the loader does, the nesting check alone, rapidxml's parse alone (the
// reference), and the whole load; the walk that turns names into ids, converts the values and
// creates the objects, and the work after it, is the load less the read.
int StepsMain(int32_t rounds, const char* path) {
  gLogLevel = -1;
  InstallProjectFileService();
  double read = 1e300, guard = 1e300, parse = 1e300, load = 1e300;
  const auto since = [](auto start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  for (int32_t i = 0; i < rounds; ++i) {
    auto db = std::make_unique<TQuenvalineGame>();
    auto start = std::chrono::steady_clock::now();
    if (!Load(*db, path)) return 1;
    load = std::min(load, since(start));
    db.reset();
    {
      TQedFile stream;
      TXmlProjectText text;
      start = std::chrono::steady_clock::now();
      if (!stream.OpenRead(FromUTF8(path)) || !text.Read(stream, TString())) return 1;
      read = std::min(read, since(start));
    }
    auto parsed = std::make_unique<TParsedText>();
    start = std::chrono::steady_clock::now();
    if (!ReadAndParse(path, *parsed)) return 1;
    parse = std::min(parse, since(start));
    parsed = std::make_unique<TParsedText>();
    parsed->text = ReadWhole(path);
    start = std::chrono::steady_clock::now();
    if (!XmlNestingWithin(parsed->text.data(), parsed->text.size(), kMaxXmlProjectDepth)) return 1;
    guard = std::min(guard, since(start));
  }
  std::printf("read, check and parse %.1f (nesting check %.1f); rapidxml read and parse %.1f; walk and objects %.1f "
              "(%.2f of the parse); whole load %.1f ms; ratio %.2f\n",
              read, guard, parse, load - read, (load - read) / parse, load, load / parse);
  return 0;
}

// A load and its reference (inflate + one pass for ".qeb", rapidxml's parse for ".qed") in
// turns, so that both meet the same machine load: the time of each and their ratio, then the
// same in a fresh process each, with the peak memory of the load and what the loaded game
// holds, a whole and per object.
void LoadBesideReference(benchmark::State& state, const std::string& path, bool xml) {
  const auto since = [](auto start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  double loadSeconds = 0, referenceSeconds = 0;
  for (auto _ : state) {
    auto db = std::make_unique<TQuenvalineGame>();
    auto start = std::chrono::steady_clock::now();
    if (!Load(*db, path) || db->GetTableObjectCount(eScenes) <= 0) state.SkipWithError("load failed");
    const double load = since(start);
    db.reset();
    auto parsed = std::make_unique<TParsedText>();
    start = std::chrono::steady_clock::now();
    if (!(xml ? ReadAndParse(path, *parsed) : InflateAndScan(path))) state.SkipWithError("reference failed");
    referenceSeconds += since(start);
    parsed.reset();
    loadSeconds += load;
    state.SetIterationTime(load);
  }
  const double objects = Game().Count();
  state.counters["objects"] = objects;
  state.counters["file_MB"] = double(std::filesystem::file_size(path)) / 1e6;
  state.counters["load_ms"] = loadSeconds * 1e3 / double(state.iterations());
  state.counters["reference_ms"] = referenceSeconds * 1e3 / double(state.iterations());
  state.counters["ratio"] = loadSeconds / referenceSeconds;
  const TFreshRun load = RunInFreshProcess("--load", path);
  const TFreshRun reference = RunInFreshProcess(xml ? "--parse" : "--inflate", path);
  state.counters["fresh_ratio"] = load.ms / reference.ms;
  state.counters["fresh_load_ms"] = load.ms;
  state.counters["peak_MB"] = load.peakMB;
  state.counters["reference_peak_MB"] = reference.peakMB;
  state.counters["peak_B/object"] = load.peakMB * 1048576 / objects;
  state.counters["held_B/object"] = load.heldMB * 1048576 / objects;
}

void BM_QebLoadBesideInflate(benchmark::State& state) { LoadBesideReference(state, Game().BinaryFile(), false); }
BENCHMARK(BM_QebLoadBesideInflate)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_QedLoadBesideRapidxml(benchmark::State& state) { LoadBesideReference(state, Game().XmlFile(), true); }
BENCHMARK(BM_QedLoadBesideRapidxml)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

// A second reference for the XML file, run as a process and timed by the wall clock.
void BM_XmllintQed(benchmark::State& state) {
  const std::string command = "xmllint --noout '" + Game().XmlFile() + "'";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("xmllint failed");
  state.counters["objects/s"] =
      benchmark::Counter(double(Game().Count()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_XmllintQed)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fresh processes the load is timed in, and the XML load step by step.
const TPeerMode kLoadMode("--load", 1, [](char** args) { return FreshMain(TFreshMode::kLoad, args[0]); });
const TPeerMode kPreloadMode("--preload", 1, [](char** args) { return FreshMain(TFreshMode::kPreloadThenRest, args[0]); });
const TPeerMode kInflateMode("--inflate", 1, [](char** args) { return FreshMain(TFreshMode::kInflate, args[0]); });
const TPeerMode kParseMode("--parse", 1, [](char** args) { return FreshMain(TFreshMode::kParse, args[0]); });
const TPeerMode kStepsMode("--steps", 2, [](char** args) { return StepsMain(std::atoi(args[0]), args[1]); });

}  // namespace
