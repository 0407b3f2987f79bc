// Running texts across a savegame and a menu, and the end of a text with its record and entity.
#include "tests/scene/texts/text_fixture.h"

#include "ecs/entity_registry.h"
#include "ecs/update_services.h"
#include "scene/texts/text_services.h"

namespace texts {
namespace {

using Calls = std::vector<std::string>;

// Follows one timed page through save, restore, menu and page turn. The 1200 that passed before
// the save must count afterwards: 1200 plus the 1800 given after the menu make the 3000 of
// "<p3s>", so "ef" appears exactly then.
TEST_F(TextFixture, ASavedTextComesBackWithItsSpeakerLinesAndTime) {
  FakeSpeaker& bob = Speaker("Bob", TPoint(), TRect(100, 60, 40, 90));
  TGText& said = Say(bob, "ab cd<p3s>ef");
  said.Update(1200);
  said.PrepareForSave();
  EXPECT_EQ(said.GetInt(fTextTimeElapsed), 1200);
  // The record outlives the running text as a savegame's copy would.
  TQelObjRef record = Create(eActiveTexts, "saved");
  // Copies only the fields that the restored text is built from. The page on show and the text
  // still to come are separate fields; without the second there would be no "ef" to turn to.
  for (int32_t field : {fTextCurrentText, fTextRemainingText})
    record.SetString(field, said.GetString(field), smAlways);
  for (int32_t field : {fTextTimeToWait, fTextTimeElapsed}) record.SetInt(field, said.GetInt(field), smAlways);
  record.SetLink(fTextFont, said.GetLink(fTextFont), false);
  record.SetLink(fTextOwner, said.GetLink(fTextOwner), false);
  record.SetBool(fTextActive, true, smAlways);
  // Fetched before running.clear(), which ends the text that said refers to; from there on only
  // the copied record and this object are used.
  const TQelObjRef text = said.GetTextObject();
  running.clear();

  // Drops the calls recorded while the first text was said and ended, so that the check below sees
  // only what restoring does.
  speakers.calls.clear();
  THText restored(context, record, text);
  restored.RestoreAfterLoad();
  EXPECT_EQ(restored.GetCharacter(), AsCharacter(bob));
  EXPECT_EQ(Utf8(restored.GetLines()), (std::vector<std::string>{"ab cd"}));
  EXPECT_EQ(restored.GetElapsed(), 1200);
  EXPECT_TRUE(speakers.calls.empty()) << "restoring does not start the speaker";

  // A menu holds the restored text like any other.
  SuspendAllTexts();
  // 5000 is far more than the 1800 the page has left, so an unchanged page shows that time does
  // not count while texts are suspended.
  restored.Update(5000);
  EXPECT_EQ(Utf8(restored.GetLines()), (std::vector<std::string>{"ab cd"}));
  ResumeAllTexts();
  // Restoring left the speaker silent; resuming is what starts it talking.
  EXPECT_EQ(speakers.calls, (Calls{"Bob talks -1"}));
  restored.Update(1800);
  EXPECT_EQ(Utf8(restored.GetLines()), (std::vector<std::string>{"ef"}));
}

// The owner link leads to an object instead of a character, so restoring finds no speaker. The
// lines must still be rebuilt from the current text and the linked font.
TEST_F(TextFixture, ASavedObjectTextHasNoSpeaker) {
  TQelObjRef door = Create(eObjects, "door");
  TQelObjRef record = Create(eActiveTexts, "saved");
  record.SetString(fTextCurrentText, L"ab", smAlways);
  record.SetLink(fTextOwner, door, false);
  record.SetLink(fTextFont, font, false);
  THText restored(context, record, Text("ab"));
  restored.RestoreAfterLoad();
  EXPECT_EQ(restored.GetCharacter(), nullptr);
  EXPECT_EQ(Utf8(restored.GetLines()), (std::vector<std::string>{"ab"}));
}

// Tells the two ways of resuming apart: ResumeAllTexts looks only at whether a speaker is busy,
// while ResumeSpeakersInScene also leaves out a speaker of another scene.
TEST_F(TextFixture, MenusResumeOnlyIdleSpeakersAndTheSceneResumesItsOwn) {
  FakeSpeaker& bob = Speaker("Bob", TPoint(), TRect());
  FakeSpeaker& eve = Speaker("Eve", TPoint(), TRect());
  FakeSpeaker& max = Speaker("Max", TPoint(), TRect());
  max.data->SetLink(fCharacterScene, Create(eScenes, "Cellar").GetKey(), false);
  Say(bob, "ab");
  Say(eve, "cd");
  Say(max, "ef");
  speakers.calls.clear();
  SuspendAllTexts();
  // Eve becomes busy while the texts are held, so it is her state at the time of resuming that
  // counts.
  eve.busy = true;
  ResumeAllTexts();
  EXPECT_EQ(speakers.calls, (Calls{"Bob talks -1", "Max talks -1"}));
  speakers.calls.clear();
  ResumeSpeakersInScene(context, scene);
  // Eve is still busy and Max belongs to "Cellar", which leaves Bob alone.
  EXPECT_EQ(speakers.calls, (Calls{"Bob talks -1"}));
}

TEST_F(TextFixture, DeletingATextDeletesItsRecordAndItsEntitysText) {
  TEntityRegistry& registry = GetRegistry();
  const EntityId entity = registry.CreateEntity();
  TGText& text = Show("ab", TPoint());
  // The link runs both ways: the component points at the text and the text keeps the entity's
  // number. Deleting the text has to undo the component's side, or it would point at a deleted
  // text.
  registry.Emplace<RText>(entity)->text = &text;
  text.SetEntity(static_cast<int32_t>(entity));
  // The key is a value that outlives the text, so the record can still be looked up after the text
  // is gone.
  const TObjectKey key = text.GetKey();
  ASSERT_NE(db.FindObject(key), nullptr);
  running.clear();
  EXPECT_EQ(db.FindObject(key), nullptr);
  EXPECT_FALSE(registry.Has<RText>(entity));
  EXPECT_TRUE(GetTextList().empty());
  // Only the component went with the text; the entity itself remains and is destroyed here.
  registry.DestroyEntity(entity);
}

TEST_F(TextFixture, AnEntityThatGoesForgetsItsTextAndTheUpdateTimesIt) {
  InstallTextServices(GetRegistry().GetServices());
  TEntityRegistry& registry = GetRegistry();
  const EntityId entity = registry.CreateEntity(), other = registry.CreateEntity();
  TGText& text = Show("ab<pt>cd", TPoint());
  text.SetEntity(static_cast<int32_t>(entity));
  // Detaching names an entity that the text does not belong to, so the text must keep its own.
  GetRegistry().GetServices().entityTexts.Get()->DetachEntity(&text, other);
  EXPECT_EQ(text.GetEntity(), static_cast<int32_t>(entity));
  GetRegistry().GetServices().entityTexts.Get()->DetachEntity(&text, entity);
  EXPECT_EQ(text.GetEntity(), -1);
  // The text runs on without an entity: 260 is the whole wait of the "<pt>" page, so one update
  // through the service turns to "cd".
  GetRegistry().GetServices().entityTexts.Get()->UpdateText(&text, 260);
  EXPECT_EQ(Utf8(text.GetLines()), (std::vector<std::string>{"cd"}));
  registry.DestroyEntity(entity);
  registry.DestroyEntity(other);
  UninstallTextServices(GetRegistry().GetServices());
}

}  // namespace
}  // namespace texts
