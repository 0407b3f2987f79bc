// The game window's X11 side: a window that another program destroyed ends the game, and an X
// server that went away ends the process with a log line. Xlib's own handlers call exit, which
// ran the process's exit handlers under the running engine and crashed it.
#pragma once

struct SDL_Window;

/// Watches the X errors from now on; window is the game's, which SDL shows on X11 or not at all.
void WatchX11Window(SDL_Window* window);
/// Another program destroyed the watched window.
bool IsX11WindowLost();
