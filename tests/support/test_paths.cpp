// Only this file is compiled with the clone's folders, so every other test object is the same
// in any clone of the sources and the compiler cache serves them all.
#include "tests/support/test_paths.h"

namespace testsupport {

std::string SourceDir() { return QUENVALINE_SOURCE_DIR; }
std::string BinaryDir() { return QUENVALINE_BINARY_DIR; }

}  // namespace testsupport
