// The log line of a service used before it is installed, and the list of all slots.
#include "base/service.h"

#include "base/log.h"

#include <algorithm>

namespace {

// Filled while the slots are made, before main, so it must exist before the first of them.
std::vector<const TServiceSlotBase*>& Slots() {
  static std::vector<const TServiceSlotBase*> slots;
  return slots;
}

}  // namespace

void LogServiceMissing(const wchar_t* name) {
  if (gLogLevel >= 0) LogMessage(0, L"%s is used before it is installed", name);
}

TServiceSlotBase::TServiceSlotBase(const wchar_t* name) : name_(name) { Slots().push_back(this); }

TServiceSlotBase::~TServiceSlotBase() { std::erase(Slots(), this); }

const std::vector<const TServiceSlotBase*>& GetServiceSlots() { return Slots(); }
