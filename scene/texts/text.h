// TGText: a text while it is shown, spoken by a character or attached to an object or a screen
// position, page by page, broken into lines for its font. THText also notices scripts moving it.
#pragma once

#include "base/geometry.h"
#include "base/tstring.h"
#include "data/eventhandler.h"
#include "data/game/stext.h"

#include <cstdint>
#include <vector>

class TGCharacter;
struct TMatrix3;
struct TTextContext;

class TGText : public TSText {
public:
  /// Starts the text at once and joins the text list. record is its row in the active texts.
  /// The context outlives the text.
  TGText(const TTextContext& context, const TQelObjRef& record, const TQelObjRef& text, TGCharacter* speaker,
         const TQelObjRef& owner, int32_t alignment, const TQelObjRef& font, TPoint position, bool background,
         bool scaled);
  /// For a record read from a savegame: nothing is shown until RestoreAfterLoad.
  TGText(const TTextContext& context, const TQelObjRef& record, const TQelObjRef& text);
  ~TGText() override;
  TGText(const TGText&) = delete;
  TGText& operator=(const TGText&) = delete;

  using TSText::Show;
  /// A speaker's own font and place replace the font and position given.
  void Show(TGCharacter* speaker, const TQelObjRef& owner, int32_t alignment, const TQelObjRef& font,
            TPoint position, bool background);
  void ShowAgain(const TQelObjRef& record, TGCharacter* speaker, const TQelObjRef& owner, int32_t alignment,
                 const TQelObjRef& font, TPoint position, bool background);
  /// Ends the text: its speaker stops talking and it leaves its entity.
  void Reset() override;
  void Stop() { Reset(); }
  /// The next page, rewritten by the hooks and broken into lines.
  void Prepare() override;
  void SplitLines();

  TGCharacter* GetCharacter() const { return speaker_; }
  const std::vector<TString>& GetLines() const { return lines_; }
  const std::vector<int>& GetLineWidths() const { return widths_; }
  bool IsScaled() const { return scaled_; }
  bool IsPositionSetFromOutside() const { return positionSetFromOutside_; }

  void SetEntity(int32_t entity) { entity_ = entity; }
  int32_t GetEntity() const { return entity_; }
  /// Forgets the entity when it is this one.
  void DetachEntity(int32_t entity);
  /// Takes the text's RText off its entity.
  void DetachFromEntity();

  void PrepareForSave();
  void RestoreAfterLoad();
  /// The speaker talks again, if idle, and the text runs on.
  void Resume();
  bool IsSuspended() const { return IsPaused(); }

  /// A character's text is placed beside its speaker; the hook may place any text.
  void ComputePosition();
  /// Nothing while suspended or while the speaker is on another scene.
  void Draw(const TMatrix3& transform, float alpha);

protected:
  void SetPositionSetFromOutside() { positionSetFromOutside_ = true; }

private:
  void StartSpeakerTalking();
  /// The default placement beside the speaker; false without a scene.
  bool PlaceBesideSpeaker();

  const TTextContext& context_;
  bool positionSetFromOutside_ = false;
  std::vector<TString> lines_;
  std::vector<int> widths_;
  bool positionComputed_ = false;
  bool scaled_ = false;
  TGCharacter* speaker_ = nullptr;
  int32_t entity_ = -1;
};

/// A running text that observes its record.
class THText : public TGText, public TEventHandlerInterface {
public:
  THText(const TTextContext& context, const TQelObjRef& record, const TQelObjRef& text, TGCharacter* speaker,
         const TQelObjRef& owner, int32_t alignment, const TQelObjRef& font, TPoint position, bool background,
         bool scaled);
  THText(const TTextContext& context, const TQelObjRef& record, const TQelObjRef& text);
  ~THText() override;

  /// A script that writes TextPosition takes the placement over from the font.
  void OnFieldChanged(int fieldId, TQuenvalineObject* object) override;
};

/// Every text started (or restored) and not yet deleted, in creation order.
const std::vector<TGText*>& GetTextList();
/// The stereo place of the speaker's speech: -SpeakerSoundPanFactor at the left edge of the
/// view, + at the right; 0 without a speaker.
int32_t GetSpeakerBalance(const TTextContext& context, TGCharacter* speaker);

// Around a menu scene.
void SuspendAllTexts();
void ResumeAllTexts();
/// Idle speakers standing on the scene talk again, suspended or not.
void ResumeSpeakersInScene(const TTextContext& context, const TQelObjRef& scene);
