// The id of a new game.
#include "data/game/game_id.h"

#include <cstdint>
#include <random>

std::string NewGameId() {
  // x -> a x + c modulo 2^31 visits every number once per period (c odd, a = 1 modulo 4).
  static uint32_t state = std::random_device()() & 0x7FFFFFFFu;
  state = (1103515245u * state + 12345u) & 0x7FFFFFFFu;
  return std::to_string(state);
}
