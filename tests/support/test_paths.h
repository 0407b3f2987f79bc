#pragma once
// Where the tests find their fixtures (the source tree) and the tools the build made.
#include <string>

namespace testsupport {

std::string SourceDir();
std::string BinaryDir();

}  // namespace testsupport
