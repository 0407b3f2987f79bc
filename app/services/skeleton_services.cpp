// Animations ask for skeletons through their own interface; each bones system the store hands
// out gets one face of that interface for as long as the store keeps it.
#include "app/services/skeleton_services.h"

#include <map>
#include <memory>

#include "actions/animation/animation_models.h"
#include "assets/skeleton/bones_store.h"
#include "assets/skeleton/bones_system.h"

namespace {

// Owns nothing: the bones system belongs to the store, and the face must be dropped once the store
// lets that system go. Ids pass through unchanged, so an id means something only together with the
// system that gave it out.
class TBonesSkeleton final : public TAnimationSkeleton {
public:
  explicit TBonesSkeleton(BonesSystem& system) : system_(system) {}

  int32_t Play(const std::string& file, const std::string& name, bool loop) override {
    return system_.Play(file, name, loop);
  }
  int32_t PlayByName(const std::string& name, bool loop) override { return system_.PlayByName(name, loop); }
  float GetPlayDuration(int32_t id) override { return system_.GetPlayDuration(id); }
  float GetTime(int32_t id) override { return system_.GetTime(id); }
  void SetTime(int32_t id, bool resetPose, float seconds) override { system_.SetTime(id, resetPose, seconds); }
  void SetPosition(int32_t id, float x, float y) override { system_.SetPosition(id, x, y); }
  void SetScale(int32_t id, float x, float y) override { system_.SetScale(id, x, y); }
  void Draw(int32_t id, const TMatrix3& transform, float red, float green, float blue, float alpha) override {
    system_.Draw(id, transform, red, green, blue, alpha);
  }
  TRect GetRect(int32_t id) override { return system_.GetBounds(id); }
  void ReleaseAnimation(int32_t id) override { system_.ReleaseAnimation(id); }
  void SetAttachment(const std::string& slot, const std::string& attachment) override {
    system_.SetAttachment(slot, attachment);
  }

  // The way back from the face to its system, which Release needs because its callers know only
  // the interface.
  BonesSystem& System() { return system_; }

private:
  BonesSystem& system_;
};

}  // namespace

class TSkeletonServices::TBonesSkeletons final : public TAnimationSkeletons {
public:
  TAnimationSkeleton* LoadByPath(const TString& path) override {
    return FaceOf(BonesSystemStore::Instance().LoadByPath(path));
  }
  TAnimationSkeleton* LoadById(int32_t outfitId, const std::vector<TString>& files) override {
    BonesSystem* system = BonesSystemStore::Instance().LoadById(outfitId, files);
    DropDeletedFaces();  // a changed file list may have let an old system go
    return FaceOf(system);
  }
  // The cast holds because FaceOf is the one maker of these skeletons; a pointer from another
  // implementation must not come here. Null is ignored. The store is told first, since the
  // clean-up then asks it what it still holds; a system it keeps also keeps its face.
  void Release(TAnimationSkeleton* skeleton) override {
    if (!skeleton) return;
    BonesSystemStore::Instance().Release(&static_cast<TBonesSkeleton*>(skeleton)->System());
    DropDeletedFaces();
  }
  void Clear() {
    BonesSystemStore::Instance().Clear();
    faces_.clear();
  }

private:
  // One system always gives the same face while the store holds it, so repeated loads return equal
  // pointers. A failed load, null, stays null and makes no map entry.
  TAnimationSkeleton* FaceOf(BonesSystem* system) {
    if (!system) return nullptr;
    std::unique_ptr<TBonesSkeleton>& face = faces_[system];
    if (!face) face = std::make_unique<TBonesSkeleton>(*system);
    return face.get();
  }
  // The key may point to a system already deleted, so it serves here only as a value to look up.
  // erase returns the next iterator, which keeps the walk valid.
  void DropDeletedFaces() {
    for (auto i = faces_.begin(); i != faces_.end();)
      i = BonesSystemStore::Instance().Holds(i->first) ? std::next(i) : faces_.erase(i);
  }

  std::map<const BonesSystem*, std::unique_ptr<TBonesSkeleton>> faces_;
};

TSkeletonServices::TSkeletonServices() : skeletons_(std::make_unique<TBonesSkeletons>()) {}

// The store is process-wide and would outlive this object, so dropping the faces alone would leave
// its systems alive.
TSkeletonServices::~TSkeletonServices() { skeletons_->Clear(); }

TAnimationSkeletons& TSkeletonServices::GetSkeletons() { return *skeletons_; }
