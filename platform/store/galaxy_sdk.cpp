// The Galaxy wrapper's start, its listeners and its calls into the library, each followed by a
// look at the library's error.
#include "platform/store/galaxy_sdk.h"

#include "base/log.h"

using galaxy::api::kListenerAuth;
using galaxy::api::kListenerOverlayInitializationStateChange;
using galaxy::api::kListenerUserStatsAndAchievementsRetrieve;

TGalaxySDK::~TGalaxySDK() {
  if (IsAvailable()) {
    Release();
    if (binding.shutdown) binding.shutdown();
  }
  UnloadDynamicLibrary(binding.library);
}

bool TGalaxySDK::IsReady(bool forStats) const {
  if (!IsAvailable()) return false;
  return !forStats || !statsListener_ || statsListener_->IsRetrieved();
}

bool TGalaxySDK::Init(const TString& clientId, const TString& clientSecret) {
  if (galaxyUser_ || galaxyStats_) return false;
  if (!binding.init || !binding.listenerRegistrar || !binding.user || !binding.stats || !binding.utils) return false;
  const std::string id = ToUTF8(clientId);
  const std::string secret = ToUTF8(clientSecret);
  galaxy::api::InitOptions options;
  options.clientID = id.c_str();
  options.clientSecret = secret.c_str();
  options.configFilePath = ".";
  binding.init(options);
  if (Log()) return false;
  // A start that fails half-way keeps nothing: a later Init may try again from the beginning.
  if (!TakeInterfaces() || !RegisterListeners()) {
    Release();
    return false;
  }
  // The sign-in's outcome reaches the auth listener; an error starting it is only reported.
  if (!galaxyUser_->SignedIn()) {
    galaxyUser_->SignInGalaxy(false, nullptr);
    Log();
  }
  return true;
}

bool TGalaxySDK::TakeInterfaces() {
  galaxyUser_ = binding.user();
  if (!galaxyUser_ || Log()) return false;
  galaxyStats_ = binding.stats();
  if (!galaxyStats_ || Log()) return false;
  galaxyUtils_ = binding.utils();
  return galaxyUtils_ && !Log();
}

bool TGalaxySDK::RegisterListeners() {
  registrar_ = binding.listenerRegistrar();
  if (!registrar_ || Log()) return false;
  statsListener_ = std::make_unique<TGalaxySDKUserStatsAndAchievementsRetrieveListener>();
  authListener_ = std::make_unique<TGalaxySDKAuthListener>(galaxyStats_);
  overlayListener_ = std::make_unique<TGalaxySDKOverlayInitListener>();
  registrar_->Register(kListenerUserStatsAndAchievementsRetrieve, statsListener_.get());
  registrar_->Register(kListenerAuth, authListener_.get());
  registrar_->Register(kListenerOverlayInitializationStateChange, overlayListener_.get());
  return !Log();
}

void TGalaxySDK::Release() {
  // The library must not call a listener once it is deleted.
  if (registrar_) {
    if (statsListener_) registrar_->Unregister(kListenerUserStatsAndAchievementsRetrieve, statsListener_.get());
    if (authListener_) registrar_->Unregister(kListenerAuth, authListener_.get());
    if (overlayListener_) registrar_->Unregister(kListenerOverlayInitializationStateChange, overlayListener_.get());
  }
  statsListener_.reset();
  authListener_.reset();
  overlayListener_.reset();
  registrar_ = nullptr;
  galaxyUser_ = nullptr;
  galaxyStats_ = nullptr;
  galaxyUtils_ = nullptr;
}

bool TGalaxySDK::Log() {
  const galaxy::api::IError* error = binding.getError ? binding.getError() : nullptr;
  if (!error) return false;
  const char* message = error->GetMsg();
  const std::string text = message ? message : "";
  // An error the library repeats, as it does every frame, is written once; the call that
  // met it still fails.
  if (text != lastError_) {
    lastError_ = text;
    if (gLogLevel >= kLogError) LogFromChars(kLogError, L"Galaxy client: (%s) %s", error->GetName(), message, 0);
  }
  return true;
}

void TGalaxySDK::ProcessData() {
  if (!IsAvailable()) return;
  Log();
  if (binding.processData) binding.processData();
}

bool TGalaxySDK::StoreAfterChange() {
  if (Log()) return false;
  galaxyStats_->StoreStatsAndAchievements(nullptr);
  return !Log();
}

int TGalaxySDK::GetStat(const TString& name) {
  if (!IsReadyForStats()) return -1;
  const int32_t value = galaxyStats_->GetStatInt(ToUTF8(name).c_str());
  return Log() ? -1 : value;
}

bool TGalaxySDK::SetStat(const TString& name, int value) {
  if (!IsReadyForStats()) return false;
  galaxyStats_->SetStatInt(ToUTF8(name).c_str(), value);
  return StoreAfterChange();
}

bool TGalaxySDK::ResetStats() {
  if (!IsReadyForStats()) return false;
  galaxyStats_->ResetStatsAndAchievements(nullptr);
  return StoreAfterChange();
}

bool TGalaxySDK::GetAchievement(const TString& name) {
  if (!IsReadyForStats()) return false;
  bool unlocked = false;
  uint32_t unlockTime = 0;
  galaxyStats_->GetAchievement(ToUTF8(name).c_str(), unlocked, unlockTime);
  return !Log() && unlocked;
}

bool TGalaxySDK::SetAchievement(const TString& name) {
  if (!IsReadyForStats()) return false;
  galaxyStats_->SetAchievement(ToUTF8(name).c_str());
  return StoreAfterChange();
}

bool TGalaxySDK::ClearAchievement(const TString& name) {
  if (!IsReadyForStats()) return false;
  galaxyStats_->ClearAchievement(ToUTF8(name).c_str());
  return StoreAfterChange();
}

bool TGalaxySDK::ShowOverlayWebPage(const TString& url) {
  if (!galaxyUtils_) return false;
  const int32_t state = galaxyUtils_->GetOverlayState();
  if (Log() || state != galaxy::api::kOverlayInitialized) return false;
  galaxyUtils_->ShowOverlayWithWebPage(ToUTF8(url).c_str());
  return !Log();
}
