/*
 * Starts skeleton animations from records in a game database: one record holds the model path,
 * another the animation's name and position. Each start first deletes the animations before it.
 */
#include "tests/assets/skeleton/skeleton_scene.h"

#include "app/services/skeleton_services.h"
#include "tests/actions/animation/animation_fixture.h"

namespace skeletontest {

struct TSkeletonScene::TImpl : animationtest::AnimationFixture {
  TImpl() { animations.GetServices().skeletons = &skeletons.GetSkeletons(); }
  // Runs before the members are destroyed, so the animations go while the service they point to
  // still exists.
  ~TImpl() { animations.DeleteAllAnimations(); }

  TSkeletonServices skeletons;  // emptied after the animations went
};

TSkeletonScene::TSkeletonScene() : impl_(std::make_unique<TImpl>()) {}

// Defaulted here because unique_ptr needs the complete TImpl to delete it.
TSkeletonScene::~TSkeletonScene() = default;

TGAnimation* TSkeletonScene::Start(const std::string& skeletonPath, const std::string& animation, TPoint position) {
  impl_->animations.DeleteAllAnimations();
  TQelObjRef object = impl_->db.CreateObject(eObjects, TQelObjRef(), -1, false);
  object.SetPath(fObjectModel, wxFileName(FromUTF8(skeletonPath)), smAlways);
  TQelObjRef data = impl_->Animation("Hero", {0}, 100, 0, object, fObjectAnimations);
  data.SetString(fAnimationModelName, FromUTF8(animation), smAlways);
  data.SetPoint(fAnimationPosition, position, smAlways);
  return impl_->animations.AddAnimation(data, kNoEntity, false, -1, 100.0f);
}

}  // namespace skeletontest
