// A real database with three small tables for the database tests, and a log recorder.
#pragma once

#include <string>
#include <vector>

#include "base/log.h"
#include "data/fieldtype.h"
#include "data/quenvaline.h"
#include "data/xmlnames.h"

namespace datatest {

// Tables: 0 "eNodes" (trees), 1 "eLeaves" (plain), 2 "eRuns" (savegame only, active objects).
enum : int32_t { tNodes = 0, tLeaves = 1, tRuns = 2 };
// Fields (ids of registered XML names, so that writers can name them).
enum : int32_t {
  fInt = 101, fString = 102, fLink = 103, fChildren = 104, fLinks = 105, fOwned = 106, fData = 107,
};

class TTestDatabase : public TQuenvaline {
public:
  TTestDatabase() : TQuenvaline(std::make_unique<TTypeGroup>(41, -1, -1, -1), 200) {
    RegisterBuiltinXMLNames();
    ReserveTables(3);
    AddTable(42, tNodes, L"eNodes", L"Node", L"Nodes", std::make_unique<TTypeGroup>(43, tNodes, -1, -1), -1);
    AddTable(44, tLeaves, L"eLeaves", L"Leaf", L"Leaves", std::make_unique<TTypeGroup>(45, tLeaves, -1, -1), -1);
    AddTable(46, tRuns, L"eRuns", L"Run", L"Runs",
             std::make_unique<TTypeGroup>(47, tRuns, skSavegame, -1, -1, -1, -1), fData);
    EndTables();
    PrepareVersion(200);
    Reset();
  }
  ~TTestDatabase() override = default;

  void PrepareVersion(int32_t version) override {
    if (version == GetPreparedVersion()) return;
    Define(*GetGameTypeGroup(), version, {{fInt, ftInt}, {fString, ftString}, {fChildren, ftLinkList}});
    Define(*FindTable(tNodes)->GetTypeGroup(), version,
           {{fInt, ftInt}, {fString, ftString}, {fLink, ftLink}, {fChildren, ftLinkList}, {fLinks, ftLinkList},
            {fOwned, ftLink}});
    Define(*FindTable(tLeaves)->GetTypeGroup(), version, {{fInt, ftInt}, {fLink, ftLink}});
    Define(*FindTable(tRuns)->GetTypeGroup(), version, {{fInt, ftInt}, {fData, ftLink}}, skSavegame);
    SetPreparedVersion(version);
  }

  /// A new object of the table under parent's field (the game object's children by default).
  TQuenvalineObject* New(int32_t tableId, TQuenvalineObject* parent = nullptr, int32_t field = fChildren) {
    TQelObjRef made = CreateObject(tableId, TQelObjRef(parent ? parent : GetGameObject()), field, false);
    return made.Get();
  }

private:
  static void Define(TTypeGroup& group, int32_t version, std::initializer_list<std::pair<int32_t, int32_t>> fields,
                     int32_t kind = skProject) {
    group.BeginFields(version, 200);
    for (auto [id, type] : fields) group.AddField(TDataField(id, type, kind, -1, -1, -1, -1, -2));
    group.SelectFields(false, false, false);
  }
};

/// Collects the log lines of levels 0 and 1 while it lives.
class TLogRecorder {
public:
  TLogRecorder() {
    lines().clear();
    gLogListener = [](int, const std::string& line) { lines().push_back(line); };
  }
  ~TLogRecorder() { gLogListener = nullptr; }
  static std::vector<std::string>& lines() {
    static std::vector<std::string> all;
    return all;
  }
  bool Has(const std::string& text) const {
    for (const std::string& line : lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace datatest
