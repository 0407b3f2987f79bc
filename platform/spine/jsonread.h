// Typed access to the members of a skeleton file; anything of the wrong type or out of range
// ends the read with a ReadError carrying the message for the caller.
#pragma once

#include <rapidjson/document.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/spine/skeletondata.h"

namespace spine {

struct ReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using JsonValue = rapidjson::Value;

/// Null when the object lacks the member.
const JsonValue* FindMember(const JsonValue& object, const char* name);
float ReadFloat(const JsonValue& object, const char* name, float fallback);
/// A whole number within low..high.
int ReadIndex(const JsonValue& value, int low, int high, const char* what);
bool ReadBool(const JsonValue& object, const char* name, bool fallback);
/// The fallback also for null.
std::string ReadString(const JsonValue& object, const char* name, const std::string& fallback);
/// A member that must be an object, or null when absent.
const JsonValue* ReadObject(const JsonValue& object, const char* name);
/// A member that must be an array, or null when absent.
const JsonValue* ReadArray(const JsonValue& object, const char* name);
std::vector<float> ReadFloats(const JsonValue& object, const char* name, float scale);
/// "rrggbb" or "rrggbbaa" in hexadecimal.
Color ReadColor(const JsonValue& object, const char* name, const Color& fallback);
/// Every element of an array that must hold objects.
const JsonValue& ObjectAt(const JsonValue& array, rapidjson::SizeType index, const char* what);

/// Reads the "animations" member into the data, whose bones, slots and skins are read.
void ReadAnimations(const JsonValue& root, SkeletonData& data, float scale);

}  // namespace spine
