// The platform's temporary directory.
#pragma once

#include <string>

/// The first of $TMPDIR, $TMP, $TEMP and /tmp that names an existing directory, else ".";
/// UTF-8, always with a '/' appended (a value ending in '/' gets a second one).
std::string PlatformTempDir();
