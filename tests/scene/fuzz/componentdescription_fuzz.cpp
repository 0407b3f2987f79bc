// libFuzzer target: arbitrary bytes as a component's text, read by every value rule of every
// kind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/log.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "scene/component_description.h"

namespace {

// Parses each input as a component's text and, if that succeeds, reads every name in this list by
// each value rule, whatever type the value has. The game, owner and component are built once and
// shared by all inputs.
const char* const kNames[] = {"pos", "rot", "sc", "tx", "a", "ft", "off", "r", "pt", "sh", "U", "m", "l", "o",
                              "s", "st", "fr", "ld", "ad", "gs", "b", "rd", "p", "d", ""};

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
    // The null second link lets index 1 reach an entry without an object, besides the valid index
    // 0 and those out of range.
    links.PushBack(TQelObjRef(), true);
    made.Get()->SetLinkList(fComponentLinks, links, false);
    return made;
  }();
  // The bytes have no terminator and may contain zeros, so the length is passed along.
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
  return 0;
}
