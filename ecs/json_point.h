// A point read from a JSON object's "x" and "y" members.
#pragma once

#include "base/geometry.h"

#include <rapidjson/document.h>

/// Numbers are truncated to int; a missing or non-numeric member, or a value that is not an
/// object, gives 0. The first member of a name counts.
TPoint ReadJsonPoint(const rapidjson::Value& value);
