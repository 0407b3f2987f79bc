// The model registry, the animation handles, and a model's side of them.
#include "assets/models3d/model_registry.h"

#include <assimp/scene.h>

#include <algorithm>

#include "assets/models3d/model3d.h"

namespace {

// Keeps loaded models in a map by path and lends out counted handles to their animations. A model
// owns its handles and shares one among requests for the same valid index; the handle forwards
// drawing and hit tests back to the model and remembers the frames shown. Removing a model that
// still has handles moves it to a separate retired list, so the handles' raw model pointers stay
// valid. The release of the last handle then deletes it, which is why handles must be given back
// through the registry.
constexpr double kDefaultTicksPerSecond = 15.0;

std::unique_ptr<TModel3DRegistry>& Instance() {
  static std::unique_ptr<TModel3DRegistry> registry;
  return registry;
}

// Models removed while animations still held handles of them.
std::vector<std::unique_ptr<TModel3D>>& Retired() {
  // Kept outside the registry object, so these models outlive DestroyAll and a later registry can
  // still release their handles.
  static std::vector<std::unique_ptr<TModel3D>> retired;
  return retired;
}

// Takes ownership: a model that isn't put on the list is destroyed when this returns.
void Retire(std::unique_ptr<TModel3D> model) {
  if (model && model->HoldsAnimations()) Retired().push_back(std::move(model));
}

}  // namespace

// --- TModel3D: the handles ---

TModel3DAnimation* TModel3D::AcquireAnimation(int32_t index) {
  // Handles with index -1 are not shared, so each request with a bad index gets a handle of its
  // own.
  for (const std::unique_ptr<TModel3DAnimation>& handle : animations_)
    if (handle->GetIndex() != -1 && handle->GetIndex() == index) {
      handle->AddRef();
      ++useCount_;
      return handle.get();
    }
  auto handle = std::make_unique<TModel3DAnimation>(this);
  const unsigned count = scene_ ? scene_->mNumAnimations : 0;
  // A bad index still yields a handle, which keeps index -1, the default rate and no framebuffer.
  if (index >= 0 && static_cast<unsigned>(index) < count) {
    const aiAnimation& animation = *scene_->mAnimations[index];
    handle->SetIndex(index);
    handle->SetName(FromUTF8(animation.mName.C_Str()));
    handle->SetDuration(animation.mDuration);
    handle->SetTicksPerSecond(animation.mTicksPerSecond);
    handle->SetFramebuffer(outputTarget_.get());
  }
  handle->SetPicture(outputPicture_.get());
  handle->SetModelPath(path_);
  handle->AddRef();
  ++useCount_;
  // The vector holds pointers, so handles already given out keep their addresses when it grows.
  animations_.push_back(std::move(handle));
  return animations_.back().get();
}

// Returns the model's remaining use count. A handle that isn't this model's changes nothing; one
// whose own count reaches 0 is destroyed here, and its pointer must not be used again.
int TModel3D::ReleaseAnimation(TModel3DAnimation* handle) {
  const auto found = std::find_if(animations_.begin(), animations_.end(),
                                  [handle](const std::unique_ptr<TModel3DAnimation>& held) { return held.get() == handle; });
  if (found == animations_.end()) return useCount_;
  if ((*found)->Release() == 0) animations_.erase(found);
  return --useCount_;
}

std::vector<TString> TModel3D::GetAnimationNames() const {
  std::vector<TString> names;
  for (unsigned i = 0; scene_ && i < scene_->mNumAnimations; ++i) names.push_back(FromUTF8(scene_->mAnimations[i]->mName.C_Str()));
  return names;
}

// --- TModel3DAnimation ---

TModel3DAnimation::TModel3DAnimation(TModel3D* model) : model_(model) {}

void TModel3DAnimation::Update(int32_t direction) { model_->Update(direction); }

void TModel3DAnimation::Draw(int32_t timeMs, uint32_t* frame, double rate) {
  uint32_t shown = 0;
  model_->Draw(index_ == -1 ? 0 : timeMs, &shown, rate);
  if (frame) *frame = shown;
  // The old frame is saved before it is overwritten, so the two fields span the last step.
  previousFrame_ = frame_;
  frame_ = static_cast<int32_t>(shown);
}

// Sets both frame fields to the frame just drawn, so no step shows between them.
void TModel3DAnimation::DrawKeepFrame(int32_t timeMs, double rate) {
  uint32_t shown = 0;
  model_->Draw(index_ == -1 ? 0 : timeMs, &shown, rate);
  frame_ = previousFrame_ = static_cast<int32_t>(shown);
}

void TModel3DAnimation::Select() { model_->SetAnimationIndex(index_); }
bool TModel3DAnimation::IsCurrent() const { return model_->IsCurrentAnimation(index_); }

double TModel3DAnimation::GetTicksPerSecond(double speed) const {
  if (speed > 0) return speed;
  return ticksPerSecond_ != 0 ? ticksPerSecond_ : kDefaultTicksPerSecond;
}

int64_t TModel3DAnimation::GetAnimationDuration(double speed) const {
  // Adding 0.5 rounds to the nearest millisecond: 10 ticks at 15 per second are 666.67, giving
  // 667.
  return static_cast<int64_t>(duration_ * 1000.0 / GetTicksPerSecond(speed) + 0.5);
}

TRect TModel3DAnimation::ProjectToRect(const TRect& rect) { return model_->ProjectToRect(rect); }
std::pair<int, int> TModel3DAnimation::ProjectOrigin() const { return model_->ProjectOrigin(); }
bool TModel3DAnimation::IsTransparentAt(const TPoint& point, const TRect& rect) const {
  return model_->IsTransparentAt(point, rect);
}

// --- TModel3DRegistry ---

TModel3DRegistry& TModel3DRegistry::GetInstance() {
  if (!Instance()) Instance() = std::make_unique<TModel3DRegistry>();
  return *Instance();
}

void TModel3DRegistry::DestroyAll() {
  if (!Instance()) return;
  // Models are moved out before the reset, which would otherwise delete those with held handles.
  for (auto& [path, model] : Instance()->models_) Retire(std::move(model));
  Instance().reset();
}

// The outfit matters just for a fresh load; a registered path returns its model as it is. With
// reload the old model goes first, so a failed load leaves the path unregistered.
TModel3D* TModel3DRegistry::Load(const TString& path, const TQelObjRef& outfit, bool reload) {
  if (reload) Remove(path);
  const auto found = models_.find(path);
  if (found != models_.end()) return found->second.get();
  auto model = std::make_unique<TModel3D>();
  if (!model->Load(path, outfit)) return nullptr;
  return (models_[path] = std::move(model)).get();
}

void TModel3DRegistry::Remove(const TString& path) {
  const auto found = models_.find(path);
  if (found == models_.end()) return;
  Retire(std::move(found->second));
  models_.erase(found);
}

bool TModel3DRegistry::Prepare(const TString& path) {
  const auto found = models_.find(path);
  if (found == models_.end() || found->second->IsReady()) return false;
  // On failure the model is removed, and pointers to it dangle unless held handles retire it.
  if (found->second->Prepare()) return true;
  Remove(path);
  return false;
}

TModel3DAnimation* TModel3DRegistry::GetAnimation(const TString& path, int32_t index) {
  const auto found = models_.find(path);
  return found == models_.end() ? nullptr : found->second->AcquireAnimation(index);
}

void TModel3DRegistry::ReleaseAnimation(TModel3DAnimation* handle) {
  if (!handle || !handle->GetModel()) return;
  // Read before the release, which may destroy the handle.
  TModel3D* model = handle->GetModel();
  model->ReleaseAnimation(handle);
  // A retired model goes with its last handle.
  std::vector<std::unique_ptr<TModel3D>>& retired = Retired();
  const auto found = std::find_if(retired.begin(), retired.end(), [model](const auto& held) { return held.get() == model; });
  // A registered model stays in the map even without handles; just a retired one is deleted here.
  if (found != retired.end() && !model->HoldsAnimations()) retired.erase(found);
}

void TModel3DRegistry::AddRef(const TString& path) {
  const auto found = models_.find(path);
  if (found != models_.end()) found->second->AddRef();
}

void TModel3DRegistry::Release(const TString& path) {
  const auto found = models_.find(path);
  if (found != models_.end() && found->second->Release() <= 0) Remove(path);
}

void TModel3DRegistry::ReleaseAll() {
  // The paths are copied because Release may erase map entries, which would invalidate an iterator
  // over them.
  std::vector<TString> paths;
  for (const auto& entry : models_) paths.push_back(entry.first);
  for (const TString& path : paths) Release(path);
}
