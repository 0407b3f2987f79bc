// The Steam wrapper's connection and its calls into the client.
#include "platform/store/steam_sdk.h"

#include "base/filename.h"
#include "base/log.h"
#include "platform/store/store_log.h"

namespace {

// Connects to the Steam client through the bound entry points, borrows its interfaces and forwards
// the game's requests to them, with texts turned into UTF-8. Init has to succeed first; until then
// the interface pointers are null and each operation tests the one it needs. Changes to statistics
// and achievements pass through StoreAfter, which sends them on only when the change itself
// succeeded.
constexpr char kUserStatsVersion[] = "STEAMUSERSTATS_INTERFACE_VERSION011";
constexpr char kRemoteStorageVersion[] = "STEAMREMOTESTORAGE_INTERFACE_VERSION014";
constexpr char kFriendsVersion[] = "SteamFriends015";
constexpr char kUserVersion[] = "SteamUser019";
constexpr char kControllerVersion[] = "SteamController005";
constexpr char kUtilsVersion[] = "SteamUtils008";
constexpr char kAppsVersion[] = "STEAMAPPS_INTERFACE_VERSION008";

// The shutdown entry point is not required for a connection; the destructor tests for it
// separately.
bool IsBound(const TSteamBinding& binding) {
  return binding.initApi && binding.getClient && binding.getPipe && binding.getUser;
}

}  // namespace

TSteamSDK::~TSteamSDK() {
  // Has to run before the unload, since the entry point lies in the library's own code.
  if (binding.shutdownApi) binding.shutdownApi();
  UnloadDynamicLibrary(binding.library);
}

bool TSteamSDK::Init() {
  if (!IsBound(binding)) return false;
  if (!binding.initApi()) {
    LogStoreLine(kLogWarning, L"Failed to initialize Steam API.");
    return false;
  }
  client_ = binding.getClient();
  if (!client_) {
    LogStoreLine(kLogInfo, L"Steam client not active.");
    return false;
  }
  pipe_ = binding.getPipe();
  steamUser_ = binding.getUser();
  // Either handle may report the missing connection; Forget sets both back to -1.
  if (pipe_ == -1 || steamUser_ == -1) {
    LogStoreLine(kLogInfo, L"Steam: No connection possible");
    Forget();
    return false;
  }
  // A failure halfway can leave userStats_ set, for instance when only friends_ is refused.
  // IsInitialized looks at userStats_ alone, so without Forget the wrapper would pass for
  // connected.
  if (!TakeInterfaces()) {
    Forget();
    return false;
  }
  // The result is not looked at: a connection counts as made even when controller support does not
  // start.
  controller_->Init();
  controller_->RunFrame();
  client_->GetISteamUtils(pipe_, kUtilsVersion);
  // Not one of the required interfaces: a null here does not fail Init, so GetApps can be null on
  // a connected client.
  apps_ = client_->GetISteamApps(steamUser_, pipe_, kAppsVersion);
  // Without the current statistics the client still counts as connected: the store answers
  // later reads from what it has.
  if (!user_->BLoggedOn() || !userStats_->RequestCurrentStats())
    LogStoreLine(kLogError, L"Steam: RequestCurrentStats failed");
  return true;
}

// Stops at the first interface refused and leaves the earlier ones set; the caller clears them.
bool TSteamSDK::TakeInterfaces() {
  userStats_ = client_->GetISteamUserStats(steamUser_, pipe_, kUserStatsVersion);
  if (!userStats_) return false;
  remoteStorage_ = client_->GetISteamRemoteStorage(steamUser_, pipe_, kRemoteStorageVersion);
  if (!remoteStorage_) return false;
  friends_ = client_->GetISteamFriends(steamUser_, pipe_, kFriendsVersion);
  if (!friends_) return false;
  user_ = client_->GetISteamUser(steamUser_, pipe_, kUserVersion);
  if (!user_) return false;
  controller_ = client_->GetISteamController(steamUser_, pipe_, kControllerVersion);
  return controller_ != nullptr;
}

void TSteamSDK::Forget() {
  controller_ = nullptr;
  apps_ = nullptr;
  client_ = nullptr;
  user_ = nullptr;
  userStats_ = nullptr;
  remoteStorage_ = nullptr;
  friends_ = nullptr;
  pipe_ = -1;
  steamUser_ = -1;
}

// Uses userStats_ untested: each caller checks it first, and its && keeps this call from running
// on null. A failed change sends nothing.
bool TSteamSDK::StoreAfter(bool changed) { return changed && userStats_->StoreStats(); }

// A stat whose real value is -1 looks the same as a failed read.
int TSteamSDK::GetStat(const TString& name) {
  if (!userStats_) return -1;
  int32_t value = 0;
  return userStats_->GetStat(ToUTF8(name).c_str(), &value) ? value : -1;
}

bool TSteamSDK::SetStat(const TString& name, int value) {
  return userStats_ && StoreAfter(userStats_->SetStat(ToUTF8(name).c_str(), value));
}

bool TSteamSDK::ResetStats(bool achievementsToo) {
  return userStats_ && StoreAfter(userStats_->ResetAllStats(achievementsToo));
}

bool TSteamSDK::GetAchievement(const TString& name) {
  bool achieved = false;
  // False covers a missing connection, a failed read and an achievement not yet earned.
  return userStats_ && userStats_->GetAchievement(ToUTF8(name).c_str(), &achieved) && achieved;
}

bool TSteamSDK::SetAchievement(const TString& name) {
  return userStats_ && StoreAfter(userStats_->SetAchievement(ToUTF8(name).c_str()));
}

bool TSteamSDK::ClearAchievement(const TString& name) {
  return userStats_ && StoreAfter(userStats_->ClearAchievement(ToUTF8(name).c_str()));
}

bool TSteamSDK::ShowOverlayWebPage(const TString& url) {
  if (!friends_) return false;
  friends_->ActivateGameOverlayToWebPage(ToUTF8(url).c_str());
  return true;
}

void TSteamSDK::DeleteCloudSavegame(const TString& path) {
  if (!remoteStorage_) return;
  // The cloud keeps the file under its own name: a local path would hand the user's folder
  // names to the store.
  const wxFileName file(path);
  // For a path ending in saves/slot1.sav the name sent is slot1.sav.
  if (!remoteStorage_->FileDelete(ToUTF8(file.GetFullName()).c_str()))
    LogStoreLine(kLogWarning, L"Delete savegame from steam cloud failed");
}

void TSteamSDK::RunFrame() {
  if (controller_) controller_->RunFrame();
}
