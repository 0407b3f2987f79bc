// Animations ask for 3D models through their own interface: the models by path, and for each
// model and animation index one counted handle that carries the animation's length and rate.
#include "app/model_services.h"

#include <assimp/scene.h>

#include <map>
#include <memory>
#include <utility>

#include "actions/animation/animation_models.h"
#include "assets/models3d/model3d.h"

namespace {

constexpr double kDefaultTicksPerSecond = 15.0;

class TModelHandle final : public TAnimationModel {
public:
  // Holds the model, so that one dropped from the cache stays while animations show it.
  TModelHandle(std::shared_ptr<TModel3D> model, int32_t requested) : model_(std::move(model)) {
    const aiScene* scene = model_->GetScene();
    if (requested < 0 || !scene || requested >= static_cast<int32_t>(scene->mNumAnimations)) return;
    const aiAnimation& animation = *scene->mAnimations[requested];
    index_ = requested;
    duration_ = animation.mDuration;
    ticksPerSecond_ = animation.mTicksPerSecond;
  }

  bool IsAnimationSelected() override { return model_->GetAnimationIndex() == index_; }
  void SelectAnimation() override { model_->SetAnimationIndex(index_); }
  // The view follows the character once models are drawn; posing needs nothing of it.
  void Update(int32_t) override {}
  int32_t Evaluate(int32_t timeMs, int32_t rate) override {
    TModelAnimator* animator = model_->IsReady() ? model_->GetAnimator() : nullptr;
    const int32_t shown = animator ? static_cast<int32_t>(animator->Evaluate(index_ == -1 ? 0 : timeMs, rate)) : 0;
    previousFrame_ = frame_;
    frame_ = shown;
    return shown;
  }
  int32_t GetFrameCount() override { return static_cast<int32_t>(duration_); }
  int32_t GetCurrentFrame() override { return frame_; }
  int32_t GetPreviousFrame() override { return previousFrame_; }
  int32_t GetAnimationDuration(int32_t rate) override {
    return static_cast<int32_t>(duration_ * 1000.0 / TicksPerSecond(rate) + 0.5);
  }
  int32_t GetEffectiveRate(int32_t requested) override { return static_cast<int32_t>(TicksPerSecond(requested)); }
  TPoint GetReferencePoint() override { return TPoint(); }
  TPictureIO* GetPicture() override { return model_->GetOutputPicture(); }
  TRect ProjectToRect(const TRect& frame) override { return frame; }

  int32_t GetIndex() const { return index_; }
  const TModel3D* GetModel() const { return model_.get(); }
  int32_t references = 1;

private:
  double TicksPerSecond(int32_t requested) const {
    if (requested > 0) return requested;
    return ticksPerSecond_ != 0 ? ticksPerSecond_ : kDefaultTicksPerSecond;
  }

  std::shared_ptr<TModel3D> model_;
  int32_t index_ = -1;
  double duration_ = 0;
  double ticksPerSecond_ = kDefaultTicksPerSecond;
  int32_t frame_ = 0;
  int32_t previousFrame_ = 0;
};

class TModelCache final : public TAnimationModels {
public:
  bool HasModel(const TString& path) override { return models_.contains(path); }
  void CreateForOutfit(const TString& path, const TQelObjRef& outfit, const std::vector<TString>& texturePaths) override {
    auto model = std::make_shared<TModel3D>();
    if (!model->Load(path, outfit)) return;
    std::vector<TCharString> files;
    for (const TString& texture : texturePaths) files.push_back(TCharString::FromWideString(texture));
    model->SetTextureFiles(files);
    models_[path] = std::move(model);
  }
  TAnimationModel* GetInstance(const TString& path, int32_t animationIndex) override {
    const auto found = models_.find(path);
    if (found == models_.end()) return nullptr;
    // A valid index shares its handle; an invalid one never matches, each request gets its own.
    for (const auto& handle : handles_)
      if (handle->GetModel() == found->second.get() && handle->GetIndex() != -1 && handle->GetIndex() == animationIndex) {
        ++handle->references;
        return handle.get();
      }
    handles_.push_back(std::make_unique<TModelHandle>(found->second, animationIndex));
    return handles_.back().get();
  }
  // The first running animation prepares the model; one that cannot be prepared is dropped.
  void Validate(const TString& path) override {
    const auto found = models_.find(path);
    if (found != models_.end() && !found->second->Prepare()) models_.erase(found);
  }
  void Release(TAnimationModel* instance) override {
    for (auto i = handles_.begin(); i != handles_.end(); ++i)
      if (i->get() == instance) {
        if (--(*i)->references == 0) handles_.erase(i);
        return;
      }
  }
  void Clear() {
    handles_.clear();
    models_.clear();
  }

private:
  std::map<TString, std::shared_ptr<TModel3D>> models_;
  std::vector<std::unique_ptr<TModelHandle>> handles_;
};

TModelCache& Models() {
  static TModelCache models;
  return models;
}

}  // namespace

void InstallModelServices() { gAnimationModels.Install(&Models()); }

void UninstallModelServices() {
  gAnimationModels.Install(nullptr);
  Models().Clear();
}
