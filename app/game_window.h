// The player's one window with its OpenGL ES context, and the modal error box.
#pragma once

#include "base/geometry.h"
#include "base/tstring.h"

#include <cstdint>

struct TEngine;

/// Creates the window titled title with the engine's window flags, the context and the
/// renderer's resources, and applies the brightness (0 to 100). windowSize becomes the
/// drawable size. False, logged, on failure.
bool OpenGameWindow(TEngine& engine, const TString& title, TSize& windowSize, TSize gameSize, int64_t brightness);
/// Gives the open window the picture at path (a file of the game) as its icon; a picture that
/// does not load is logged by the loader and leaves the window's icon as it was.
void SetGameWindowIcon(const TString& path);
/// Closes what OpenGameWindow opened; the renderer must be gone first.
void CloseGameWindow(TEngine& engine);

/// Returns when the box is dismissed, or at once when none can be shown.
void ShowErrorMessageBox(const TString& title, const TString& text);
