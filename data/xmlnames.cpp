// The XML name registry and the built-in names of the file format.
#include "data/xmlnames.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "base/log.h"
#include "data/decimal.h"

namespace {

// Ids 1 to 58, in order.
constexpr const char* kBuiltinNames[] = {
#define BUILTIN_XML_NAME(code, name) name,
#include "data/builtin_xmlnames.def"
#undef BUILTIN_XML_NAME
};
static_assert(sizeof(kBuiltinNames) / sizeof(kBuiltinNames[0]) == xnBuiltinEnd - 1);

}  // namespace

// Names to ids by open addressing over slots that keep the hash: small enough to stay in the
// cache through a load, and no look-up allocates. The names themselves live for the whole run.
struct TXmlNameRegistry::TIndex {
  struct TSlot {
    uint32_t hash = 0;
    int32_t id = 0;  // 0: empty
  };
  std::vector<TSlot> slots;  // a power of two long, at most half full
  std::vector<std::string_view> names;  // by id - 1
  size_t count = 0;

  static uint32_t Hash(std::string_view name) { return static_cast<uint32_t>(std::hash<std::string_view>()(name)); }

  /// The slot of the name, or the empty slot where it would go.
  TSlot& Place(std::string_view name, uint32_t hash) {
    const size_t mask = slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
      TSlot& slot = slots[at];
      if (slot.id == 0 || (slot.hash == hash && names[slot.id - 1] == name)) return slot;
    }
  }
  int32_t Find(std::string_view name) const {
    if (slots.empty()) return -1;
    const size_t mask = slots.size() - 1;
    const uint32_t hash = Hash(name);
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
      const TSlot& slot = slots[at];
      if (slot.id == 0) return -1;
      if (slot.hash == hash && names[slot.id - 1] == name) return slot.id;
    }
  }
  void Add(std::string_view name, int32_t id) {
    names.push_back(name);
    if ((count + 1) * 2 > slots.size()) Grow();
    const uint32_t hash = Hash(name);
    TSlot& slot = Place(name, hash);
    count += slot.id == 0;
    slot = {hash, id};
  }
  void Grow() {
    std::vector<TSlot> old(std::max<size_t>(1024, slots.size() * 2));
    old.swap(slots);
    const size_t mask = slots.size() - 1;
    for (const TSlot& slot : old) {
      if (slot.id == 0) continue;
      size_t at = slot.hash & mask;
      while (slots[at].id != 0) at = (at + 1) & mask;
      slots[at] = slot;
    }
  }
  void Clear() {
    slots.clear();
    names.clear();
    count = 0;
  }
};

TXmlNameRegistry::TXmlNameRegistry() : index_(std::make_unique<TIndex>()) { Reset(); }

TXmlNameRegistry::~TXmlNameRegistry() = default;

bool TXmlNameRegistry::Add(const char* name, int32_t id) {
  if (!name || id != Count() + 1) {
    if (gLogLevel >= 0)
      LogMessage(0, L"AddXMLName failed: %s", name ? FromUTF8(name).c_str() : nullptr);
    return false;
  }
  names_.push_back(name);
  index_->Add(name, id);
  return true;
}

void TXmlNameRegistry::RegisterBuiltins() {
  if (builtinsRegistered_) return;
  builtinsRegistered_ = true;
  names_.reserve(1000);
  for (const char* name : kBuiltinNames) Add(name, Count() + 1);
  while (Count() < xnLastBuiltin) Add("DSunused", Count() + 1);
}

void TXmlNameRegistry::Reset() {
  names_.clear();
  index_->Clear();
  builtinsRegistered_ = false;
}

TString TXmlNameRegistry::GetName(int32_t id) const { return FromUTF8(GetNameChars(id)); }

const char* TXmlNameRegistry::GetNameChars(int32_t id) const {
  if (id < 1 || id > Count()) return "";
  return names_[id - 1];
}

int32_t TXmlNameRegistry::FindId(const TString& name) const {
  const std::string chars = ToUTF8(name);
  return Lookup(chars);
}

int32_t TXmlNameRegistry::FindIdChars(const char* name, int32_t length) const {
  if (!name || length <= 0) return -1;
  int32_t id;
  if (length >= 3 && name[0] == 'T' && std::isdigit(static_cast<unsigned char>(name[1])) &&
      ParseDecimalInt(name + 1, name + length, &id))
    return id >= 1 && id <= Count() ? id : -1;
  return Lookup(std::string_view(name, static_cast<size_t>(length)));
}

int32_t TXmlNameRegistry::Lookup(std::string_view name) const {
  return index_->Find(name);
}

TXmlNameRegistry& XmlNames() {
  static TXmlNameRegistry registry;
  return registry;
}
