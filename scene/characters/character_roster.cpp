// The running characters, found by their character objects.
#include "scene/characters/character_roster.h"

#include "data/game/game_tables.h"
#include "scene/characters/character.h"

#include <utility>

// Owns the running characters and finds them through a map from object id to position in the list.
TCharacterRoster::TCharacterRoster() = default;
TCharacterRoster::~TCharacterRoster() = default;

void TCharacterRoster::Add(std::unique_ptr<THCharacter> character) {
  // The size before the push is the new character's position, so the first gets 0.
  index_[character->GetKey().objectId] = characters_.size();
  characters_.push_back(std::move(character));
}

void TCharacterRoster::Clear() {
  current_ = followed_ = nullptr;
  index_.clear();
  characters_.clear();
}

TGCharacter* TCharacterRoster::FindRunning(const TQelObjRef& character) const { return Find(character); }

THCharacter* TCharacterRoster::Find(const TQelObjRef& character) const {
  // The map knows object ids only, so an object of another table must be refused here.
  if (character.IsNull() || character.GetKey().tableId != eCharacters) return nullptr;
  auto found = index_.find(character.GetKey().objectId);
  return found == index_.end() ? nullptr : characters_[found->second].get();
}
