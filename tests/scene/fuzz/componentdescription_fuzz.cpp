// libFuzzer target: arbitrary bytes as a component's text, read by every value rule of every
// kind and handed to a native script class that takes one parameter of each kind.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "base/log.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "scene/component_description.h"
#include "scene/script_components.h"

namespace {

const char* const kNames[] = {"pos", "rot", "sc", "tx", "a", "ft", "off", "r", "pt", "sh", "U", "m", "l", "o",
                              "s", "st", "fr", "ld", "ad", "gs", "b", "rd", "p", "d", ""};

void RegisterEveryKind() {
  TScriptClass all;
  all.parameters = {{"this", kScriptClassObject}, {"owner", kScriptClassObject, eObjects}, {"entity", kScriptInt}};
  // 99 is no kind a slot is filled for.
  const int32_t kinds[] = {kScriptBool, kScriptInt,  kScriptChar,   kScriptFloat, kScriptDouble,
                           kScriptLong, kScriptEnum, kScriptString, kScriptByte,  99};
  for (size_t i = 0; i < std::size(kinds); ++i) all.parameters.push_back({kNames[i], kinds[i]});
  all.parameters.push_back({"p", kScriptClassObject, eObjects});
  all.parameters.push_back({"pos", kScriptStruct, -2, kScriptPoint});
  all.parameters.push_back({"m", kScriptStruct, -2, kScriptPath});
  all.constructor = [](const std::vector<uint64_t>& slots) -> void* { return const_cast<uint64_t*>(slots.data()); };
  RegisterScriptClass("All", all);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gLogLevel = -1;
  static TQuenvalineGame game;
  static TQelObjRef owner = game.CreateObject(eObjects, TQelObjRef(), -1, false);
  static TQelObjRef component = [] {
    TQelObjRef made = game.CreateObject(eComponents, TQelObjRef(), -1, false);
    made.Get()->SetInt(fComponentType, 8, smAlways);
    TQelObjList links;
    links.PushBack(owner, true);
    links.PushBack(TQelObjRef(), true);
    made.Get()->SetLinkList(fComponentLinks, links, false);
    RegisterEveryKind();
    return made;
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  TComponentDescription description;
  if (description.Parse(text)) {
    const TQelObjList links = GetComponentLinks(*component.Get());
    for (const char* name : kNames) {
      description.GetInt(name);
      description.GetNumber(name);
      description.GetFlag(name, true);
      description.GetPoint(name);
      description.GetText(name);
      GetComponentLink(links, description.GetInt(name));
    }
  }
  // The class named by "sh" reads the same text; "All" takes every kind of parameter.
  component.Get()->SetString(fComponentData, FromUTF8(text), smAlways);
  CreateScriptComponent(owner, *component.Get(), 7);
  CreateScriptComponent(owner, *component.Get(), kNoEntity);
  return 0;
}
