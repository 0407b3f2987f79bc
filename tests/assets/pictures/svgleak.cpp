// SDL_image keeps the parsed document of an SVG without a size (16 bytes); the leak is theirs.
// Its library has no frame pointers, so only the slow unwinder sees its frame. Kept out of
// binaries that run Mesa's JIT, whose frame registration deadlocks the slow unwinder.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:IMG_LoadSizedSVG_RW\n"; }
