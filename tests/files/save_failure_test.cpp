// Saving onto a full disk or past the file-size limit: every writer reports the failure and
// the project file and its backup keep their bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "data/projectio.h"
#include "files/composedfile.h"
#include "files/filestream.h"
#include "files/memberpath.h"
#include "files/projectfileservice.h"
#include "tests/files/fixture.h"
#include "tests/files/gamedb.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

enum class Fault { kFullDisk, kSizeLimit };

struct SaveCase {
  const char* name;
  const char* file;
  bool large;
  Fault fault;
};

class SaveFailure : public testing::TestWithParam<SaveCase> {
protected:
  void SetUp() override {
    InstallProjectFileService();
    if (!GetParam().large) return;
    gamedb::Fill(db_);
    // Names that hardly compress make the binary image larger than the C library's buffer.
    unsigned seed = 1;
    for (TQuenvalineObject* o : gamedb::Objects(db_))
      o->SetName(TCharString((std::string(o->GetName().CStr()) + fixture::Bytes(2000, seed++)).c_str()));
  }
  void TearDown() override { gProjectFileService.Install(nullptr); }

  testsupport::TempDir dir_;
  TQuenvalineGame db_;
};

TEST_P(SaveFailure, ReportsFailureAndKeepsFileAndBackup) {
  const SaveCase& c = GetParam();
  const std::string path = dir_.File(c.file);
  const std::string temporary = path + ".tmp", backup = path + ".bak";
  // Two good saves: the project file and its backup exist.
  ASSERT_TRUE(db_.Save(FromUTF8(path), nullptr));
  ASSERT_TRUE(db_.Save(FromUTF8(path), nullptr));
  const std::string saved = ReadFileBytes(path), backedUp = ReadFileBytes(backup);
  ASSERT_FALSE(saved.empty());
  ASSERT_FALSE(backedUp.empty());
  // The small image fits the C library's buffer, so only the flush can see the failure.
  EXPECT_EQ(saved.size() < BUFSIZ, !c.large) << saved.size();

  // Twice: a second failed save must not take the backup either.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    testsupport::TLogCapture log;
    bool result = true;
    if (c.fault == Fault::kFullDisk) {
      std::filesystem::create_symlink("/dev/full", temporary);
      result = db_.Save(FromUTF8(path), nullptr);
      std::filesystem::remove(temporary);
    } else {
      testsupport::ScopedFileSizeLimit limit(saved.size() / 2);
      result = db_.Save(FromUTF8(path), nullptr);
    }
    ASSERT_FALSE(result);
    EXPECT_EQ(ReadFileBytes(path), saved);
    EXPECT_EQ(ReadFileBytes(backup), backedUp);
    EXPECT_NE(log.Bytes().find(c.file), std::string::npos) << log.Bytes();
  }
  // Once there is room again, saving works.
  EXPECT_TRUE(db_.Save(FromUTF8(path), nullptr));
}

INSTANTIATE_TEST_SUITE_P(Writers, SaveFailure,
                         testing::Values(SaveCase{"BinarySmallFullDisk", "game.qeb", false, Fault::kFullDisk},
                                         SaveCase{"BinaryLargeFullDisk", "game.qeb", true, Fault::kFullDisk},
                                         SaveCase{"BinarySmallSizeLimit", "game.qeb", false, Fault::kSizeLimit},
                                         SaveCase{"BinaryLargeSizeLimit", "game.qeb", true, Fault::kSizeLimit},
                                         SaveCase{"XmlSmallFullDisk", "game.qed", false, Fault::kFullDisk},
                                         SaveCase{"XmlLargeFullDisk", "game.qed", true, Fault::kFullDisk},
                                         SaveCase{"XmlSmallSizeLimit", "game.qed", false, Fault::kSizeLimit},
                                         SaveCase{"XmlLargeSizeLimit", "game.qed", true, Fault::kSizeLimit}),
                         [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// The copy out of a container onto a full disk, and the container writer when its temporary
// can't be made or can't be written: each fails with a log line and keeps the old container.
TEST(FileWriteFailure, CopyAndContainerReportTheirFailure) {
  testsupport::TempDir dir;
  const std::string source = dir.File("source.bin");
  WriteFileBytes(source, std::string(100, 'x'));
  {
    TFile stream;
    ASSERT_TRUE(stream.OpenRead(FromUTF8(source)));
    testsupport::TLogCapture log;
    EXPECT_FALSE(stream.CopyTo(L"/dev/full"));
    EXPECT_NE(log.Bytes().find("can't write /dev/full"), std::string::npos) << log.Bytes();
  }

  const std::string container = dir.File("data.qel");
  const std::string temporary = ToUTF8(ComposedTemporaryPath(FromUTF8(container)));
  TComposedFile composed;
  composed.ResetForWriting(-1, kComposedSavegame, true);
  TString member;
  TMemberPathTable table;
  ASSERT_TRUE(composed.AddFile(FromUTF8(source), &member, &table, 0));
  ASSERT_TRUE(composed.Write(FromUTF8(container), L"", nullptr));
  const std::string good = ReadFileBytes(container);
  const struct {
    std::function<void()> fault;
    const char* message;
  } cases[] = {
      {[&] { std::filesystem::create_directory(temporary); }, "could not be created"},
      {[&] { std::filesystem::create_symlink("/dev/full", temporary); }, "could not be written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    c.fault();
    testsupport::TLogCapture log;
    EXPECT_FALSE(composed.Write(FromUTF8(container), L"", nullptr));
    EXPECT_EQ(ReadFileBytes(container), good);
    EXPECT_NE(log.Bytes().find(c.message), std::string::npos) << log.Bytes();
    std::filesystem::remove(temporary);
  }
}

}  // namespace
