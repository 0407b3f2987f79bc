// Building bus trees from the game's audio-bus objects and their JSON descriptions, and
// writing a bus back as a description.
#pragma once

#include <rapidjson/fwd.h>

#include <memory>
#include <string>
#include <vector>

#include "data/objectkey.h"
#include "sound/engine/audiobus.h"

class TQelObjList;
class TQelObjRef;
class TQuenvaline;

namespace soundengine {

/// The description an empty AudioBusSettings stands for, by AudioBusType; empty for mixers,
/// effects and unknown types.
const char* DefaultBusDescription(int busType);

/// The tree of an AudioBusses object and its linked children; null when nothing could be
/// built. Writes the default description into an object whose settings are empty.
std::unique_ptr<AudioBus> CreateBusFromObject(const TQelObjRef& object);
/// The kind "type" names, loaded from the element; null for no or an unknown "type".
std::unique_ptr<AudioBus> CreateBusFromJson(const rapidjson::Value& element, const TQelObjList& linked,
                                            TQuenvaline* database);
/// Null for text that is not JSON after the quote swap or names no kind; the first element
/// that yields a bus wins.
std::unique_ptr<AudioBus> CreateBusFromDescription(const std::string& storedText, const TQelObjList& linked,
                                                   TQuenvaline* database);

/// Parses stored text (after the quote swap) into document; false unless it is a JSON array.
bool ParseDescription(const std::string& storedText, rapidjson::Document& document);
/// The object's AudioBusSettings, first written as fallback when empty (a fallback of "" writes
/// nothing).
std::string DescriptionOf(const TQelObjRef& object, const char* fallback);

/// The stored description text of a bus (the tree's root object only); objects it names are
/// interned into keys, which becomes AudioBusLinkedObjects.
std::string SaveDescription(const AudioBus& bus, std::vector<TObjectKey>& keys);

/// Stored text uses ' for the JSON's quotes and ` for a ' inside a string.
std::string StoredToJson(std::string text);
std::string JsonToStored(std::string text);

}  // namespace soundengine
