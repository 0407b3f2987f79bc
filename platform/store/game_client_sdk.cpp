// The holder of the store clients.
#include "platform/store/game_client_sdk.h"

// Creates both store clients at once, so GetSteam and GetGalaxy have an object to return before
// either client is connected.
TGameClientSDK::TGameClientSDK() : steam_(std::make_unique<TSteamSDK>()), galaxy_(std::make_unique<TGalaxySDK>()) {}

TGameClientSDK::~TGameClientSDK() {
  // Reset by hand to fix the order: members are destroyed in reverse of their declaration, which
  // would end Galaxy before Steam.
  steam_.reset();
  galaxy_.reset();
}

void TGameClientSDK::RunFrame() {
  if (TSteamSDK* steam = InitializedSteam()) steam->RunFrame();
  if (TGalaxySDK* galaxy = AvailableGalaxy()) galaxy->ProcessData();
}

TSteamSDK* FindSteamSDK(TGameClientSDK* clients) {
  return clients ? &clients->GetSteam() : nullptr;
}

TGalaxySDK* FindGalaxySDK(TGameClientSDK* clients) {
  return clients ? &clients->GetGalaxy() : nullptr;
}

TSteamSDK* FindInitializedSteam(TGameClientSDK* clients) {
  return clients ? clients->InitializedSteam() : nullptr;
}

TGalaxySDK* FindAvailableGalaxy(TGameClientSDK* clients) {
  return clients ? clients->AvailableGalaxy() : nullptr;
}
