// TCharacterRoster: the running characters of the game, in the order of the characters table,
// with the current one and the one the view follows.
#pragma once

#include "data/qelobjref.h"
#include "scene/characters/character_host.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class THCharacter;

class TCharacterRoster final : public TRunningCharacters {
public:
  TCharacterRoster();
  ~TCharacterRoster();

  void Add(std::unique_ptr<THCharacter> character);
  /// Every character goes, the current and the followed one with them.
  void Clear();
  /// The running character of a character object, or null.
  THCharacter* Find(const TQelObjRef& character) const;
  TGCharacter* FindRunning(const TQelObjRef& character) const override;
  /// In the order of the characters table.
  const std::vector<std::unique_ptr<THCharacter>>& GetAll() const { return characters_; }
  /// Null before the characters are created.
  THCharacter* GetCurrent() const { return current_; }
  THCharacter* GetFollowed() const { return followed_; }
  void SetCurrent(THCharacter* character) { current_ = character; }
  void SetFollowed(THCharacter* character) { followed_ = character; }

private:
  std::vector<std::unique_ptr<THCharacter>> characters_;
  std::unordered_map<int32_t, size_t> index_;  // character object id -> position
  THCharacter* current_ = nullptr;
  THCharacter* followed_ = nullptr;
};
