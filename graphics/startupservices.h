// What the renderer takes from the start-up: its window and the lock held around a frame.
#pragma once

struct SDL_Window;
class TMutex;

/// The player's window; null before the start-up opens it (and in off-screen tests).
extern SDL_Window* MainWindow;

/// Held by the frame's draw around a frame and by picture uploads from other code.
TMutex& RenderMutex();

/// Set by the frame's draw while it draws into the scene's render target, clear otherwise.
extern bool SceneTargetActive;
