// Loading and saving: safe replacement of the project file, progress events, parts and modes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "tests/data/recording_queue.h"
#include "tests/data/lineproject.h"
#include "tests/data/testdb.h"
#include "tests/support/support.h"

namespace datatest {
namespace {

// The queue's callback captures nothing, so what it sees goes into this namespace-wide list as
// text, table id and stepping. The fixture's constructor empties it, which keeps one test's events
// out of the next.
std::vector<std::tuple<TString, int32_t, int32_t>> gEvents;

class LoadSaveTest : public ::testing::Test {
protected:
  TRecordingQueue queue_{[](const Event& event) {
    // The cast is unchecked: a test of this fixture may let only load and save progress events
    // reach the queue.
    const auto& progress = static_cast<const LoadSaveProgressEvent&>(event);
    gEvents.push_back({progress.text, progress.tableId, progress.stepping});
  }};
  LoadSaveTest() {
    // Members are built before this body runs, so the service exists by the time it is installed.
    // The tests create their databases later and find it in place.
    gProjectFileService.Install(&service);
    gEvents.clear();
  }
  ~LoadSaveTest() override {
    // Uninstalled here because the service is a member and is destroyed right after this body; the
    // global must not keep pointing at it.
    gProjectFileService.Install(nullptr);
  }
  wxFileName Path(const std::string& name) { return FromUTF8(dir.File(name)); }
  bool Exists(const std::string& name) { return std::filesystem::exists(dir.File(name)); }

  // A tree of nodes under the game object with leaves, owned links and plain links across it.
  static void Fill(TTestDatabase& db, int32_t count) {
    // Holds only tNodes objects. Leaves are not added, so no leaf becomes a parent or a link
    // target.
    std::vector<TQuenvalineObject*> nodes;
    for (int32_t i = 0; i < count; ++i) {
      // Each tenth object gets no explicit parent; the others pick an earlier node. For i = 3 the
      // list holds nodes 0 and 1 (2 was a leaf), and 21 % 2 = 1 makes node 1 the parent.
      TQuenvalineObject* parent = nodes.empty() || i % 10 == 0 ? nullptr : nodes[(i * 7) % nodes.size()];
      TQuenvalineObject* node =
          i % 3 == 2 ? db.New(tLeaves, parent) : db.New(tNodes, parent);
      // Gives values of both signs once count passes 162: i = 161 stores -9 and i = 162 stores 22.
      node->SetInt(fInt, i * 31 - 5000, 0);
      node->SetName(TCharString(("n" + std::to_string(i)).c_str()));
      // The target comes from the nodes made so far, so the first object has no link, and back
      // links point from newer to older objects.
      if (!nodes.empty()) node->SetLink(fLink, nodes[(i * 13) % nodes.size()]->GetKey(), false);
      if (node->GetKey().tableId == tNodes) {
        node->SetStringRaw(fString, TCharString(("text " + std::to_string(i)).c_str()), 0);
        // Links the last i % 4 nodes, newest first. The second condition keeps the index from
        // going below zero: i = 3 asks for three links, but only two nodes exist, so it gets nodes
        // 1 and 0.
        for (int32_t k = 1; k <= i % 4 && k <= static_cast<int32_t>(nodes.size()); ++k)
          node->SetLink(fLinks, nodes[nodes.size() - k]->GetKey(), false);
        // Added last, so the choices above can't make an object its own parent or link target.
        nodes.push_back(node);
      }
    }
    // These values lie outside the tables; ExpectEqual checks them apart from the objects.
    db.GetGameObject()->SetInt(fInt, 77, 0);
    db.SetProjectType(3);
    db.SetRevision(9);
  }

  // A failed ASSERT in here ends this helper, not the test that called it. The test must therefore
  // not rely on equality after the call.
  static void ExpectEqual(TTestDatabase& a, TTestDatabase& b) {
    EXPECT_EQ(a.GetProjectType(), b.GetProjectType());
    EXPECT_EQ(a.GetRevision(), b.GetRevision());
    EXPECT_EQ(a.GetGameObject()->GetInt(fInt), b.GetGameObject()->GetInt(fInt));
    // Runs are left out, so a test that needs them compared must do it itself.
    for (int32_t t : {tNodes, tLeaves}) {
      TQelObjList left, right;
      a.GetTableObjects(t, left, false);
      b.GetTableObjects(t, right, false);
      // Stops on different counts, as the loop below reads both lists with the left one's indexes.
      ASSERT_EQ(left.Count(), right.Count());
      // The next id is part of the saved state: the object count doesn't give it when ids have
      // gaps, and a wrong one would change the keys of objects created after the load.
      EXPECT_EQ(a.FindTable(t)->GetNextId(), b.FindTable(t)->GetNextId());
      for (int32_t i = 0; i < left.Count(); ++i) {
        const TQuenvalineObject& x = *left.Get(i);
        const TQuenvalineObject& y = *right.Get(i);
        ASSERT_EQ(x.GetKey(), y.GetKey());
        EXPECT_EQ(x.GetOrder(), y.GetOrder());
        EXPECT_EQ(x.GetName().Compare(y.GetName()), 0);
        EXPECT_EQ(x.GetParentKey(), y.GetParentKey());
        EXPECT_EQ(x.GetParentField(), y.GetParentField());
        EXPECT_EQ(x.GetStamp(), y.GetStamp());
        // The fields come from x's type group and the same ids are read from y, so both databases
        // must define their tables alike.
        for (const auto& field : x.GetTypeGroup()->GetFields()) {
          const int32_t id = field->GetId();
          switch (field->GetType()) {
            case ftInt: EXPECT_EQ(x.GetInt(id), y.GetInt(id)); break;
            case ftString: EXPECT_EQ(x.GetString(id), y.GetString(id)); break;
            case ftLink: EXPECT_EQ(x.GetLinkValue(id), y.GetLinkValue(id)); break;
            case ftLinkList:
              EXPECT_EQ(ValueAsLinkList(x.GetFieldPtr(*field)), ValueAsLinkList(y.GetFieldPtr(*field)));
              break;
            // A field type without a case fails the test instead of passing unseen. Giving the
            // test tables a new type means adding a case above.
            default: ADD_FAILURE() << "field " << id << " not compared";
          }
        }
      }
    }
    EXPECT_EQ(a.GetBackLinkList().Records(), b.GetBackLinkList().Records());
  }

  testsupport::TempDir dir;
  TLineService service;
};

TEST_F(LoadSaveTest, SavingOverAProjectKeepsABackupAndReadsBackEqual) {
  TTestDatabase db;
  Fill(db, 10000);
  ASSERT_TRUE(db.Save(Path("a.qed"), nullptr));
  const std::string first = testsupport::ReadFileBytes(dir.File("a.qed"));
  // Makes the second file differ from the first (78 instead of 77), so the backup check can tell
  // which of the two saves ended up in it.
  db.GetGameObject()->SetInt(fInt, 78, 0);
  const auto cwd = std::filesystem::current_path();
  ASSERT_TRUE(db.Save(Path("a.qed"), nullptr));
  // A save must leave the working directory of the process as it was.
  EXPECT_EQ(std::filesystem::current_path(), cwd);
  EXPECT_FALSE(Exists("a.qed.tmp"));
  EXPECT_EQ(testsupport::ReadFileBytes(dir.File("a.qed.bak")), first);
  // Only a completed save clears the modified state and takes over the path; the next test checks
  // that failed ones leave the database modified.
  EXPECT_FALSE(db.IsModified());
  EXPECT_EQ(db.GetFilePath().GetFullPath(), Path("a.qed").GetFullPath());

  TTestDatabase loaded;
  int32_t version = 0;
  ASSERT_TRUE(loaded.Load(Path("a.qed"), L"", kLoadProject, kLoadWhole, &version, nullptr, nullptr));
  EXPECT_EQ(version, 200);
  // -1 means that no load is in progress: the back links are sorted and can be searched again.
  // After a preload the mark is 0 or more.
  EXPECT_EQ(loaded.GetBackLinkMark(), -1);
  ExpectEqual(db, loaded);
}

TEST_F(LoadSaveTest, FailedSavesLeaveTheProjectInPlace) {
  TTestDatabase db;
  Fill(db, 20);
  // No save would write this text, so finding it at the end proves that none of the three failures
  // touched the file.
  testsupport::WriteFileBytes(dir.File("a.qed"), "old");
  service.failOpen = true;
  TLogRecorder log;
  EXPECT_FALSE(db.Save(Path("a.qed"), nullptr));
  // Checked in two pieces because the path between them contains the temporary directory, which
  // differs from run to run.
  EXPECT_TRUE(log.Has("failed to open file '"));
  EXPECT_TRUE(log.Has("a.qed.tmp' for saving"));
  service.failOpen = false;
  // The backup cannot be replaced: a directory with something in it stands there.
  std::filesystem::create_directories(dir.File("a.qed.bak/x"));
  // Opening works again, so this save gets past the first failure and stops at the backup instead.
  EXPECT_FALSE(db.Save(Path("a.qed"), nullptr));
  db.refuseSave = true;
  EXPECT_FALSE(db.Save(Path("a.qed"), nullptr));
  EXPECT_EQ(testsupport::ReadFileBytes(dir.File("a.qed")), "old");
  EXPECT_TRUE(db.IsModified());
  // refuseSave is still set, and the save to a string reports the refusal as an empty result.
  EXPECT_TRUE(db.SaveToString().empty());
}

TEST_F(LoadSaveTest, TheExtensionChoosesTheForm) {
  TTestDatabase db;
  ASSERT_TRUE(db.Save(Path("a.qeb"), nullptr));
  ASSERT_TRUE(db.Save(Path("a.qeb"), nullptr));
  // With no file to replace, the first save writes straight to a.qeb. The second finds one and
  // writes to a.qeb.tmp, which then takes its place while the old file becomes the backup.
  EXPECT_EQ(service.binaryPaths, (std::vector<std::string>{dir.File("a.qeb"), dir.File("a.qeb.tmp")}));
  EXPECT_TRUE(Exists("a.qeb.bak"));
  EXPECT_FALSE(Exists("a.qeb.tmp"));
  ASSERT_TRUE(db.Save(Path("b.QEB"), nullptr));
  // Still two: the extension is compared with its case, so .QEB does not reach the binary writer.
  EXPECT_EQ(service.binaryPaths.size(), 2u);
  EXPECT_EQ(testsupport::ReadFileBytes(dir.File("b.QEB")).substr(0, 6), "B 100\n");
}

TEST_F(LoadSaveTest, ProgressEventsOfAnXmlSave) {
  TTestDatabase db;
  EXPECT_FALSE(db.SaveToString().empty());
  EXPECT_TRUE(gEvents.empty());  // no target
  // The target has to be non-null for events to be sent. They land in the recording queue, and
  // nothing may call through this pointer, since it really points at a database.
  db.Save(Path("a.qed"), reinterpret_cast<EventHandler*>(&db));
  // One opening event with stepping 0, then a step for the game object (-1) and one for each table
  // in order. The empty tRuns gets its step too.
  const std::vector<std::tuple<TString, int32_t, int32_t>> expected{
      {L"ProgressSave", -1, 0}, {L"ProgressSave%s", -1, 1}, {L"ProgressSave%s", tNodes, 1},
      {L"ProgressSave%s", tLeaves, 1}, {L"ProgressSave%s", tRuns, 1}};
  EXPECT_EQ(gEvents, expected);
}

TEST_F(LoadSaveTest, LoadFailures) {
  TTestDatabase db;
  TLogRecorder log;
  EXPECT_FALSE(db.Load(Path("missing.qed"), L"", kLoadProject, kLoadWhole, nullptr, nullptr, nullptr));
  // A missing file fails without a log line, while the malformed one below is logged.
  EXPECT_TRUE(TLogRecorder::lines().empty());
  // Unlike the savegame text in the next test, this one stops without an E line.
  testsupport::WriteFileBytes(dir.File("broken.qed"), "B 12\nC 0\n");
  EXPECT_FALSE(db.Load(Path("broken.qed"), L"", kLoadProject, kLoadWhole, nullptr, nullptr, nullptr));
  EXPECT_TRUE(log.Has("Failed to load qed file broken"));
}

TEST_F(LoadSaveTest, PreloadThenCompleteAndSavegames) {
  TTestDatabase db;
  // The two nodes get ids 0 and 1, so the child is looked up below as (1, tNodes).
  TQuenvalineObject* parent = db.New(tNodes);
  db.New(tNodes, parent);
  ASSERT_TRUE(db.Save(Path("a.qed"), nullptr));

  TTestDatabase loaded;
  ASSERT_TRUE(loaded.Load(Path("a.qed"), L"", kLoadProject, kPreload, nullptr, nullptr, nullptr));
  // A preload creates the object but leaves its parent empty; the parent arrives with the second
  // phase.
  EXPECT_EQ(loaded.FindObject(TObjectKey(1, tNodes))->GetParentKey(), TObjectKey());
  EXPECT_GE(loaded.GetBackLinkMark(), 0);
  // Runs on the same database and file as the preload, because it completes the objects that are
  // already there.
  ASSERT_TRUE(loaded.Load(Path("a.qed"), L"", kLoadProject, kContinueLoad, nullptr, nullptr, nullptr));
  EXPECT_EQ(loaded.FindObject(TObjectKey(1, tNodes))->GetParentKey(), TObjectKey(0, tNodes));
  EXPECT_EQ(loaded.GetBackLinkMark(), -1);

  // A savegame load empties only the savegame tables before it reads.
  loaded.FindTable(tRuns)->CreateObject(nullptr, -1, false, false);
  testsupport::WriteFileBytes(dir.File("s.dat"), "B 33\nA 17 200\nA 53 -1\nA 54 -1\nC 1\nE\n");
  ASSERT_TRUE(loaded.Load(Path("s.dat"), L"", kLoadSavegame, kLoadWhole, nullptr, nullptr, nullptr));
  // The run created above is gone although the file brought no other, while the two nodes of the
  // project stay.
  EXPECT_EQ(loaded.GetTableObjectCount(tRuns), 0);
  EXPECT_EQ(loaded.GetTableObjectCount(tNodes), 2);
}

}  // namespace
}  // namespace datatest
