// New games' ids: distinct within a process, decimal, and the C library's generator untouched.
#include "data/game/game_id.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>


namespace {

TEST(GameId, IdsDifferAndLeaveRandAlone) {
  std::srand(77);
  const int expected = std::rand();
  std::srand(77);
  std::set<std::string> ids;
  for (int i = 0; i < 5000; ++i) {
    const std::string id = NewGameId();
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
    ASSERT_LE(std::stoll(id), 0x7FFFFFFFLL);
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 5000u);
  EXPECT_EQ(std::rand(), expected);
}

}  // namespace
