// Runs geometry_reference.py (numpy, shapely) on Debian's interpreter for the geometry tests.
#pragma once

#include "tests/support/support.h"

#include <string>
#include <vector>

inline bool RunGeometryReference(const std::vector<std::string>& arguments) {
  std::string command = std::string(testsupport::DebianPython()) + " " +
                        testsupport::ShellQuote(QUENVALINE_SOURCE_DIR "/tests/base/geometry_reference.py");
  for (const std::string& argument : arguments) command += " " + testsupport::ShellQuote(argument);
  return testsupport::RunCommand(command).exitCode == 0;
}
