// The number rules shared by every description.
#include "sound/engine/jsonvalues.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace soundengine {

namespace {

// Turns members of RapidJSON objects into plain numbers, flags and text, and back. A member that
// is missing or of the wrong type gives the readers a fallback, zero, false or empty text, and
// numbers are limited before they are narrowed. The writers build values with the caller's
// allocator, and NumberValue keeps out what the writer in WriteCompact cannot express. Except for
// ReadText, the readers must be given an object.
constexpr float kLargest = std::numeric_limits<float>::max();

}  // namespace

float ReadNumber(const rapidjson::Value& object, const char* key, float fallback) {
  auto member = object.FindMember(key);
  if (member == object.MemberEnd() || !member->value.IsNumber()) return fallback;
  // Limited first, since casting a double beyond the float range is undefined: 1e300 becomes the
  // largest float.
  return static_cast<float>(std::clamp<double>(member->value.GetDouble(), -kLargest, kLargest));
}

double ReadDouble(const rapidjson::Value& object, const char* key, double limit) {
  auto member = object.FindMember(key);
  if (member == object.MemberEnd() || !member->value.IsNumber()) return 0.0;
  // limit must not be negative, or std::clamp would get its bounds in the wrong order.
  return std::clamp(member->value.GetDouble(), -limit, limit);
}

int ReadInteger(const rapidjson::Value& object, const char* key) {
  auto member = object.FindMember(key);
  if (member == object.MemberEnd() || !member->value.IsNumber()) return 0;
  // 3e9 gives 2147483647 and -2.9 gives -2.
  return static_cast<int>(std::clamp(member->value.GetDouble(), -2147483648.0, 2147483647.0));
}

rapidjson::Value NumberValue(float value, JsonAllocator&) {
  // JSON has no NaN or infinities: the writer would stop there and leave broken text.
  value = value == value ? std::clamp(value, -kLargest, kLargest) : 0.0f;
  // Whole numbers as integers, others as the shortest decimal that reads back as the same
  // float: the text stays as short as the editor writes it (-0.3, not -0.30000001192092896).
  if (value == std::trunc(value) && std::fabs(value) < 2147483648.0f) return rapidjson::Value(static_cast<int>(value));
  // Whole floats too large for an int come here as well.
  char text[32];
  *std::to_chars(text, text + sizeof text - 1, value).ptr = '\0';
  return rapidjson::Value(std::strtod(text, nullptr));
}

void AddNumberMember(rapidjson::Value& object, const char* key, float value, JsonAllocator& allocator) {
  // StringRef keeps only the pointer, so key must outlive the document, as a literal does.
  object.AddMember(rapidjson::StringRef(key), NumberValue(value, allocator), allocator);
}

bool ReadFlag(const rapidjson::Value& object, const char* key) {
  auto member = object.FindMember(key);
  // The number 1 or the text "true" counts as false.
  return member != object.MemberEnd() && member->value.IsTrue();
}

bool ReadText(const rapidjson::Value& object, const char* key, std::string& text) {
  text.clear();
  if (!object.IsObject()) return false;
  auto member = object.FindMember(key);
  if (member == object.MemberEnd() || !member->value.IsString()) return false;
  // Taken by length, so a zero character inside the text survives.
  text.assign(member->value.GetString(), member->value.GetStringLength());
  return true;
}

void AddTextMember(rapidjson::Value& object, const char* key, const std::string& text, JsonAllocator& allocator) {
  // The key is only referenced, while the text is copied into the allocator.
  object.AddMember(rapidjson::StringRef(key),
                   rapidjson::Value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator), allocator);
}

std::string WriteCompact(const rapidjson::Value& value) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  value.Accept(writer);
  // Copied out by size, because the buffer's memory ends with this function.
  return std::string(buffer.GetString(), buffer.GetSize());
}

void ForEachEntry(const rapidjson::Value& object, const char* key,
                  const std::function<void(const rapidjson::Value&)>& visit) {
  auto member = object.FindMember(key);
  if (member == object.MemberEnd() || !member->value.IsArray()) return;
  for (const rapidjson::Value& entry : member->value.GetArray())
    if (entry.IsObject()) visit(entry);
}

}  // namespace soundengine
