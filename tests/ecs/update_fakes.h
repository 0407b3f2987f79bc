// Fakes of the owners that the entity update and the destroy listeners call, recording what
// they were asked; installed in the services handed in for the fixture's lifetime.
#pragma once

#include "base/matrix.h"
#include "ecs/ecs_services.h"
#include "ecs/update_services.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ecstest {

/// A distinct pointer of an owner's type that is never followed.
template <class T>
T* Fake(int& storage) {
  return reinterpret_cast<T*>(&storage);
}

class TFakeOwners final : public TEntityTexts,
                          public TEntityCharacters,
                          public TEntityParticles,
                          public TEntityAnimations,
                          public TEntityMovies,
                          public TEntityLua {
public:
  explicit TFakeOwners(TEcsServices& services) : services_(services) { Fill(this); }
  ~TFakeOwners() { Fill(nullptr); }
  TFakeOwners(const TFakeOwners&) = delete;
  TFakeOwners& operator=(const TFakeOwners&) = delete;

  void UpdateText(TGText* text, int32_t frameMs) override {
    Record("text", text, frameMs);
    if (onText) onText(text);
  }
  void DetachEntity(TGText* text, EntityId entity) override { Record("detach", text, static_cast<int64_t>(entity)); }
  int32_t GetScaleAt(TGWaySystem* waySystem, TPoint position) override {
    Record("scale", waySystem, position.y);
    return wayScale;
  }
  void PlaceAnimation(TGCharacter* character) override { Record("place", character, 0); }
  void Update(TParticles* particles) override { Record("particles", particles, 0); }
  void Destroy(TParticles* particles) override { Record("free particles", particles, 0); }
  void RemoveOwner(TGAnimation* animation, EntityId entity) override {
    Record("remove owner", animation, static_cast<int64_t>(entity));
    if (onRemoveOwner) onRemoveOwner(entity);
  }
  void Release(TMovie* movie) override { Record("release movie", movie, 0); }
  bool GetGraphicsMatrix(TMatrix3& matrix) override {
    if (!graphicsMatrix) return false;
    matrix = *graphicsMatrix;
    return true;
  }
  void ReleaseParticlesHandle(int32_t reference) override { Record("release handle", nullptr, reference); }

  /// How often the call was made with that pointer (any pointer for null).
  int Count(const std::string& call, const void* with = nullptr) const {
    int n = 0;
    for (const TCall& c : calls) n += c.name == call && (!with || c.pointer == with);
    return n;
  }

  struct TCall {
    std::string name;
    const void* pointer;
    int64_t value;
  };
  std::vector<TCall> calls;
  int32_t wayScale = 100;
  const TMatrix3* graphicsMatrix = nullptr;
  std::function<void(TGText*)> onText;
  std::function<void(EntityId)> onRemoveOwner;

private:
  /// Every update slot of the services gets the fake, or null.
  void Fill(TFakeOwners* fake) {
    const auto install = [fake](auto&... slots) { (slots.Install(fake), ...); };
    TEcsServices& s = services_;
    install(s.entityTexts, s.entityCharacters, s.entityParticles, s.entityAnimations, s.entityMovies, s.entityLua);
  }
  void Record(const char* name, const void* pointer, int64_t value) { calls.push_back({name, pointer, value}); }

  TEcsServices& services_;
};

}  // namespace ecstest
