// Reading and writing the numbers and arrays of bus, mixer and effect descriptions.
#pragma once

#include <rapidjson/fwd.h>

#include <functional>
#include <string>

namespace soundengine {

using JsonAllocator = rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>;

/// A member's number within the float range; fallback when missing or not a number.
float ReadNumber(const rapidjson::Value& object, const char* key, float fallback);
/// A member's number within [-limit, limit]; 0 when missing or not a number.
double ReadDouble(const rapidjson::Value& object, const char* key, double limit = 1.7976931348623157e308);
/// A member's number cut toward zero and saturated to int; 0 when missing or not a number.
int ReadInteger(const rapidjson::Value& object, const char* key);
/// A whole number as an integer, any other as a double; NaN as 0, infinities as the largest floats.
void AddNumberMember(rapidjson::Value& object, const char* key, float value, JsonAllocator& allocator);
/// The same number as a value of its own, for arrays.
rapidjson::Value NumberValue(float value, JsonAllocator& allocator);
/// Whether a member is true; false when missing or anything else.
bool ReadFlag(const rapidjson::Value& object, const char* key);
/// A member's text; false, with text emptied, when it is missing or no string.
bool ReadText(const rapidjson::Value& object, const char* key, std::string& text);
void AddTextMember(rapidjson::Value& object, const char* key, const std::string& text, JsonAllocator& allocator);
/// Compact JSON text (no spaces or line breaks) with ordinary quotes.
std::string WriteCompact(const rapidjson::Value& value);

/// Calls visit(entry) for each object in the array member key; anything else is passed over.
void ForEachEntry(const rapidjson::Value& object, const char* key,
                  const std::function<void(const rapidjson::Value&)>& visit);

}  // namespace soundengine
