// The holder of the store clients; nothing fills it until a client library is reached.
#include "platform/game_clients.h"

TGameClientSDK& GetGameClientSDK() {
  static TGameClientSDK holder;
  return holder;
}
