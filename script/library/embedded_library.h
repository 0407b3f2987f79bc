// The embedded script library: Orvex source of this folder, stored at build time by the
// writer of the stored compiled form (without the "#" of game data).
#pragma once

/// The coroutine classes the lowering of coroutines derives from.
extern const char kCoroutineLibraryText[];
