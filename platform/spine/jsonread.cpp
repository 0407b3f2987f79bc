// Typed member access for the skeleton reader.
#include "platform/spine/jsonread.h"

#include <cfloat>
#include <cmath>

namespace spine {

namespace {

// Pulls typed values out of a parsed RapidJSON tree and turns a wrong type or a bad number into a
// ReadError that names the culprit. The named readers go through FindMember, so an absent member
// gives the fallback, null or an empty list, while a present one of the wrong type throws.
// Returned pointers and references lead into the caller's document and last no longer than its
// values do.
float ToFloat(const JsonValue& value, const char* name) {
  if (!value.IsNumber()) throw ReadError(std::string("Not a number: ") + name);
  const double number = value.GetDouble();
  // The negated comparison also catches NaN. The check comes before the cast because converting a
  // double beyond float's range is undefined.
  if (!(std::fabs(number) <= FLT_MAX)) throw ReadError(std::string("Number out of range: ") + name);
  return float(number);
}

}  // namespace

const JsonValue* FindMember(const JsonValue& object, const char* name) {
  const auto member = object.FindMember(name);
  return member == object.MemberEnd() ? nullptr : &member->value;
}

// An explicit null counts as a wrong type here and throws, unlike in ReadString.
float ReadFloat(const JsonValue& object, const char* name, float fallback) {
  const JsonValue* value = FindMember(object, name);
  return value ? ToFloat(*value, name) : fallback;
}

int ReadIndex(const JsonValue& value, int low, int high, const char* what) {
  // NAN fails the range comparison, so a value that is no number takes the same error path. 3.0
  // passes as 3, while 2.5 fails the floor test.
  const double number = value.IsNumber() ? value.GetDouble() : NAN;
  if (!(number >= low && number <= high) || number != std::floor(number))
    throw ReadError(std::string(what) + " out of range");
  return int(number);
}

bool ReadBool(const JsonValue& object, const char* name, bool fallback) {
  const JsonValue* value = FindMember(object, name);
  if (!value) return fallback;
  if (!value->IsBool()) throw ReadError(std::string("Not a boolean: ") + name);
  return value->GetBool();
}

std::string ReadString(const JsonValue& object, const char* name, const std::string& fallback) {
  const JsonValue* value = FindMember(object, name);
  if (!value || value->IsNull()) return fallback;
  if (!value->IsString()) throw ReadError(std::string("Not a string: ") + name);
  // Passing the length keeps text after an embedded zero character.
  return std::string(value->GetString(), value->GetStringLength());
}

const JsonValue* ReadObject(const JsonValue& object, const char* name) {
  const JsonValue* value = FindMember(object, name);
  if (value && !value->IsObject()) throw ReadError(std::string("Not an object: ") + name);
  return value;
}

const JsonValue* ReadArray(const JsonValue& object, const char* name) {
  const JsonValue* value = FindMember(object, name);
  if (value && !value->IsArray()) throw ReadError(std::string("Not an array: ") + name);
  return value;
}

std::vector<float> ReadFloats(const JsonValue& object, const char* name, float scale) {
  std::vector<float> values;
  if (const JsonValue* array = ReadArray(object, name)) {
    values.reserve(array->Size());
    for (const auto& value : array->GetArray()) values.push_back(ToFloat(value, name) * scale);
  }
  return values;
}

Color ReadColor(const JsonValue& object, const char* name, const Color& fallback) {
  const std::string text = ReadString(object, name, "");
  if (text.empty()) return fallback;
  // Checking the digits first matters because std::stoi accepts signs and stops quietly at a stray
  // character.
  if ((text.size() != 6 && text.size() != 8) || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    throw ReadError("Bad colour: " + text);
  // "ff8000" gives 1, about 0.502 and 0; position 6 lies past its end, so alpha becomes 1.
  const auto channel = [&](size_t at) { return at < text.size() ? float(std::stoi(text.substr(at, 2), nullptr, 16)) / 255 : 1.0f; };
  return {channel(0), channel(2), channel(4), channel(6)};
}

// The index must be below the array's size; only the element's type is checked.
const JsonValue& ObjectAt(const JsonValue& array, rapidjson::SizeType index, const char* what) {
  const JsonValue& value = array[index];
  if (!value.IsObject()) throw ReadError(std::string("Not an object in ") + what);
  return value;
}

}  // namespace spine
