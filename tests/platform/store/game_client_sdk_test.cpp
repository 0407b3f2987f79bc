// The holder of the store clients: what it answers with and without clients and what a frame runs.
#include <gtest/gtest.h>

#include "tests/platform/store/fake_store_clients.h"

namespace {

// Checks the Find functions and RunFrame of the object that holds both store clients. A null
// holder gives null everywhere; with a holder, FindSteamSDK and FindGalaxySDK return its wrappers
// in any state, while the other two return one only when it can be used.
TEST(GameClientSDK, WithoutAHolderEveryClientIsAbsent) {
  EXPECT_EQ(FindSteamSDK(nullptr), nullptr);
  EXPECT_EQ(FindGalaxySDK(nullptr), nullptr);
  EXPECT_EQ(FindInitializedSteam(nullptr), nullptr);
  EXPECT_EQ(FindAvailableGalaxy(nullptr), nullptr);
}

TEST(GameClientSDK, UnboundClientsAreThereButDoNotAnswer) {
  storetest::FakeStoreClients clients;
  EXPECT_EQ(FindSteamSDK(&clients.sdk), &clients.sdk.GetSteam());
  EXPECT_EQ(FindGalaxySDK(&clients.sdk), &clients.sdk.GetGalaxy());
  EXPECT_EQ(FindInitializedSteam(&clients.sdk), nullptr);
  EXPECT_EQ(FindAvailableGalaxy(&clients.sdk), nullptr);
  clients.sdk.RunFrame();
  EXPECT_TRUE(clients.steam.calls.empty());
  EXPECT_TRUE(clients.galaxy.calls.empty());
}

TEST(GameClientSDK, AFrameRunsSteamOnceConnectedAndGalaxyOnceAvailable) {
  storetest::FakeStoreClients clients;
  clients.steam.Bind(clients.sdk.GetSteam());
  clients.BindGalaxy();
  // Steam is bound but its start fails, while Galaxy is only bound. The frame must skip the first
  // and still run the second, because Steam needs a successful Init and Galaxy just the binding.
  clients.steam.failing.insert("initApi");
  EXPECT_FALSE(clients.sdk.GetSteam().Init());
  clients.steam.calls.clear();
  clients.sdk.RunFrame();
  EXPECT_TRUE(clients.steam.calls.empty());
  EXPECT_EQ(clients.galaxy.calls, (std::vector<std::string>{"GetError", "ProcessData"}));
  clients.steam.failing.clear();
  ASSERT_TRUE(clients.ConnectSteam());
  clients.steam.calls.clear();
  clients.sdk.RunFrame();
  EXPECT_EQ(clients.steam.calls, (std::vector<std::string>{"Controller.RunFrame"}));
  EXPECT_EQ(FindInitializedSteam(&clients.sdk), &clients.sdk.GetSteam());
  EXPECT_EQ(FindAvailableGalaxy(&clients.sdk), &clients.sdk.GetGalaxy());
}

}  // namespace
