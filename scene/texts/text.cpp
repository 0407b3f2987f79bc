// Starting, paging, ending, saving and resuming running texts.
#include "scene/texts/text.h"

#include "assets/fonts/fontmanager.h"
#include "data/game/game_fields.h"
#include "data/game/game_settings.h"
#include "data/game/game_tables.h"
#include "data/linkdatabase.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/texts/text_host.h"

#include <algorithm>
#include <cmath>

namespace {

// Carries running texts from their start to their end. Show chooses font, balance and output mode,
// starts the base text and sets the speaker talking; Prepare lets listeners and the hook rewrite a
// page before SplitLines breaks it up; Reset ends the text and lets go of speaker and entity.
// Texts stay in one static list from construction to destruction, and the functions around a menu
// walk it to suspend and resume them. A text read from a savegame gets its speaker and lines back
// only in RestoreAfterLoad.
std::vector<TGText*>& TextList() {
  static std::vector<TGText*> texts;
  return texts;
}

TSignalSlot* Sound(const TTextContext& context) {
  return context.control ? context.control->GetSound() : nullptr;
}

const TQuenvalineObject* GameObject(const TQelObjRef& any) {
  TLinkDatabase* database = any.GetDatabase();
  return database ? database->FindObject(TObjectKey(1, eGame)) : nullptr;
}

}  // namespace

TGText::TGText(const TTextContext& context, const TQelObjRef& record, const TQelObjRef& text, TGCharacter* speaker,
               const TQelObjRef& owner, int32_t alignment, const TQelObjRef& font, TPoint position, bool background,
               bool scaled)
    : TSText(record, text, Sound(context), true), context_(context), scaled_(scaled) {
  SetName(text.GetName());
  Show(speaker, owner, alignment, font, position, background);
  TextList().push_back(this);
}

// A restored text joins the list too: else a menu would neither suspend it nor resume its speaker.
TGText::TGText(const TTextContext& context, const TQelObjRef& record, const TQelObjRef& text)
    : TSText(record, text, Sound(context), true), context_(context) {
  TextList().push_back(this);
}

// Leaves the list first, so that a hook run by Reset cannot reach a text being destroyed through
// it. The record is deleted last because Reset still reads and writes its fields.
TGText::~TGText() {
  std::vector<TGText*>& texts = TextList();
  texts.erase(std::remove(texts.begin(), texts.end(), this), texts.end());
  DetachFromEntity();
  Reset();
  DeleteObject();
}

void TGText::Show(TGCharacter* speaker, const TQelObjRef& owner, int32_t alignment, const TQelObjRef& font,
                  TPoint position, bool background) {
  TTextSpeakers* speakers = speaker ? context_.speakers : nullptr;
  // A speaker is of no use without the service that handles speakers, so the text falls back to
  // the font and position given.
  if (!speakers) speaker = nullptr;
  const TQelObjRef speakerData = speaker ? speakers->GetData(speaker) : TQelObjRef();
  int32_t balance = 0;
  if (speaker) {
    SetLink(fTextFont, speakerData.GetLink(fCharacterFont), true);
    balance = GetSpeakerBalance(context_, speaker);
  } else {
    SetLink(fTextFont, font, true);
    SetPoint(fTextPosition, position, smChangedSilent);
  }
  const TQuenvalineObject* game = GameObject(*this);
  // Without a game object both text and speech are put out. An owner that is not a character, such
  // as a scene object, uses the game's separate setting for objects.
  int32_t outputMode = game ? game->GetInt(fGameTextOutput) : eTextAndSpeechOutput;
  if (!owner.IsNull() && owner.GetKey().tableId != eCharacters && game)
    outputMode = game->GetInt(fGameObjectTextOutput);
  Start(outputMode, balance, speakerData);
  SetPaused(false);
  SetBool(fTextBackground, background, smChanged);
  SetInt(fTextAlignment, alignment, smChanged);
  speaker_ = speaker;
  SetLink(fTextOwner, speaker ? speakerData : owner, true);
  // The text may already be inactive after Start; then no hook is called and nobody starts
  // talking.
  if (!GetBool(fTextActive)) return;
  const TTextHandlerNames& handlers = GetTextHandlerNames();
  if (!handlers.started.empty()) {
    if (TTextScripts* scripts = context_.scripts) scripts->CallObjectHook(L"TextStartedHook", handlers.started, *this);
  }
  // Tests the member and not the parameter: if the started hook stops the text, Reset clears
  // speaker_, and the character must not begin to talk.
  if (!speaker_) return;
  const bool skeletal = speakers->IsCurrentAnimationSkeletal(speaker_);
  // A busy character with a non-skeletal animation keeps doing what it does under a background
  // text. In the foreground it stops walking to talk, while a skeletal one talks without being
  // stopped.
  if (speakers->IsBusy(speaker_) && !skeletal && background) return;
  if (!skeletal) speakers->StopWalking(speaker_);
  speakers->StartTalking(speaker_, GetLipSyncKeys(), GetSpeechSoundId());
}

void TGText::ShowAgain(const TQelObjRef& record, TGCharacter* speaker, const TQelObjRef& owner, int32_t alignment,
                       const TQelObjRef& font, TPoint position, bool background) {
  // Points this object at the new record first, because Show writes its fields through it.
  TQelObjRef::operator=(record);
  Show(speaker, owner, alignment, font, position, background);
}

void TGText::Reset() {
  // The stopped hook runs before the base class resets, so it still sees the record of a running
  // text, and only for an active one.
  if (GetBool(fTextActive)) {
    const TString& stopped = GetTextHandlerNames().stopped;
    TTextScripts* scripts = stopped.empty() ? nullptr : context_.scripts;
    if (scripts) scripts->CallObjectHook(L"TextStoppedHook", stopped, *this);
  }
  TSText::Reset();
  // The owner link is cleared only when there was a speaker; another owner stays in the record.
  if (speaker_) {
    if (TTextSpeakers* speakers = context_.speakers) speakers->StopTalking(speaker_);
    speaker_ = nullptr;
    SetLink(fTextOwner, TQelObjRef(), true);
  }
  DetachFromEntity();
}

void TGText::Prepare() {
  TSText::Prepare();
  positionComputed_ = false;
  // An ended text has no page for the hooks to rewrite.
  if (!GetBool(fTextActive)) {
    lines_.clear();
    widths_.clear();
    return;
  }
  TTextScripts* scripts = context_.scripts;
  // Listeners run before the hook, so the hook receives the text as they left it. If the hook
  // fails, that text stays.
  if (scripts) scripts->CallTextListeners(*this);
  const TString& hook = GetTextHandlerNames().text;
  if (!hook.empty() && scripts) {
    TString text = GetString(fTextCurrentText);
    if (scripts->CallTextHook(hook, *this, text)) SetString(fTextCurrentText, text, smChanged);
  }
  // Read again from the record, since a listener or the hook may have emptied the page.
  if (GetString(fTextCurrentText).empty()) {
    lines_.clear();
    widths_.clear();
    return;
  }
  SplitLines();
}

// Keeps lines_ and widths_ parallel: widths_[i] is the width of lines_[i]. Without a font manager
// both end up empty. The font has to be selected before breaking and measuring, as both depend on
// it.
void TGText::SplitLines() {
  lines_.clear();
  widths_.clear();
  TFontManager* fonts = context_.fonts;
  if (!fonts) return;
  fonts->SelectFont(GetLink(fTextFont), true);
  TString text = GetString(fTextCurrentText);
  // Changes only the local copy; the record keeps its tags.
  text.Replace(L"<br/>", L"\n");
  fonts->PerformLinebreaks(text, lines_);
  for (const TString& line : lines_) {
    TSize size;
    fonts->GetTextSize(line, size);
    widths_.push_back(size.width);
  }
}

// Only forgets the number and leaves the registry alone, unlike DetachFromEntity.
void TGText::DetachEntity(int32_t entity) {
  if (entity == entity_) entity_ = -1;
}

void TGText::DetachFromEntity() {
  if (entity_ != -1) {
    TEntityRegistry& registry = context_.registry;
    const EntityId entity = static_cast<EntityId>(entity_);
    const RText* shown = registry.IsAlive(entity) ? registry.Get<RText>(entity) : nullptr;
    // The entity may be gone or show another text by now, so the component is removed only if it
    // still points to this one.
    if (shown && shown->text == this) registry.Remove<RText>(entity);
  }
  entity_ = -1;
}

// Copies the running time into the record, from which RestoreAfterLoad sets it again.
void TGText::PrepareForSave() { SetInt(fTextTimeElapsed, GetElapsed(), smChanged); }

void TGText::RestoreAfterLoad() {
  positionComputed_ = false;
  SetPaused(false);
  SetElapsed(GetInt(fTextTimeElapsed));
  speaker_ = nullptr;
  const TQelObjRef owner = GetLink(fTextOwner);
  // The speaker pointer is not part of the record; it is found again through the owner link, which
  // Show set to the speaker's data.
  if (!owner.IsNull() && owner.GetKey().tableId == eCharacters) {
    if (TTextGameControl* control = context_.control) speaker_ = control->FindCharacter(owner);
  }
  // Calls SplitLines and not Prepare, so the listeners and the hook do not rewrite the saved page
  // a second time.
  SplitLines();
}

void TGText::StartSpeakerTalking() {
  TTextSpeakers* speakers = speaker_ ? context_.speakers : nullptr;
  if (!speakers || speakers->IsBusy(speaker_)) return;
  speakers->StartTalking(speaker_, GetLipSyncKeys(), GetSpeechSoundId());
}

void TGText::Resume() {
  StartSpeakerTalking();
  SetPaused(false);
}

THText::THText(const TTextContext& context, const TQelObjRef& record, const TQelObjRef& text, TGCharacter* speaker,
               const TQelObjRef& owner, int32_t alignment, const TQelObjRef& font, TPoint position, bool background,
               bool scaled)
    : TGText(context, record, text, speaker, owner, alignment, font, position, background, scaled) {
  // Registered only after the base constructor has run Show, so the position written there does
  // not count as set from outside.
  AddEventHandler(this, false);
}

THText::THText(const TTextContext& context, const TQelObjRef& record, const TQelObjRef& text)
    : TGText(context, record, text) {
  AddEventHandler(this, false);
}

// Stops observing before the base destructor changes fields, when the THText part no longer
// exists.
THText::~THText() { RemoveEventHandler(this); }

void THText::OnFieldChanged(int fieldId, TQuenvalineObject*) {
  if (fieldId == fTextPosition) SetPositionSetFromOutside();
}

const std::vector<TGText*>& GetTextList() { return TextList(); }

int32_t GetSpeakerBalance(const TTextContext& context, TGCharacter* speaker) {
  TTextSpeakers* speakers = speaker ? context.speakers : nullptr;
  TTextGameControl* control = speakers ? context.control : nullptr;
  RSceneScroll scroll;
  if (!control || !control->GetSceneScroll(scroll)) return 0;
  const int32_t width = scroll.viewWidth;
  // A view without width has no sides to pan to.
  if (width <= 0) return 0;
  // Clamped to the view, so a speaker beyond an edge is panned no further than one standing on it.
  const int32_t d = std::clamp(speakers->GetPosition(speaker).x - static_cast<int32_t>(scroll.scrollX), 0, width);
  const TQuenvalineObject* game = GameObject(speakers->GetData(speaker));
  const int32_t factor = game ? game->GetInt(fSpeakerSoundPanFactor) : 0;
  // Maps the view to 0 to 200, from which 100 is taken. At x 1000 with scroll 400 and width 800, d
  // is 600 and step 150; with a pan factor of 50 the balance is 0.5 * 50 = 25.
  const float step = static_cast<float>(d) / (static_cast<float>(width) * 0.005f);
  return static_cast<int32_t>(factor * 0.01 * std::trunc(static_cast<double>(step) - 100.0));
}

void SuspendAllTexts() {
  for (TGText* text : TextList()) text->SetPaused(true);
}

// Texts that are not paused are skipped, so one started while the others were suspended simply
// runs on.
void ResumeAllTexts() {
  for (TGText* text : TextList())
    if (text->IsSuspended()) text->Resume();
}

void ResumeSpeakersInScene(const TTextContext& context, const TQelObjRef& scene) {
  TTextSpeakers* speakers = context.speakers;
  if (!speakers) return;
  // Walks the live list, so nothing called in the loop may create or delete a text.
  for (TGText* text : TextList()) {
    TGCharacter* speaker = text->GetCharacter();
    if (!speaker || speakers->IsBusy(speaker)) continue;
    const TQelObjRef where = speakers->GetData(speaker).GetLink(fCharacterScene);
    if (!where.IsNull() && !scene.IsNull() && where.GetKey() == scene.GetKey())
      speakers->StartTalking(speaker, text->GetLipSyncKeys(), text->GetSpeechSoundId());
  }
}
