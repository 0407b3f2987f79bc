// Filling a behaviour component's constructor words by parameter kind.
#include "app/services/component_arguments.h"

#include "base/geometry.h"
#include "ecs/json_point.h"
#include "scene/component_description.h"
#include "script/ast/bp_type.h"
#include "script/ast/box_info.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/type_names.h"
#include "script/binding/qel_handles.h"
#include "script/binding/registration_parts.h"
#include "script/builtins/inline_text.h"
#include "script/builtins/script_strings.h"
#include "script/builtins/value_natives.h"
#include "script/runtime/script_objects.h"

#include <rapidjson/document.h>

#include <cstring>
#include <string>

namespace {

// Turns a parameter list, a JSON object and a list of links into 64-bit argument words. The
// constructor writes the owner and perhaps the entity first, then lets Read convert the member
// named like each remaining parameter. Numbers sit in the word itself, while handles, texts, paths
// and points live in objects the instance keeps, and the word is their address. The words are
// therefore usable only while the instance lives, since its destructor releases what they point
// to.
template <class T>
uint64_t Bits(T value) {
  uint64_t word = 0;
  std::memcpy(&word, &value, sizeof value);
  return word;
}

uint64_t Address(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

std::string Text(const rapidjson::Value& value) {
  return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : std::string();
}

}  // namespace

TComponentArguments::TComponentArguments(const std::vector<const bpParam*>& parameters, const TQelObjRef& owner,
                                         EntityId entity, const rapidjson::Value& data, const TQelObjList& links) {
  handles_.push_back(QelObj::Create(owner));
  words_.push_back(Address(handles_.back()));
  if (entity != kNoEntity) words_.push_back(static_cast<uint64_t>(static_cast<int64_t>(entity)));
  const rapidjson::Value missing;
  // Counting starts after the words already written: with an entity that is 2, so parameters[2] is
  // the first one read from the JSON; without one it is 1.
  for (size_t n = words_.size(); n < parameters.size(); ++n) {
    const bpParam& parameter = *parameters[n];
    const auto member = data.IsObject() ? data.FindMember(parameter.name.c_str()) : data.MemberEnd();
    const bool given = data.IsObject() && member != data.MemberEnd();
    // An absent member is read as JSON null, which gives 0 for a bool or double and empty text for
    // a string, so the later words keep their places.
    words_.push_back(Read(parameter, given ? member->value : missing, links));
  }
}

TComponentArguments::~TComponentArguments() {
  // Strings and paths need an explicit cleanup, since freeing their byte buffers runs no
  // destructor for what was built in them.
  if (auto cleanUp = ScriptStringRoutines().cleanUp)
    for (auto& text : texts_) cleanUp(text.get());
  for (auto& path : paths_) PathCleanUp(path.get());
  for (QelObj* handle : handles_) StructDeref(handle);
}

uint64_t TComponentArguments::Read(const bpParam& parameter, const rapidjson::Value& value, const TQelObjList& links) {
  const bpType& type = parameter.type;
  // A reference parameter gets 0 whatever the JSON holds.
  if (type.isRef) return 0;
  switch (type.kind) {
    case kBoolKind:
      return value.IsTrue() ? 1 : 0;
    case kIntKind:
    case kCharKind:
    case kLongKind:
    case kEnumKind:
    case kByteKind:
      // The sign is extended over the whole word, so -1 becomes 0xFFFFFFFFFFFFFFFF.
      return static_cast<uint64_t>(static_cast<int64_t>(JsonIntegerToInt(value)));
    case kFloatKind:
      return Bits(JsonNumberToFloat(value));
    case kDoubleKind:
      return Bits(value.IsNumber() ? value.GetDouble() : 0.0);
    case kStringKind:
      // A separate buffer per text keeps its address fixed when texts_ grows, so words written
      // earlier stay valid.
      texts_.push_back(std::make_unique<uint8_t[]>(sizeof(TScriptString)));
      MakeScriptString(texts_.back().get(), Text(value));
      return Address(texts_.back().get());
    case kClassKind:
      // Only engine classes stand for a table of the game's data.
      if (!type.definition || ClassTableId(*type.definition) < 0) return 0;
      handles_.push_back(QelObj::Create(TQelObjRef(GetComponentLink(links, JsonIntegerToInt(value)))));
      return Address(handles_.back());
    case kStructKind:
      if (type.nameId == kPointName) {
        points_.push_back(std::make_unique<TPoint>(ReadJsonPoint(value)));
        return Address(points_.back().get());
      }
      if (type.nameId == kPathName) {
        paths_.push_back(std::make_unique<uint8_t[]>(sizeof(TScriptWideString)));
        MakeScriptPath(paths_.back().get(), Text(value));
        return Address(paths_.back().get());
      }
      return 0;
    default:
      return 0;
  }
}
