// A small database with a field of every type, for the binary project-file tests and benchmark.
#pragma once

#include <iterator>
#include <memory>
#include <vector>

#include "data/quenvaline.h"

namespace qbindb {

// Tables: 21 loading screens (project files), 4 scenes (both), 30 runs (savegames only).
enum : int32_t { tLoadings = 21, tScenes = 4, tRuns = 30 };
// Field ids 300 + type code hold a value of that type; 330 links scenes to their children.
constexpr int32_t kFieldBase = 300;
constexpr int32_t kChildren = 330;
const int32_t kTypes[] = {ftBool, ftInt, ftString, ftPath, ftFloat, ftRectList, ftSpriteList, ftPointList,
                          ftStringList, ftIntList, ftPathList, ftFloatList, ftPoint, ftRect, ftSprite, ftLink,
                          ftLinkList, ftRecordList, ftBoolList};

class TFixtureDatabase : public TQuenvaline {
public:
  TFixtureDatabase() : TQuenvaline(std::make_unique<TTypeGroup>(116, -1, -1, -1), 200) {
    ReserveTables(31);
    AddTable(150, tLoadings, L"eLoadings", L"Loading", L"Loadings",
             std::make_unique<TTypeGroup>(151, tLoadings, skProject, -1, -1, -1, -1), -1);
    AddTable(101, tScenes, L"eScenes", L"Scene", L"Scenes", std::make_unique<TTypeGroup>(129, tScenes, -1, -1), -1);
    AddTable(160, tRuns, L"eRuns", L"Run", L"Runs",
             std::make_unique<TTypeGroup>(161, tRuns, skSavegame, -1, -1, -1, -1), -1);
    EndTables();
    PrepareVersion(200);
    Reset();
  }

  void PrepareVersion(int32_t version) override {
    if (version == GetPreparedVersion()) return;
    Define(*GetGameTypeGroup(), version, {ftInt, ftString, ftLinkList}, skBoth);
    Define(*FindTable(tLoadings)->GetTypeGroup(), version, {ftInt, ftPath}, skProject);
    std::vector<int32_t> all(std::begin(kTypes), std::end(kTypes));
    Define(*FindTable(tScenes)->GetTypeGroup(), version, all, skBoth);
    FindTable(tScenes)->GetTypeGroup()->AddField(TDataField(kChildren, ftLinkList, skProject, -1, -1, -1, -1, tScenes));
    Define(*FindTable(tRuns)->GetTypeGroup(), version, {ftInt, ftLink}, skSavegame);
    SetPreparedVersion(version);
  }

private:
  static void Define(TTypeGroup& group, int32_t version, const std::vector<int32_t>& types, int32_t kind) {
    group.BeginFields(version, 200);
    for (int32_t type : types) group.AddField(TDataField(kFieldBase + type, type, kind, -1, -1, -1, -1, -2));
  }
};

}  // namespace qbindb
