// Every service slot of the running game, filled with the player's own implementations for as
// long as one object of this class lives.
#pragma once

#include <memory>

class TGameControl;
struct lua_State;

class TPlayerServices {
public:
  /// Installs every service; the control must outlive this object.
  explicit TPlayerServices(TGameControl& control);
  /// Hands the state the hosts of its modules and the player's commands; the engine's state
  /// gets them when this object is made after it. WithdrawControl takes them back.
  void HandHostsTo(lua_State* L);
  /// Takes out the services that call into the game control, before the control goes: the
  /// rest stay while its scenes, characters and interfaces are taken down.
  void WithdrawControl();
  /// Uninstalls them all, in the reverse order.
  ~TPlayerServices();
  TPlayerServices(const TPlayerServices&) = delete;
  TPlayerServices& operator=(const TPlayerServices&) = delete;

private:
  struct TParts;
  std::unique_ptr<TParts> parts_;
};
