// The configuration document of a visual-script block: loading a block from its data object,
// reading the stored text and writing it back.
#include "script/frontend/block_model.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/tstring.h"
#include "data/game/game_fields.h"

namespace {

using JsonValue = rapidjson::Value;

/// Any JSON number, truncated toward zero and kept within 32 bits; other types count as missing.
bool ReadInt(const JsonValue& object, const char* key, int32_t* out) {
  auto member = object.FindMember(key);
  if (member == object.MemberEnd() || !member->value.IsNumber()) return false;
  // Other numbers go through double: 3.9 gives 3, -3.9 gives -3 and 3000000000 gives 2147483647.
  // The clamp must come before the cast, because converting a double outside the int range is
  // undefined.
  if (member->value.IsInt()) {
    *out = member->value.GetInt();
    return true;
  }
  *out = static_cast<int32_t>(std::clamp(std::trunc(member->value.GetDouble()), -2147483648.0, 2147483647.0));
  return true;
}

// ReadInt leaves its output untouched on failure, so a missing or non-numeric member gives the
// initial 0.
int32_t IntOr0(const JsonValue& object, const char* key) {
  int32_t value = 0;
  ReadInt(object, key, &value);
  return value;
}

// The pointer refers into the document and lasts only as long as it does. A member holding JSON
// null is still found, so it counts as present.
const JsonValue* Member(const JsonValue& object, const char* key) {
  auto member = object.FindMember(key);
  return member == object.MemberEnd() ? nullptr : &member->value;
}

const char* StringOr(const JsonValue* value, const char* fallback) {
  return value && value->IsString() ? value->GetString() : fallback;
}

// Appends to out without clearing it; the caller does that. An entry {"i":1000,"t":1,"ti":2} joins
// this block's output 0 to input 2 of the second block in links.
void ReadConnections(const JsonValue* list, const TQelObjList& links, std::vector<bpConnection>& out) {
  if (!list || !list->IsArray()) return;
  for (const JsonValue& element : list->GetArray()) {
    if (!element.IsObject()) continue;
    // "t" is a position in links, not an object key, and a missing one reads as 0, the first link.
    const int32_t target = IntOr0(element, "t");
    // An entry of BlockLinks that no longer resolves takes its own connections with it.
    if (target < 0 || target >= links.Count() || !links.Get(target)) continue;
    out.push_back(bpConnection{IntOr0(element, "i"), TQelObjRef(links.Get(target)), IntOr0(element, "ti")});
  }
}

// Gives null for an element without a numeric "t" or with a kind that has no stored form here; the
// caller skips those.
std::unique_ptr<bpDefaultValue> ReadDefault(const JsonValue& element) {
  int32_t kind = 0;
  if (!element.IsObject() || !ReadInt(element, "t", &kind) || kind < kBoolKind || kind > kClassKind ||
      kind == kLongKind)
    return nullptr;
  auto record = std::make_unique<bpDefaultValue>();
  record->pin = IntOr0(element, "i");
  // An enum value is held as a plain int. FormatText finds the enumerator's name through the pin's
  // type, not through the record.
  record->kind = static_cast<uint8_t>(kind == kEnumKind ? kIntKind : kind);
  const JsonValue* value = Member(element, "v");
  // GetDouble may be called only on a number, so any other value becomes 0 here.
  const double number = value && value->IsNumber() ? value->GetDouble() : 0;
  switch (record->kind) {
    // WriteDefault stores 1 or 0, and true is accepted as well. Any other number, 2 or 1.0 for
    // instance, reads as false.
    case kBoolKind: record->value.boolValue = value && (value->IsTrue() || (value->IsInt() && value->GetInt() == 1)); break;
    case kIntKind:
    case kCharKind: record->value.intValue = IntOr0(element, "v"); break;
    case kFloatKind: record->value.floatValue = static_cast<float>(number); break;
    case kDoubleKind: record->value.doubleValue = number; break;
    case kStringKind: record->stringValue = StringOr(value, ""); break;
    default: break;
  }
  return record;
}

// This constructor copies the characters into the allocator, so the JSON value does not depend on
// the lifetime of text.
JsonValue Text(const std::string& text, BlockJsonAllocator& allocator) {
  return JsonValue(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

// Each linked block is written as its position in keys, which grows as new blocks turn up: with
// keys holding A, a connection to B is written as "t":1 and keys becomes A, B. The stored text is
// therefore meaningful only together with that list in that order.
JsonValue WriteConnections(const std::vector<bpConnection>& connections, BlockJsonAllocator& allocator,
                           std::vector<TObjectKey>& keys) {
  JsonValue list(rapidjson::kArrayType);
  for (const bpConnection& connection : connections) {
    JsonValue entry(rapidjson::kObjectType);
    entry.AddMember("i", connection.pin, allocator);
    entry.AddMember("t", IndexOfKey(connection.block, keys), allocator);
    entry.AddMember("ti", connection.otherPin, allocator);
    // PushBack moves entry into the list and leaves it null, which is why each pass builds a new
    // one.
    list.PushBack(entry, allocator);
  }
  return list;
}

JsonValue WriteDefault(const bpDefaultValue& record, BlockJsonAllocator& allocator) {
  JsonValue entry(rapidjson::kObjectType);
  entry.AddMember("i", record.pin, allocator);
  entry.AddMember("t", record.kind, allocator);
  switch (record.kind) {
    case kBoolKind: entry.AddMember("v", record.value.boolValue ? 1 : 0, allocator); break;
    case kIntKind:
    case kCharKind: entry.AddMember("v", record.value.intValue, allocator); break;
    // Widening a float to double is exact, so the narrowing in ReadDefault gives the same float
    // back.
    case kFloatKind: entry.AddMember("v", static_cast<double>(record.value.floatValue), allocator); break;
    case kDoubleKind: entry.AddMember("v", record.value.doubleValue, allocator); break;
    case kStringKind: entry.AddMember("v", Text(record.stringValue, allocator), allocator); break;
    // A null default has no "v"; its kind alone says everything.
    default: break;
  }
  return entry;
}

bool WritesNames(int32_t blockType) { return blockType == 1 || blockType == 22; }

// For other types the count is left out and reads back as 0. Each type that BuildPins repeats by
// count has to be listed, or a saved block would come back with fewer pins.
bool WritesCount(int32_t blockType) {
  for (int32_t type : {0, 1, 3, 4, 8, 12, 27, 29})
    if (blockType == type) return true;
  return false;
}

/// The stored form swaps the document's double quotes for single ones; a single quote inside a
/// text is escaped first, or reading it back would end the text there.
std::string JsonToStored(const std::string& json) {
  std::string stored;
  stored.reserve(json.size());
  for (char c : json) {
    if (c == '\'') stored += "\\u0027";
    else stored += c == '"' ? '\'' : c;
  }
  return stored;
}

}  // namespace

void bpBlock::Load(const TQelObjRef& block) {
  // The type must be known before ReadConfig, whose BuildPins chooses the pins by it.
  blockType = block.GetInt(fBlockType);
  TQelObjList links;
  // Gaps are kept because connections refer to links by position; closing them up would shift
  // every later "t" to another block.
  block.GetLinkListWithGaps(fBlockLinks, links);
  const std::string text = block.GetStringRaw(fBlockConfig).CStr();
  // Empty text fails to parse too, but it only means that nothing is stored, so it gives no
  // warning.
  if (!ReadConfig(text, links) && !text.empty() && gLogLevel >= kLogWarning) {
    const TString name = FromUTF8(block.GetName().CStr());
    LogMessage(kLogWarning, L"Block %d \"%s\": the configuration is not JSON and is left unread",
               block.GetKey().objectId, name.c_str());
  }
  // The texts come last because they need the pin types. A record may name a pin the block does
  // not have, and InputAt does not check its index.
  for (const auto& record : defaults)
    if (record->pin >= 0 && record->pin < InputCount()) record->FormatText(InputAt(record->pin));
}

bool bpBlock::ReadConfig(const std::string& text, const TQelObjList& links) {
  std::string json = text;
  std::replace(json.begin(), json.end(), '\'', '"');
  rapidjson::Document document;
  // Iterative parsing: nesting in a stored text must not run the stack out.
  document.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
  // Returning here, before any member is touched, is what leaves the block unchanged on bad text.
  if (document.HasParseError()) return false;
  // Valid JSON of another shape is accepted and ignored, so Load does not warn about it.
  if (!document.IsArray()) return true;
  // Each object overwrites the func, class, names and count of the one before, so the last one
  // decides them.
  for (const JsonValue& element : document.GetArray())
    if (element.IsObject()) ReadConfigObject(element, links);
  return true;
}

void bpBlock::ReadConfigObject(const rapidjson::Value& object, const TQelObjList& links) {
  names.clear();
  funcText = StringOr(Member(object, "func"), "");
  className = StringOr(Member(object, "class"), "");
  count = IntOr0(object, "count");
  if (const JsonValue* list = Member(object, "names"); list && list->IsArray())
    for (const JsonValue& name : list->GetArray())
      if (name.IsString()) names.emplace_back(name.GetString(), name.GetStringLength());
  // The pins derive from the func, class and count just read, so this must follow them. It may
  // also fill in an empty funcText for block type 25.
  BuildPins();
  // "ic" stands for all three lists: without it the present connections and defaults stay, and
  // "oc" and "df" are not read.
  if (!Member(object, "ic")) return;
  inputConnections.clear();
  outputConnections.clear();
  defaults.clear();
  ReadConnections(Member(object, "ic"), links, inputConnections);
  ReadConnections(Member(object, "oc"), links, outputConnections);
  // Records are kept in stored order, even two for the same pin; FindDefault then returns the
  // first.
  if (const JsonValue* list = Member(object, "df"); list && list->IsArray())
    for (const JsonValue& element : list->GetArray())
      if (auto record = ReadDefault(element)) defaults.push_back(std::move(record));
}

void bpBlock::SaveConfig(std::string& out, std::vector<TObjectKey>& keys) const {
  rapidjson::Document document(rapidjson::kArrayType);
  JsonValue object(rapidjson::kObjectType);
  // The object has to use the document's allocator, because PushBack moves it into the document
  // without copying its contents.
  WriteConfigObject(object, document.GetAllocator(), keys);
  document.PushBack(object, document.GetAllocator());
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  document.Accept(writer);
  out = JsonToStored(std::string(buffer.GetString(), buffer.GetSize()));
}

void bpBlock::WriteConfigObject(rapidjson::Value& object, BlockJsonAllocator& allocator,
                                std::vector<TObjectKey>& keys) const {
  // Empty texts are left out, since a missing member reads back as empty.
  if (!funcText.empty()) object.AddMember("func", Text(funcText, allocator), allocator);
  if (!className.empty()) object.AddMember("class", Text(className, allocator), allocator);
  if (WritesNames(blockType)) {
    JsonValue list(rapidjson::kArrayType);
    for (const std::string& name : names) list.PushBack(Text(name, allocator), allocator);
    object.AddMember("names", list, allocator);
  }
  if (WritesCount(blockType)) object.AddMember("count", count, allocator);
  // Written even when empty, because ReadConfigObject replaces the lists only if "ic" is present.
  // Inputs go before outputs, which also settles the order in which new keys are appended.
  object.AddMember("ic", WriteConnections(inputConnections, allocator, keys), allocator);
  object.AddMember("oc", WriteConnections(outputConnections, allocator, keys), allocator);
  JsonValue list(rapidjson::kArrayType);
  for (const auto& record : defaults) list.PushBack(WriteDefault(*record, allocator), allocator);
  object.AddMember("df", list, allocator);
}
