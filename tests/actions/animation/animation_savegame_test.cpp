// Running animations through a savegame in the binary project file's savegame form.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "animation_fixture.h"
#include "base/log.h"
#include "base/membuffer.h"
#include "data/fieldvalue.h"
#include "data/projectio.h"
#include "data/typegroup.h"
#include "files/databaseread.h"
#include "files/filestream.h"
#include "files/qbinwriter.h"
#include "tests/support/log_capture.h"

namespace {

using animationtest::TFrames;

class AnimationSavegame : public animationtest::AnimationFixture, public ::testing::Test {
protected:
  // Serialises the fixture's database into memory first and then writes the bytes to a file in the
  // test's directory. With savegame set, records marked temporary are left out, which the counts
  // further down rely on.
  std::string Write(const std::string& name, bool savegame) {
    TMemoryBuffer image;
    EXPECT_TRUE(WriteBinaryProjectFile(db, L"", nullptr, savegame, &image));
    const std::string path = dir.File(name);
    testsupport::WriteFileBytes(path, std::string(reinterpret_cast<const char*>(image.GetData()), image.GetDataLen()));
    return path;
  }
  // A savegame clears the savegame tables alone, so the project file has to be loaded into the
  // database before it. Parents and back links are set up again after the read, even when the read
  // has failed; only a file that cannot be opened returns early.
  static bool Load(TQuenvaline& into, const std::string& path, bool savegame) {
    TQedFile stream;
    if (!stream.OpenRead(FromUTF8(path))) return false;
    stream.SetSavegameMode(savegame);
    savegame ? into.ClearSavegameTables() : into.Clear();
    std::unique_ptr<TPreloadState> kept;
    const bool ok = ReadBinaryProjectFile(into, stream, 2, nullptr, nullptr, kept);
    into.SetupParents();
    into.SortBackLinks();
    return ok;
  }
};

// Four animations cover the cases: one started by the user, one preloaded, one started by neither
// way, and one whose data link is cut before saving.
TEST_F(AnimationSavegame, SavedRecordsComeBackUnchangedAndRebuildTheirAnimations) {
  testsupport::TLogCapture log;
  actiontest::ScopedLogLevel level(kLogInfo);
  SetAnimationTrace(true);
  const TQelObjRef byUser = Animation("ByUser", {3}, 100, 2);
  const TQelObjRef preloaded = Animation("Preloaded", {2}, 100, 1);
  const TQelObjRef passing = Animation("Passing", {2}, 100, 0);
  const TQelObjRef lost = Animation("Lost", {2}, 100, 0);
  TGAnimation* user = animations.AddAnimation(byUser, kNoEntity, false, -1, 150.0f);
  user->SetStartedByUser(true);
  animations.PreloadAnimation(preloaded);
  animations.AddAnimation(passing, kNoEntity, false, -1, 100.0f);
  TGAnimation* orphan = animations.AddAnimation(lost, kNoEntity, false, -1, 100.0f);
  orphan->SetStartedByUser(true);
  animations.UpdateAnimations(100);
  // The first update ends the 100 ms pause of frame 0, and this one leaves 40 ms spent on frame 1.
  animations.UpdateAnimations(40);
  // The negative scale leaves the size alone: 150 is still expected after loading.
  user->SetPositionAndScale(TPoint(12, -7), -1.0f);
  animations.PrepareAnimationsForSave();
  EXPECT_EQ(user->GetInt(fAnimationCalledTime), 40);
  // Without this link the saved record no longer leads to its data object, so rebuilding it must
  // fail and be logged while the others still load.
  orphan->Get()->SetLink(fAnimationSavedObject, TObjectKey(), false);

  const std::string gamePath = Write("game.qeb", false);
  const std::string savePath = Write("savegame01.qeb", true);
  TQuenvalineGame loaded;
  ASSERT_TRUE(Load(loaded, gamePath, false));
  ASSERT_TRUE(Load(loaded, savePath, true));
  TQelObjList records;
  db.GetTableObjects(eActiveAnimations, records, false);
  int saved = 0;
  for (TQuenvalineObject* record : records) {
    if (record->IsTemporary()) continue;
    ++saved;
    TQuenvalineObject* back = loaded.FindObject(record->GetKey());
    ASSERT_NE(back, nullptr) << record->GetName().CStr();
    EXPECT_EQ(back->GetName(), record->GetName());
    for (const auto& field : record->GetTypeGroup()->GetFields())
      EXPECT_EQ(CompareFieldValues(field->GetType(), record->GetFieldPtr(*field), back->GetFieldPtr(*field)), 0)
          << record->GetName().CStr() << " field " << field->GetId();
  }
  EXPECT_EQ(saved, 3);  // the one not started by the user is not kept
  EXPECT_EQ(loaded.GetTableObjectCount(eActiveAnimations), 3);

  // The savegame now goes into the database the running list works on, replacing its active
  // records before the list is rebuilt from them.
  ASSERT_TRUE(Load(db, savePath, true));
  animations.LoadAnimationsFromSavegame();
  EXPECT_NE(log.Bytes().find("Failed to load animation: \"Lost\""), std::string::npos);
  ASSERT_EQ(animations.GetRunningAnimationCount(), 2);
  TGAnimation* restored = animations.FindRunningAnimationByData(byUser);
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetCurrentSpriteIndex(), 1);
  EXPECT_EQ(restored->GetCurrentSprite(), restored->GetFrames()[1].get());
  EXPECT_EQ(restored->GetElapsed(), 40);
  EXPECT_EQ(restored->GetPoint(fAnimationCurrentPosition), TPoint(12, -7));
  EXPECT_FLOAT_EQ(restored->GetFloat(fAnimationSize), 150.0f);
  // 40 ms saved plus 60 ms now make the full 100 ms pause, so the frame moves from 1 to 2.
  animations.UpdateAnimations(60);  // the saved 40 ms count towards the pause
  EXPECT_EQ(restored->GetCurrentSpriteIndex(), 2);
  TGAnimation* hidden = animations.FindRunningAnimationByData(preloaded);
  ASSERT_NE(hidden, nullptr);
  EXPECT_TRUE(hidden->IsPreloaded());
  EXPECT_TRUE(hidden->IsInactive());
}

}  // namespace
