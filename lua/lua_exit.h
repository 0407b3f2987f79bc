// os.exit for a game's scripts: the game ends as its Quit does, with the status asked for. The
// C library's exit tore the running engine down under its own threads.
#pragma once

struct lua_State;

/// What ends the running game for os.exit; handed to the state.
class TLuaExitHost {
public:
  /// Ends the game as its Quit does; the process then ends with status.
  virtual void EndGame(int status) = 0;

protected:
  ~TLuaExitHost() = default;
};

/// Puts the engine's exit into the state's os table, where there is one.
void ReplaceLuaExit(lua_State* L);
