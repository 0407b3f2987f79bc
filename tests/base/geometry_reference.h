// Runs geometry_reference.py (numpy, shapely) for the geometry tests' bulk cases.
#pragma once

#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <string>
#include <vector>

inline bool RunGeometryReference(const std::vector<std::string>& arguments) {
  return testsupport::RunPythonScript(testsupport::SourceDir() + "/tests/base/geometry_reference.py", arguments)
             .exitCode == 0;
}
