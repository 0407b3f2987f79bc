// Reading component descriptions: the JSON text with its quote fallback and the value rules.
#include "scene/component_description.h"

#include "base/log.h"
#include "data/game/game_fields.h"
#include "data/qelobjref.h"
#include "ecs/json_point.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <cfloat>

// Turns a component's stored text into a JSON document and answers typed reads from it with
// fallback values instead of errors. ReadComponentDescription fetches the text, has Parse fill the
// caller's description and logs a failure; the getters then look members up through Find. Before a
// parse, or after a failed one, the document is a JSON null, so every getter gives its fallback.
// Links to other objects do not pass through the JSON: they come as a list and are picked by
// position.
bool TComponentDescription::Parse(std::string_view utf8) {
  document_.Parse(utf8.data(), utf8.size());
  if (!document_.HasParseError()) return true;
  if (utf8.find('\'') == std::string_view::npos) return false;
  // The swap works on a copy, leaving the component's own text alone. One byte replaces one byte,
  // so an error offset from this second parse also fits the original text.
  std::string swapped(utf8);
  std::replace(swapped.begin(), swapped.end(), '\'', '"');
  document_.Parse(swapped.c_str(), swapped.size());
  return !document_.HasParseError();
}

const rapidjson::Value* TComponentDescription::Find(const char* name) const {
  // FindMember requires an object. A text such as [1] or 5 parses well and still has no members.
  if (!document_.IsObject()) return nullptr;
  // FindMember gives the first member of a name, as authors expect of a repeated key.
  const auto member = document_.FindMember(name);
  return member == document_.MemberEnd() ? nullptr : &member->value;
}

int32_t JsonIntegerToInt(const rapidjson::Value& value) {
  if (value.IsInt()) return value.GetInt();
  // 4294967297 wraps to 1 and 4294967295 to -1. A number written as 45.0 is held as a double, so
  // it ends at the 0 below.
  if (value.IsInt64()) return static_cast<int32_t>(value.GetInt64());
  if (value.IsUint64()) return static_cast<int32_t>(value.GetUint64());
  return 0;
}

float JsonNumberToFloat(const rapidjson::Value& value) {
  if (!value.IsNumber()) return 0.0f;
  // A double beyond the float range has no defined conversion.
  return static_cast<float>(std::clamp(value.GetDouble(), -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

int32_t TComponentDescription::GetInt(const char* name) const {
  const rapidjson::Value* value = Find(name);
  return value ? JsonIntegerToInt(*value) : 0;
}

float TComponentDescription::GetNumber(const char* name) const {
  const rapidjson::Value* value = Find(name);
  return value ? JsonNumberToFloat(*value) : 0.0f;
}

bool TComponentDescription::GetFlag(const char* name, bool missing) const {
  const rapidjson::Value* value = Find(name);
  // A member that is present but not a boolean, such as 1 or "true", gives false even when missing
  // is true.
  return value ? value->IsTrue() : missing;
}

TPoint TComponentDescription::GetPoint(const char* name) const {
  const rapidjson::Value* value = Find(name);
  return value ? ReadJsonPoint(*value) : TPoint();
}

std::string TComponentDescription::GetTextUTF8(const char* name) const {
  const rapidjson::Value* value = Find(name);
  if (!value || !value->IsString()) return std::string();
  // Passing the length keeps text that follows an escaped zero character.
  return std::string(value->GetString(), value->GetStringLength());
}

std::string_view GetComponentText(const TQuenvalineObject& component) {
  return component.GetStringRaw(fComponentData).CStr();
}

bool ReadComponentDescription(const TQelObjRef& owner, const TQuenvalineObject& component, int32_t index,
                              TComponentDescription& description) {
  if (description.Parse(GetComponentText(component))) return true;
  if (gLogLevel >= kLogWarning) {
    const rapidjson::Document& document = description.GetDocument();
    // The offset counts UTF-8 bytes, and is cast because %d takes an int.
    LogMessage(kLogWarning, L"Component %d of '%s' (id: %d) skipped: its text is no JSON (%s at offset %d)", index,
               owner.GetNamePath(3).c_str(), owner.GetKey().objectId,
               FromUTF8(rapidjson::GetParseError_En(document.GetParseError())).c_str(),
               static_cast<int>(document.GetErrorOffset()));
  }
  return false;
}

TQelObjList GetComponentLinks(const TQuenvalineObject& component) {
  TQelObjList links;
  component.GetLinkList(fComponentLinks, kStoredOrder, links);
  return links;
}

TQuenvalineObject* GetComponentLink(const TQelObjList& links, int32_t index) {
  if (index < 0 || index >= links.Count()) return nullptr;
  TQuenvalineObject* linked = links.begin()[index];
  // A null entry and an unresolved object give the same answer, so callers need one check.
  return linked && !linked->IsNull() ? linked : nullptr;
}
