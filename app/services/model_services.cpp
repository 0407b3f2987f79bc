// Animations reach 3D models through their own interface; each holder gets a view of a counted
// handle of the model registry.
#include "app/services/model_services.h"

#include <memory>
#include <vector>

#include "actions/animation/animation_models.h"
#include "assets/models3d/model3d.h"
#include "assets/models3d/model_registry.h"

namespace {

// Borrows its handle: destroying a view does not give the handle back to the registry.
// TRegistryModels does that in Release and Clear, so a view must leave views_ only through those
// two.
class TModelView final : public TAnimationModel {
public:
  explicit TModelView(TModel3DAnimation* handle) : handle_(handle) {}

  bool IsAnimationSelected() override { return handle_->IsCurrent(); }
  void SelectAnimation() override { handle_->Select(); }
  void Update(int32_t direction) override { handle_->Update(direction); }
  int32_t Evaluate(int32_t timeMs, int32_t rate) override {
    // Starts at 0, which is the result if Draw writes no frame. The requested rate goes through
    // GetTicksPerSecond first, the same conversion that GetEffectiveRate reports.
    uint32_t frame = 0;
    handle_->Draw(timeMs, &frame, handle_->GetTicksPerSecond(rate));
    return static_cast<int32_t>(frame);
  }
  int32_t GetFrameCount() override { return static_cast<int32_t>(handle_->GetDuration()); }
  int32_t GetCurrentFrame() override { return handle_->GetFrame(); }
  int32_t GetPreviousFrame() override { return handle_->GetPreviousFrame(); }
  int32_t GetAnimationDuration(int32_t rate) override { return static_cast<int32_t>(handle_->GetAnimationDuration(rate)); }
  int32_t GetEffectiveRate(int32_t requested) override { return static_cast<int32_t>(handle_->GetTicksPerSecond(requested)); }
  TPoint GetReferencePoint() override {
    const auto [x, y] = handle_->ProjectOrigin();
    return TPoint(x, y);
  }
  TPictureIO* GetPicture() override { return handle_->GetPicture(); }
  TRect ProjectToRect(const TRect& frame) override { return handle_->ProjectToRect(frame); }

  TModel3DAnimation* GetHandle() const { return handle_; }

private:
  TModel3DAnimation* handle_;
};

}  // namespace

class TModelServices::TRegistryModels final : public TAnimationModels {
public:
  bool HasModel(const TString& path) override { return TModel3DRegistry::GetInstance().Contains(path); }
  void CreateForOutfit(const TString& path, const TQelObjRef& outfit, const std::vector<TString>& texturePaths) override {
    // A model that fails to load is skipped without a message, and its textures are never looked
    // at. With a model, the texture list is set even when texturePaths is empty.
    TModel3D* model = TModel3DRegistry::GetInstance().Load(path, outfit, false);
    if (!model) return;
    std::vector<TCharString> files;
    for (const TString& texture : texturePaths) files.push_back(TCharString::FromWideString(texture));
    model->SetTextureFiles(files);
  }
  TAnimationModel* GetInstance(const TString& path, int32_t animationIndex) override {
    TModel3DAnimation* handle = TModel3DRegistry::GetInstance().GetAnimation(path, animationIndex);
    if (!handle) return nullptr;
    // Each call adds a view, even for a path and index asked for before, so each successful
    // GetInstance needs its own Release. The views sit behind unique_ptr, so the returned address
    // stays valid while the vector grows.
    views_.push_back(std::make_unique<TModelView>(handle));
    return views_.back().get();
  }
  void Validate(const TString& path) override { TModel3DRegistry::GetInstance().Prepare(path); }
  // Finds the view by address alone, so null or a pointer that is not in the list changes nothing.
  // The handle goes back before the erase because it is read from the view, and the loop ends
  // there because erasing invalidates the iterator.
  void Release(TAnimationModel* instance) override {
    for (auto i = views_.begin(); i != views_.end(); ++i)
      if (i->get() == instance) {
        TModel3DRegistry::GetInstance().ReleaseAnimation((*i)->GetHandle());
        views_.erase(i);
        return;
      }
  }
  // The order matters: the handles are read from the views, so they go back first, then the views
  // are deleted, and the registry's models are destroyed last, when no view refers to them.
  void Clear() {
    for (const std::unique_ptr<TModelView>& view : views_) TModel3DRegistry::GetInstance().ReleaseAnimation(view->GetHandle());
    views_.clear();
    TModel3DRegistry::DestroyAll();
  }

private:
  // Owns the views; the animations hold plain pointers to them, which end with Release or Clear.
  std::vector<std::unique_ptr<TModelView>> views_;
};

TModelServices::TModelServices() : models_(std::make_unique<TRegistryModels>()) {}

TModelServices::~TModelServices() { models_->Clear(); }

TAnimationModels& TModelServices::GetModels() { return *models_; }

// Works on the registry alone: unlike Clear, it neither releases the handles held by views nor
// deletes the views.
void DeleteAllModels() { TModel3DRegistry::DestroyAll(); }
