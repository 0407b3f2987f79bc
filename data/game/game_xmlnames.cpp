// The XML names of the game's tables and fields, ids 100 to 917, and their registration.
#include "data/game/game_xmlnames.h"

#include <cstring>
#include <exception>

#include "base/log.h"
#include "data/xmlnames.h"

namespace {

// Ids 100 to 917 in id order.
constexpr const char* kGameNames[] = {
#define GAME_XML_NAME(name) #name,
#include "data/game/game_xmlnames.def"
#undef GAME_XML_NAME
};

static_assert(sizeof(kGameNames) / sizeof(kGameNames[0]) == xnGameMax - xnGameFirst + 1);

bool HasGameNames(const TXmlNameRegistry& names) {
  return names.Count() >= xnGameMax &&
         std::strcmp(names.GetNameChars(xnGameMax), kGameNames[xnGameMax - xnGameFirst]) == 0;
}

void LogProblem() {
  if (gLogLevel >= 0) LogMessage(0, L"TQuenvalineGame: Problem with Creating the XML Names ");
}

}  // namespace

bool RegisterGameXMLNames(TXmlNameRegistry& names) {
  try {
    names.RegisterBuiltins();
    if (HasGameNames(names)) return true;
    int32_t id = xnGameFirst;
    for (const char* name : kGameNames) {
      // Add logs the name it refuses; every later id would be refused the same way.
      if (!names.Add(name, id++)) {
        LogProblem();
        return false;
      }
    }
  } catch (const std::exception& e) {
    LogProblem();
    if (gLogLevel >= 0) LogMessage(0, L"%s", FromUTF8(e.what()).c_str());
    return false;
  }
  return true;
}

bool RegisterGameXMLNames() { return RegisterGameXMLNames(XmlNames()); }
