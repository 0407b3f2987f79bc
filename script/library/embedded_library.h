// The embedded script library: Orvex source of this folder, stored at build time by the
// writer of the stored compiled form (without the "#" of game data).
#pragma once

/// The functions of every array, and the random generator.
extern const char kArrayLibraryText[];
/// The growable list.
extern const char kListLibraryText[];
/// The hash map, its entries, its enumerator and its prime sizes.
extern const char kMapLibraryText[];
/// The classes the lowering of coroutines derives from.
extern const char kCoroutineLibraryText[];
