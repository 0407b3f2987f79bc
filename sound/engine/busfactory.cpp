// The table of bus kinds, the default descriptions, and the walk over an object's children.
#include "sound/engine/busfactory.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstring>

#include "base/log.h"
#include "data/game/game_fields.h"
#include "data/qelobjref.h"
#include "data/quenvaline.h"
#include "sound/engine/audiosourcebus.h"
#include "sound/engine/generatorbus.h"
#include "sound/engine/mixbus.h"
#include "sound/engine/randombus.h"
#include "sound/engine/switchbus.h"
#include "sound/engine/syncbus.h"

namespace soundengine {

namespace {

// Builds bus trees from database objects and writes single buses back as text. BuildObject fetches
// an object's text through DescriptionOf, CreateBusFromDescription parses it, and
// CreateBusFromJson finds the kind in the table and lets the new bus load itself. AddChildren then
// recurses into the linked objects, sharing one ancestors stack that ends cycles. Stored text has
// its quotes swapped, so it passes StoredToJson on the way in and JsonToStored on the way out.
template <class Kind> std::unique_ptr<AudioBus> Make() { return std::make_unique<Kind>(); }

struct BusKind {
  const char* type;
  std::unique_ptr<AudioBus> (*make)();
};

// The kinds a description's "type" names.
constexpr BusKind kBusKinds[] = {
    {"sound", &Make<AudioSourceBus>},
    {"mix", &Make<MixBus>},
    {"random", &Make<RandomBus>},
    {"gen", &Make<GeneratorBus>},
    {"sync", &Make<SyncBus>},
    {"switch", &Make<SwitchBus>},
};

// By AudioBusType: 0 mix, 1 mixer, 2 random, 3 sound, 4 sync, 5 switch, 6 effect, 7 gen.
constexpr const char* kDefaultDescriptions[] = {
    "[{'type':'mix'}]", "", "[{'type':'random'}]", "[{'type':'sound'}]",
    "[{'type':'sync'}]", "[{'type':'switch'}]", "", "[{'type':'gen'}]",
};

// Declared ahead because AddChildren and BuildObject call each other.
std::unique_ptr<AudioBus> BuildObject(const TQelObjRef& object, std::vector<TObjectKey>& ancestors);

// The stack holds only the path from the root, hence the pop at the end. An object linked under
// two different parents is therefore built twice, while one linked below itself is left out.
void AddChildren(AudioBus& bus, const TQelObjRef& object, std::vector<TObjectKey>& ancestors) {
  TQelObjList links;
  object.GetLinkList(fAudioBusLinks, kByObjectOrder, links);
  ancestors.push_back(object.GetKey());
  // A child that could not be built arrives at AddChild as null.
  for (TQuenvalineObject* child : links) bus.AddChild(BuildObject(TQelObjRef(child), ancestors));
  ancestors.pop_back();
}

std::unique_ptr<AudioBus> BuildObject(const TQelObjRef& object, std::vector<TObjectKey>& ancestors) {
  if (std::find(ancestors.begin(), ancestors.end(), object.GetKey()) != ancestors.end()) {
    // A bus among its own descendants would build for ever.
    if (gLogLevel >= kLogError)
      LogMessage(kLogError, L"The audio bus '%s' (id: %d) contains itself; that child is left out.",
                 object.GetNamePath(3).c_str(), object.GetKey().objectId);
    return nullptr;
  }
  // A null object gets type -1, whose default description is "", so DescriptionOf does not try to
  // write to it.
  const int type = object.IsNull() ? -1 : object.GetInt(fAudioBusType);
  const std::string text = DescriptionOf(object, DefaultBusDescription(type));
  TQelObjList linked;
  object.GetLinkList(fAudioBusLinkedObjects, kStoredOrder, linked);
  auto* database = dynamic_cast<TQuenvaline*>(object.GetDatabase());
  std::unique_ptr<AudioBus> bus = CreateBusFromDescription(text, linked, database);
  // Without a bus of its own an object's children are not visited, so the whole branch is dropped.
  if (!bus) return nullptr;
  bus->name = object.GetName().CStr();
  bus->objectId = object.GetKey().objectId;
  AddChildren(*bus, object, ancestors);
  return bus;
}

}  // namespace

// Returns "" and not null for a type out of range, since DescriptionOf dereferences the fallback.
const char* DefaultBusDescription(int busType) {
  const int count = static_cast<int>(std::size(kDefaultDescriptions));
  return busType >= 0 && busType < count ? kDefaultDescriptions[busType] : "";
}

// The order matters: ' must become " before ` becomes ', or restored apostrophes would turn into
// quotes too. {'src':'it`s'} becomes {"src":"it's"}.
std::string StoredToJson(std::string text) {
  std::replace(text.begin(), text.end(), '\'', '"');
  std::replace(text.begin(), text.end(), '`', '\'');
  return text;
}

// Each character is mapped once, so a ' made from a " is not turned on into a `.
std::string JsonToStored(std::string text) {
  for (char& c : text) {
    if (c == '\'') c = '`';
    else if (c == '"') c = '\'';
  }
  return text;
}

std::unique_ptr<AudioBus> CreateBusFromJson(const rapidjson::Value& element, const TQelObjList& linked,
                                            TQuenvaline* database) {
  if (!element.IsObject()) return nullptr;
  auto type = element.FindMember("type");
  if (type == element.MemberEnd() || !type->value.IsString()) return nullptr;
  // The match is exact and case-sensitive. An unknown type falls out of the loop as null, which
  // lets CreateBusFromDescription try the next element.
  for (const BusKind& kind : kBusKinds) {
    if (std::strcmp(kind.type, type->value.GetString()) != 0) continue;
    std::unique_ptr<AudioBus> bus = kind.make();
    bus->Load(element, linked, database);
    return bus;
  }
  return nullptr;
}

bool ParseDescription(const std::string& storedText, rapidjson::Document& document) {
  // Iterative: a deeply nested text must not exhaust the stack.
  document.Parse<rapidjson::kParseIterativeFlag>(StoredToJson(storedText).c_str());
  return !document.HasParseError() && document.IsArray();
}

// Reading can change the object: the fallback is stored through a second reference to it, and the
// return line then reads it back.
std::string DescriptionOf(const TQelObjRef& object, const char* fallback) {
  if (!object.GetStringRaw(fAudioBusSettings).IsSet() && *fallback) {
    TQelObjRef writable(object);
    writable.SetStringRaw(fAudioBusSettings, fallback, smChanged);
  }
  return object.GetStringRaw(fAudioBusSettings).CStr();
}

std::unique_ptr<AudioBus> CreateBusFromDescription(const std::string& storedText, const TQelObjList& linked,
                                                   TQuenvaline* database) {
  rapidjson::Document document;
  if (!ParseDescription(storedText, document)) return nullptr;
  // [{'type':'x'},{'type':'mix'}] gives the mix bus, because the first element yields null.
  for (const rapidjson::Value& element : document.GetArray())
    if (std::unique_ptr<AudioBus> bus = CreateBusFromJson(element, linked, database)) return bus;
  return nullptr;
}

std::unique_ptr<AudioBus> CreateBusFromObject(const TQelObjRef& object) {
  std::vector<TObjectKey> ancestors;
  return BuildObject(object, ancestors);
}

std::string SaveDescription(const AudioBus& bus, std::vector<TObjectKey>& keys) {
  rapidjson::Document document(rapidjson::kArrayType);
  rapidjson::Value object(rapidjson::kObjectType);
  bus.Save(object, keys, document.GetAllocator());
  // PushBack moves object into the array, leaving it null. The array around the single element is
  // what ParseDescription demands when the text is read again.
  document.PushBack(object, document.GetAllocator());
  return JsonToStored(WriteCompact(document));
}

}  // namespace soundengine
