// The list of process-wide registries and their reset.
#include "base/process_registries.h"

#include <algorithm>

namespace {

// Filled while the registries are made, before main, so it must exist before the first of them.
std::vector<const TProcessRegistry*>& Registries() {
  static std::vector<const TProcessRegistry*> registries;
  return registries;
}

}  // namespace

TProcessRegistry::TProcessRegistry(const wchar_t* name, void (*reset)()) : name_(name), reset_(reset) {
  Registries().push_back(this);
}

TProcessRegistry::~TProcessRegistry() { std::erase(Registries(), this); }

const std::vector<const TProcessRegistry*>& GetProcessRegistries() { return Registries(); }

void ResetProcessRegistries() {
  const std::vector<const TProcessRegistry*> registries = Registries();
  for (auto it = registries.rbegin(); it != registries.rend(); ++it) (*it)->Reset();
}
