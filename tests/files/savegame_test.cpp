// Savegame and bookmark files: their names, the listing, the caption, the file as outside
// readers see it, the values read back, and writes that fail.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <unistd.h>

#include "base/membuffer.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/game/text_language.h"
#include "data/projectio.h"
#include "data/table.h"
#include "data/typegroup.h"
#include "files/containerpasswords.h"
#include "files/projectfileservice.h"
#include "files/qbinwriter.h"
#include "files/composedfile.h"
#include "files/savegame.h"
#include "tests/platform/store/fake_store_clients.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Points the savegame directory at a temporary one, so the slots of each test are real files that
// dir_ can name and read directly. The database is a small running game whose current scene is
// Hall, and Save turns its state into a slot file. hall_ refers into db_ and is declared after it,
// so it is destroyed first.
class SavegameFiles : public testing::Test {
protected:
  void SetUp() override {
    InstallProjectFileService();
    InitSavegameDirectory(FromUTF8(dir_.Path().string() + "/"));
    db_.NewGame();
    TQelObjRef game = db_.GetGameObjectRef();
    hall_ = db_.CreateObject(eScenes, game, fGameSceneLinks, false);
    hall_.SetName("Hall");
    // The object name and the text in the current language are both Hall, so the expected caption
    // is the same whichever of them it is built from.
    GetOrAddTextEntry(hall_.GetLink(fSceneName), GetCurrentTextLanguage()).text = TCharString("Hall");
    game.SetLink(fGameCurrentScene, hall_, false);
    // The name, the game file and the current scene are the three values ReadInfo has to bring
    // back from a slot.
    game.SetString(fGameSaveGameName, L"Hall 3.7.2021, 14:05h", smChangedSilent);
    game.SetString(fGameComposedFile, L"/games/demo/demo.qel", smChangedSilent);
  }
  void TearDown() override {
    // Both settings outlive the fixture object, while the directory goes away with it, so they are
    // reset here.
    InitSavegameDirectory(TString());
    gProjectFileService.Install(nullptr);
  }

  // The game state image of the database, written into the slot.
  bool Save(TMSavegame& slot) {
    // The image is built completely in memory first. If that fails, && stops before WriteFile and
    // the slot is not touched; false therefore stands for a failure of either step.
    TMemoryBuffer image;
    return WriteBinaryProjectFile(db_, L"", nullptr, true, &image) && slot.WriteFile(image);
  }

  testsupport::TempDir dir_;
  TQuenvalineGame db_;
  TQelObjRef hall_;
};

TEST_F(SavegameFiles, NamesTheirFilesByKindAndNumber) {
  // A zero goes in front of a number below 10 and nothing is cut from longer ones: 9 gives 09 and
  // 100 stays 100. For -1 the result is 0-1, where padding to a width of two would leave -1.
  struct Case {
    bool bookmark;
    int32_t number;
    const char* file;
  } cases[] = {{false, 9, "savegame09.dat"}, {false, 10, "savegame10.dat"}, {true, 100, "bookmark100.dat"},
               {false, -1, "savegame0-1.dat"}, {true, 3, "bookmark03.dat"}, {false, 0, "savegame00.dat"}};
  for (const Case& c : cases)
    EXPECT_EQ(ToUTF8(TMSavegame(c.bookmark, c.number).GetFileName()), dir_.File(c.file)) << c.file;
}

TEST_F(SavegameFiles, ListsTheSavegameNumbersOnly) {
  // Starts with an entry to show that the list is emptied even when no savegame is found.
  std::vector<int32_t> numbers{7};
  EXPECT_FALSE(ListSavegameNumbers(numbers));
  EXPECT_TRUE(numbers.empty());
  EXPECT_FALSE(HasSavegames());
  for (const char* name : {"savegame03.dat", "savegame1.dat", "savegame.dat", "savegameX.dat", "bookmark02.dat"})
    WriteFileBytes(dir_.File(name), "x");
  ASSERT_TRUE(ListSavegameNumbers(numbers));
  // 03 and 1 are read with or without the leading zero, savegame.dat and savegameX.dat together
  // leave a single 0, and the bookmark is left out. The numbers come in ascending order, whatever
  // order the directory gives.
  EXPECT_EQ(numbers, (std::vector<int32_t>{0, 1, 3}));
  EXPECT_TRUE(HasSavegames());
}

// A writer's temporary left beside a slot (a kill mid-save) is no savegame of its own.
TEST_F(SavegameFiles, LeftoverTemporariesAreNotSavegames) {
  // The files put into the directory and the numbers the listing must give for them; an empty list
  // also means that the listing and HasSavegames return false.
  struct Case {
    std::vector<const char*> files;
    std::vector<int32_t> numbers;
  };
  const Case cases[] = {
      {{"savegame01.dat.tmp"}, {}},
      {{"savegame01.dat", "savegame01.dat.tmp"}, {1}},
      {{"savegame03.dat", "savegame03.dat.4711-4712.tmp", "savegame12.dat", "savegame12.datx"}, {3, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.front());
    // All cases share one directory, so each begins by emptying it.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) std::filesystem::remove(entry);
    for (const char* name : c.files) WriteFileBytes(dir_.File(name), "x");
    std::vector<int32_t> numbers;
    EXPECT_EQ(ListSavegameNumbers(numbers), !c.numbers.empty());
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(HasSavegames(), !c.numbers.empty());
  }
}

// Two writers of one slot once shared one temporary, each truncating the other's half-written
// file; a writer now leaves every other writer's temporary alone.
TEST_F(SavegameFiles, AWriterLeavesAnotherWritersTemporaryAlone) {
  TMSavegame slot(false, 4);
  const std::string path = dir_.File("savegame04.dat");
  // One name carries no process, the other names process 1, which is alive.
  for (const std::string& other : {path + ".tmp", path + ".1-1.tmp"}) {
    SCOPED_TRACE(other);
    WriteFileBytes(other, "another writer's half");
    ASSERT_TRUE(Save(slot));
    EXPECT_EQ(ReadFileBytes(other), "another writer's half");
    EXPECT_NE(ReadFileBytes(path), "another writer's half");
    // A separate object, so what it reports must come from the file and not from the slot that
    // wrote it.
    TMSavegame read(false, 4);
    EXPECT_TRUE(read.ReadInfo());
  }
}

// A kill in mid-save leaves its temporary; listing or writing removes it once its process is
// gone, and never one that a living writer, or one out of sight, may still hold.
TEST_F(SavegameFiles, ListingAndWritingRemoveOnlyTheTemporariesOfGoneWriters) {
  // The single quotes leave $$ to the inner shell, which prints its own process number and has
  // ended by the time the output is here. That gives a number whose process is gone.
  const auto gone = testsupport::RunCommand("sh -c 'echo $$'");
  ASSERT_EQ(gone.exitCode, 0);
  // Going through a number drops the newline at the end of the output.
  const std::string dead = std::to_string(std::stol(gone.output));
  const std::string self = std::to_string(getpid());
  // A temporary is named after the slot file, then the writer's process number, a dash, a second
  // number and .tmp. old means its time is set back, and removed is what a run must do with it.
  struct Case {
    std::string file;
    bool old;
    bool removed;
  };
  // Removal needs a slot's name, a process that is gone and enough age. The first two rows meet
  // all three, for a savegame and for a bookmark, and the second number makes no difference. Each
  // later row fails on one of them and must stay.
  const Case cases[] = {
      {"savegame02.dat." + dead + "-" + dead + ".tmp", true, true},
      {"bookmark07.dat." + dead + "-9.tmp", true, true},
      {"savegame02.dat." + self + "-1.tmp", true, false},    // a living writer
      {"savegame02.dat.1-1.tmp", true, false},               // another living process
      {"savegame02.dat." + dead + "-1.tmp", false, false},   // fresh: maybe a writer out of sight
      {"savegame02.dat.tmp", true, false},                   // no writer named
      {"notes.dat." + dead + "-1.tmp", true, false},         // no slot's
  };
  // Listing and saving must clean up alike. The save goes to slot 5, which none of the cases
  // names, so it has to clear the temporaries of other slots too.
  const std::function<void()> runs[] = {[] {
                                          std::vector<int32_t> numbers;
                                          ListSavegameNumbers(numbers);
                                        },
                                        [&] {
                                          TMSavegame slot(false, 5);
                                          ASSERT_TRUE(Save(slot));
                                        }};
  for (const auto& run : runs) {
    // The files are written again before each run, as the run before has removed some of them.
    for (const Case& c : cases) {
      const std::string path = dir_.File(c.file);
      WriteFileBytes(path, "half");
      if (c.old)
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));
    }
    run();
    for (const Case& c : cases) EXPECT_EQ(!std::filesystem::exists(dir_.File(c.file)), c.removed) << c.file;
  }
}

TEST_F(SavegameFiles, CaptionAgreesWithDate) {
  // In UTC these are 3.7.2021 at 14:05, 14:00 and 14:10, and the last second of 2020. The first
  // two show that minutes keep their leading zero while day and month have none.
  for (const long long when : {1625321100LL, 1625320800LL, 1625321400LL, 1609459199LL}) {
    const std::time_t time = static_cast<std::time_t>(when);
    std::tm local{};
    ASSERT_TRUE(localtime_r(&time, &local));
    // date and localtime_r use the same local time zone, so the test holds in whatever zone it
    // runs. The output of date ends in a newline, which is why one is added to the caption below.
    const auto date = testsupport::RunCommand("date -d @" + std::to_string(when) + " +'%-d.%-m.%Y, %-H:%Mh'");
    ASSERT_EQ(date.exitCode, 0);
    EXPECT_EQ(ToUTF8(MakeSavegameCaption(hall_, &local)) + "\n", "Hall " + date.output);
  }
  // Without a time the caption is the scene's name alone.
  EXPECT_EQ(ToUTF8(MakeSavegameCaption(hall_, nullptr)), "Hall");
}

// The reference readers take the container and its member apart from the format alone.
TEST_F(SavegameFiles, BookmarkIsOnePlainQbinMemberOfSavegameTables) {
  TMSavegame slot(true, 3);
  ASSERT_TRUE(Save(slot));
  // The reader gets the container, its password and a directory to unpack into; the member is then
  // read from there as 0.bin.
  const auto container = testsupport::RunPythonScript(
      testsupport::SourceDir() + "/tests/files/reference_reader.py",
      {dir_.File("bookmark03.dat"), ToUTF8(ContainerPasswords().savegame), dir_.Path().string()});
  ASSERT_EQ(container.exitCode, 0) << container.output;
  // The reader prints a line for each member, so one newline means one member.
  EXPECT_EQ(std::count(container.output.begin(), container.output.end(), '\n'), 1) << container.output;
  EXPECT_NE(container.output.find("\"flags\": 0"), std::string::npos) << container.output;
  const std::string member = dir_.File("0.bin");
  EXPECT_EQ(ReadFileBytes(member).substr(0, 4), "QBIN");

  // Every field of every group by its type, which the reader needs to step over values.
  std::vector<std::string> args = {member};
  std::set<int32_t> savegameTables, projectTables, seen;
  auto addFields = [&](TTypeGroup& group) {
    for (const auto& field : group.GetFields()) {
      const int32_t id = field->GetId();
      // insert reports true only for an id not seen before, so a field that several groups share
      // is passed once, as id:type.
      if (seen.insert(id).second) args.push_back(std::to_string(id) + ":" + std::to_string(field->GetType()));
    }
  };
  addFields(*db_.GetGameTypeGroup());
  for (TTable* table : db_.GetTablesInOrder()) {
    addFields(*table->GetTypeGroup());
    (table->GetTypeGroup()->IsStoredIn(true, db_.GetDataVersion()) ? savegameTables : projectTables)
        .insert(table->GetXmlNameId());
  }
  const auto image = testsupport::RunPythonScript(testsupport::SourceDir() + "/tests/files/qbin_reader.py", args);
  ASSERT_EQ(image.exitCode, 0) << image.output;
  std::istringstream lines(image.output);
  // Counted so that a run in which no line matched can't pass.
  int tables = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("table ", 0) != 0) continue;
    ++tables;
    // Skips the six characters of "table " and reads the id that follows.
    const int32_t id = std::stoi(line.substr(6));
    EXPECT_TRUE(savegameTables.count(id)) << line;
  }
  EXPECT_GT(tables, 0) << image.output;
  // Shows that there are tables a savegame must leave out; without them the check of each line
  // could not fail.
  EXPECT_FALSE(projectTables.empty());
}

TEST_F(SavegameFiles, ReadsBackNameGameFileAndScene) {
  TMSavegame slot(false, 5);
  EXPECT_FALSE(slot.ReadInfo());  // no file yet
  // A slot that has read nothing answers with the key (-1, -1), which also stands for no scene
  // after a failed read.
  EXPECT_EQ(slot.GetScene(), TObjectKey(-1, -1));
  ASSERT_TRUE(Save(slot));
  EXPECT_TRUE(slot.Exists());
  TMSavegame read(false, 5);
  ASSERT_TRUE(read.ReadInfo());
  EXPECT_EQ(ToUTF8(read.GetName()), "Hall 3.7.2021, 14:05h");
  // The game state holds the full path; only the file name is handed out.
  EXPECT_EQ(ToUTF8(read.GetGameFileName()), "demo.qel");
  EXPECT_EQ(read.GetScene(), hall_.GetKey());
  EXPECT_TRUE(read.Delete(nullptr));
  EXPECT_FALSE(read.Exists());
  // The file is already gone, so a second delete reports false.
  EXPECT_FALSE(read.Delete(nullptr));
}

TEST_F(SavegameFiles, DeletingTakesTheCloudCopyByNameOnlyWhileSteamIsConnected) {
  testsupport::TLogCapture log;
  storetest::FakeStoreClients clients;
  TMSavegame slot(false, 2);
  ASSERT_TRUE(Save(slot));
  // Steam is not connected yet, so only the local file goes and nothing is logged.
  EXPECT_TRUE(slot.Delete(&clients.sdk));
  EXPECT_FALSE(slot.Exists());
  EXPECT_EQ(log.Bytes(), "");
  ASSERT_TRUE(clients.ConnectSteam());
  // Drops the calls made while connecting, so the list below holds those of the delete alone.
  clients.steam.calls.clear();
  // Makes the cloud delete fail: the local file still goes and Delete still returns true, and the
  // failure shows only in the log.
  clients.steam.failing.insert("FileDelete");
  TMSavegame bookmark(true, 12);
  ASSERT_TRUE(Save(bookmark));
  EXPECT_TRUE(bookmark.Delete(&clients.sdk));
  EXPECT_FALSE(bookmark.Exists());
  // The cloud copy is addressed by the bare file name, without the directory.
  EXPECT_EQ(clients.steam.calls, (std::vector<std::string>{"FileDelete bookmark12.dat"}));
  EXPECT_NE(log.Bytes().find("Delete savegame from steam cloud failed"), std::string::npos);
}

TEST_F(SavegameFiles, BrokenFilesReadAsNothing) {
  TMSavegame slot(true, 1);
  ASSERT_TRUE(Save(slot));
  const std::string good = ReadFileBytes(dir_.File("bookmark01.dat"));
  // Half a file, its first ten bytes, and two of full length: one filled with Q, one that begins
  // with QEL3 and goes on with 0xff bytes.
  const std::string broken[] = {good.substr(0, good.size() / 2), good.substr(0, 10), std::string(good.size(), 'Q'),
                                "QEL3" + std::string(good.size() - 4, '\xff')};
  for (const std::string& bytes : broken) {
    WriteFileBytes(dir_.File("bookmark01.dat"), bytes);
    TMSavegame read(true, 1);
    EXPECT_FALSE(read.ReadInfo());
    EXPECT_TRUE(read.GetName().empty());
    EXPECT_EQ(read.GetScene(), TObjectKey(-1, -1));
  }
}

// A write onto a full disk or past the size limit fails, says so, and keeps the earlier slot.
TEST_F(SavegameFiles, FailedWriteKeepsTheEarlierSlot) {
  TMSavegame slot(true, 3);
  ASSERT_TRUE(Save(slot));
  const std::string path = dir_.File("bookmark03.dat"), saved = ReadFileBytes(path);
  // The fault has to be planted under the very name this writer will use for its temporary.
  const std::string temporary = ToUTF8(ComposedTemporaryPath(FromUTF8(path)));
  // Changes the state, so the save that succeeds at the end must differ from the earlier file.
  db_.GetGameObjectRef().SetString(fGameSaveGameName, TString(5000, L'x'), smChangedSilent);
  for (const bool fullDisk : {true, false}) {
    SCOPED_TRACE(fullDisk ? "full disk" : "size limit");
    testsupport::TLogCapture log;
    bool written = true;
    if (fullDisk) {
      // Writing to /dev/full fails as on a full disk, and the link leads the writer there.
      std::filesystem::create_symlink("/dev/full", temporary);
      written = Save(slot);
    } else {
      // Half the size of the earlier slot. The limit ends with this block, before the checks read
      // the files.
      testsupport::ScopedFileSizeLimit limit(saved.size() / 2);
      written = Save(slot);
    }
    EXPECT_FALSE(written);
    EXPECT_NE(log.Bytes().find("SaveGame: Write to disk failed"), std::string::npos) << log.Bytes();
    EXPECT_EQ(ReadFileBytes(path), saved);
    // symlink_status looks at the link itself, not at what it leads to. The writer must have
    // removed it, or the next pass would meet it.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary)));
  }
  EXPECT_TRUE(Save(slot));
  EXPECT_NE(ReadFileBytes(path), saved);
}

// The text is the shortest that strtod turns back into the same double: 0.1 stays 0.1, while a
// third needs sixteen digits. Whole numbers get no decimal point, and 123456789 gets no exponent.
TEST(SavedNumbers, ReadBackExactlyInTheShortestText) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0, "0"}, {100, "100"}, {250, "250"}, {2.5, "2.5"}, {-0.125, "-0.125"},
               {1.0 / 3.0, "0.3333333333333333"}, {123456789.0, "123456789"}, {0.1, "0.1"}};
  for (const Case& c : cases) {
    EXPECT_EQ(FormatSavedNumber(c.value), c.text);
    EXPECT_EQ(std::strtod(FormatSavedNumber(c.value).c_str(), nullptr), c.value);
  }
}

}  // namespace
