// TTextPresenter: the texts on screen of a running game: the current text the game waits on,
// the characters' background texts and the texts shown on objects.
#pragma once

#include "base/geometry.h"
#include "data/qelobjref.h"
#include "ecs/entity_id.h"

#include <functional>
#include <memory>
#include <vector>

class TGCharacter;
class TGScene;
class THText;
class TQuenvalineGame;
struct TTextContext;

/// A background text with the character that speaks it, kept after the text has ended until
/// the draw prunes it.
struct TCharacterText {
  std::unique_ptr<THText> text;
  const TGCharacter* speaker = nullptr;  // compared with, never followed
};

/// A text that is not shown at once is dropped again.
class TTextPresenter {
public:
  /// The entity that stands for a data object in the running game; kNoEntity when none does.
  using TEntityFinder = std::function<EntityId(const TQelObjRef& object)>;

  /// The context outlives the presenter; its texts are made with it.
  TTextPresenter(TQuenvalineGame& game, const TTextContext& context, TEntityFinder findEntity);
  ~TTextPresenter();

  /// Shows the text as the current one; the speaker's background text ends, the old current
  /// text goes. Without a speaker the text takes the font and position.
  void RemoveCharacterTexts(const TQelObjRef& text, TGCharacter* speaker, int32_t alignment, const TQelObjRef& font,
                            const TPoint& position);
  /// Nothing while the speaker already talks.
  void ShowBackgroundText(const TQelObjRef& text, TGCharacter* speaker, int32_t alignment, const TQelObjRef& font,
                          const TPoint& position);
  /// The owner's text, in place of the one it showed.
  void ShowText(const TQelObjRef& text, const TQelObjRef& owner, int32_t alignment, const TQelObjRef& font,
                const TPoint& position, bool scaled);
  void RemoveObjectText(const TQelObjRef& owner);
  /// The started scene's object entities show their objects' texts again.
  void ReattachObjectTexts(const TGScene& scene);
  /// Ends the text, whether a background text or the current one.
  void StopText(const TQelObjRef& text);
  void DeleteCurrentText();
  /// The current text shows that text object and is active.
  bool IsCurrentText(const TQelObjRef& text) const;
  /// The game waits on an active current text.
  bool IsCurrentTextActive() const;
  /// The current text (active) or a background text (even an ended one) is the speaker's.
  bool IsTalking(const TGCharacter* speaker) const;
  /// Advances the background texts and the current text; an ended current text goes.
  void UpdateTexts(int32_t frameMs);
  /// Unless the game hides the cursor and does not allow it.
  void SkipCurrentText();
  /// Every text goes; only the current one without its stop hook.
  void RemoveAllTexts();
  /// Draws in the scene's view, or unmoved without a scene; true when the current text was drawn.
  bool DrawTexts(const TGScene* scene);
  /// Every text writes its running state into its record.
  void PrepareForSave();
  /// Running texts for the loaded active texts.
  void RestoreTexts(const TQelObjRef& savedCurrentText);

  /// Null when there is none.
  THText* GetCurrentText() const { return currentText_.get(); }
  const std::vector<TCharacterText>& GetCharacterTexts() const { return characterTexts_; }
  const std::vector<std::unique_ptr<THText>>& GetObjectTexts() const { return objectTexts_; }

private:
  /// A running text with its own record in the active texts.
  std::unique_ptr<THText> MakeText(const TQelObjRef& text, TGCharacter* speaker, const TQelObjRef& owner,
                                   int32_t alignment, const TQelObjRef& font, const TPoint& position, bool background,
                                   bool scaled);

  TQuenvalineGame& game_;
  const TTextContext& context_;
  TEntityFinder findEntity_;
  std::unique_ptr<THText> currentText_;
  std::vector<TCharacterText> characterTexts_;
  std::vector<std::unique_ptr<THText>> objectTexts_;
};
