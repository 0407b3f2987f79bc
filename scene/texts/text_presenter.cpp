// The texts on screen, with their drawing and skipping.
#include "scene/texts/text_presenter.h"

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "scene/characters/character.h"
#include "scene/entity_owner.h"
#include "scene/interface_entity.h"
#include "scene/objects/object.h"
#include "scene/scene.h"
#include "scene/texts/text.h"
#include "scene/texts/text_host.h"

#include <algorithm>
#include <utility>

namespace {

// Null counts as inactive, so callers can pass currentText_.get() without a check of their own.
bool IsActive(const TGText* text) { return text && text->GetBool(fTextActive); }

// A null text object matches nothing, so stopping a null text ends no text.
bool Shows(const TGText& text, const TQelObjRef& textObject) {
  return !textObject.IsNull() && text.GetTextObject() == textObject;
}

/// The entity takes the text over from any text it showed before.
void AttachTextToEntity(TEntityRegistry& registry, EntityId entity, TGText& text) {
  // The old text has to let go before its pointer in the component is overwritten, since
  // afterwards it can't be reached through the entity.
  if (const RText* shown = registry.Get<RText>(entity); shown && shown->text) shown->text->DetachEntity(entity);
  PutComponent(registry, entity, RText{&text});
  AddIfMissing<ERenderable>(registry, entity);
  text.SetEntity(static_cast<int32_t>(entity));
}

/// The entity of the scene object being built right now when it stands for the owner.
EntityId EntityUnderConstruction(const TQelObjRef& owner) {
  // The cast gives null both when nothing is being built and when it is something other than a
  // scene object; either way there is no entity.
  const TObject* object = dynamic_cast<const TObject*>(GetObjectUnderConstruction());
  return object && static_cast<const TQelObjRef&>(*object) == owner ? object->GetEntity() : kNoEntity;
}

/// Ends the first background text that matches.
template <class TMatch>
void EndCharacterText(std::vector<TCharacterText>& texts, TMatch&& match) {
  auto found = std::find_if(texts.begin(), texts.end(), match);
  if (found == texts.end()) return;
  // Reset() has to come first, because erasing the entry destroys the text it owns.
  found->text->Reset();
  texts.erase(found);
}

}  // namespace

TTextPresenter::TTextPresenter(TQuenvalineGame& game, const TTextContext& context, TEntityFinder findEntity)
    : game_(game), context_(context), findEntity_(std::move(findEntity)) {}

// Defined here because the header only declares THText, and deleting through unique_ptr needs the
// complete type.
TTextPresenter::~TTextPresenter() = default;

std::unique_ptr<THText> TTextPresenter::MakeText(const TQelObjRef& text, TGCharacter* speaker, const TQelObjRef& owner,
                                               int32_t alignment, const TQelObjRef& font, const TPoint& position,
                                               bool background, bool scaled) {
  // The record in the active texts is created first, as the running text keeps its state there;
  // RestoreTexts later builds a text from such a record.
  const TQelObjRef record = game_.CreateActiveObject(eActiveTexts, text);
  return std::make_unique<THText>(context_, record, text, speaker, owner, alignment, font, position, background,
                                  scaled);
}

// Makes the text the current one. The speaker's background text and the old current text go first,
// so a null text simply clears both.
void TTextPresenter::RemoveCharacterTexts(const TQelObjRef& text, TGCharacter* speaker, int32_t alignment,
                                        const TQelObjRef& font, const TPoint& position) {
  if (speaker)
    EndCharacterText(characterTexts_, [speaker](const TCharacterText& entry) { return entry.speaker == speaker; });
  DeleteCurrentText();
  if (text.IsNull()) return;
  currentText_ = MakeText(text, speaker, game_.GetAnyObjectRef(), alignment, font, position, false, false);
  // A text can already be inactive once it is made. It is then dropped, and the game's link is set
  // only for a text that stays.
  if (IsActive(currentText_.get())) game_.GetGameObjectRef().SetLink(fGameCurrentText, *currentText_, true);
  else DeleteCurrentText();
}

void TTextPresenter::ShowBackgroundText(const TQelObjRef& text, TGCharacter* speaker, int32_t alignment,
                                      const TQelObjRef& font, const TPoint& position) {
  // An ended background text still counts as talking until DrawTexts removes it, so a new one is
  // refused until then. Texts without a speaker skip this test and can be shown side by side.
  if (text.IsNull() || (speaker && IsTalking(speaker))) return;
  characterTexts_.push_back(
      {MakeText(text, speaker, game_.GetAnyObjectRef(), alignment, font, position, true, false), speaker});
}

void TTextPresenter::ShowText(const TQelObjRef& text, const TQelObjRef& owner, int32_t alignment,
                            const TQelObjRef& font, const TPoint& position, bool scaled) {
  // The old text goes even when the new one is null, so a null text serves to clear the owner's
  // text.
  RemoveObjectText(owner);
  if (text.IsNull()) return;
  objectTexts_.push_back(MakeText(text, nullptr, owner, alignment, font, position, true, scaled));
  EntityId entity = findEntity_(owner);
  // An object still being built may not be known to the finder yet. If this fails too, the text
  // stays in the list without an entity until ReattachObjectTexts finds one.
  if (entity == kNoEntity) entity = EntityUnderConstruction(owner);
  // The entity keeps a plain pointer to the text. It stays valid when the vector grows, because
  // only the owning unique_ptr moves, not the text.
  if (entity != kNoEntity) AttachTextToEntity(context_.registry, entity, *objectTexts_.back());
}

void TTextPresenter::RemoveObjectText(const TQelObjRef& owner) {
  auto owned = std::find_if(objectTexts_.begin(), objectTexts_.end(), [&owner](const std::unique_ptr<THText>& text) {
    return text->GetLink(fTextOwner) == owner;
  });
  if (owned != objectTexts_.end()) objectTexts_.erase(owned);
}

// Every text of an object on the new scene shows again, not only the first one found.
void TTextPresenter::ReattachObjectTexts(const TGScene& scene) {
  for (const std::unique_ptr<THText>& text : objectTexts_) {
    const TQelObjRef owner = text->GetLink(fTextOwner);
    // Only owners from the objects table are looked up in the scene; texts of other owners are
    // passed over.
    if (owner.IsNull() || owner.GetKey().tableId != eObjects) continue;
    const EntityId entity = scene.FindObjectEntity(owner);
    if (entity != kNoEntity) AttachTextToEntity(context_.registry, entity, *text);
  }
}

// The same text object may run both as a background text and as the current text, so both places
// are tried.
void TTextPresenter::StopText(const TQelObjRef& text) {
  EndCharacterText(characterTexts_, [&text](const TCharacterText& entry) { return Shows(*entry.text, text); });
  if (currentText_ && Shows(*currentText_, text)) DeleteCurrentText();
}

// Removes the text and the game's link to it together, so that fGameCurrentText doesn't go on
// naming a text that is gone.
void TTextPresenter::DeleteCurrentText() {
  if (!currentText_) return;
  currentText_.reset();
  game_.GetGameObjectRef().ClearLink(fGameCurrentText, true);
}

bool TTextPresenter::IsCurrentText(const TQelObjRef& text) const {
  return currentText_ && Shows(*currentText_, text) && IsActive(currentText_.get());
}

bool TTextPresenter::IsCurrentTextActive() const { return IsActive(currentText_.get()); }

bool TTextPresenter::IsTalking(const TGCharacter* speaker) const {
  if (IsActive(currentText_.get()) && currentText_->GetCharacter() == speaker) return true;
  return std::any_of(characterTexts_.begin(), characterTexts_.end(),
                     [speaker](const TCharacterText& entry) { return entry.speaker == speaker; });
}

void TTextPresenter::UpdateTexts(int32_t frameMs) {
  // Background texts that end here stay in the list until the next DrawTexts. Object texts aren't
  // advanced here; the entity store reaches texts through the services in text_services.cpp.
  for (const TCharacterText& entry : characterTexts_)
    if (IsActive(entry.text.get())) entry.text->Update(frameMs);
  if (!IsActive(currentText_.get())) return;
  currentText_->Update(frameMs);
  // The update may have ended the text, so its state is read again rather than reused from above.
  if (!IsActive(currentText_.get())) DeleteCurrentText();
}

void TTextPresenter::SkipCurrentText() {
  const TQelObjRef game = game_.GetGameObjectRef();
  // A hidden cursor blocks skipping unless fGameAlwaysAllowSkipText is set.
  if (game.GetBool(fGameHideCursor) && !game.GetBool(fGameAlwaysAllowSkipText)) return;
  if (!IsActive(currentText_.get())) return;
  currentText_->Prepare();
  // A text that is still active after Prepare() remains the current one.
  if (!IsActive(currentText_.get())) DeleteCurrentText();
}

void TTextPresenter::RemoveAllTexts() {
  for (TCharacterText& entry : characterTexts_) entry.text->Reset();
  characterTexts_.clear();
  for (std::unique_ptr<THText>& text : objectTexts_) text->Reset();
  objectTexts_.clear();
  DeleteCurrentText();
}

bool TTextPresenter::DrawTexts(const TGScene* scene) {
  // Ended texts are pruned before anything is drawn. Their speakers stop counting as talking here,
  // unless they also speak the current text.
  std::erase_if(characterTexts_, [](const TCharacterText& entry) {
    if (IsActive(entry.text.get())) return false;
    entry.text->Reset();
    return true;
  });
  TMatrix3 view;
  if (scene)
    if (const RTransform* transform = context_.registry.Get<RTransform>(scene->GetEntity())) view = transform->matrix;
  for (const TCharacterText& entry : characterTexts_) entry.text->Draw(view, 1.0f);
  if (!IsActive(currentText_.get())) return false;
  // Drawn after the background texts, so the current text lies over them where they overlap.
  currentText_->Draw(view, 1.0f);
  return true;
}

void TTextPresenter::PrepareForSave() {
  if (currentText_) currentText_->PrepareForSave();
  for (TCharacterText& entry : characterTexts_) entry.text->PrepareForSave();
  for (std::unique_ptr<THText>& text : objectTexts_) text->PrepareForSave();
}

// Sorts each loaded record into one of three places: the current text, the texts of objects, or
// the characters' texts. It adds to the lists without emptying them first.
void TTextPresenter::RestoreTexts(const TQelObjRef& savedCurrentText) {
  TQelObjList records;
  game_.GetTableObjects(eActiveTexts, records, false);
  for (TQuenvalineObject* object : records) {
    const TQelObjRef record(object);
    const TQelObjRef data = record.GetLink(fTextSavedObject);
    if (data.IsNull()) continue;
    // This constructor takes the loaded record as it is, whereas MakeText would create a new one.
    auto text = std::make_unique<THText>(context_, record, data);
    // The state is restored before the owner and the speaker are read, since they decide where the
    // text goes.
    text->RestoreAfterLoad();
    const TQelObjRef owner = text->GetLink(fTextOwner);
    if (record == savedCurrentText) {
      currentText_ = std::move(text);
      game_.GetGameObjectRef().SetLink(fGameCurrentText, *currentText_, false);
    } else if (!owner.IsNull() && !owner.IsAny() && owner.GetKey().tableId != eCharacters) {
      // The text is kept even without an entity; for an owner in the objects table,
      // ReattachObjectTexts can supply one later.
      const EntityId entity = findEntity_(owner);
      if (entity != kNoEntity) AttachTextToEntity(context_.registry, entity, *text);
      objectTexts_.push_back(std::move(text));
    } else {
      // Read before the move: braces evaluate from left to right, so asking inside them would go
      // through an already emptied pointer.
      TGCharacter* speaker = text->GetCharacter();
      characterTexts_.push_back({std::move(text), speaker});
    }
  }
}
