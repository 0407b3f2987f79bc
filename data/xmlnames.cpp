// The XML name registry and the built-in names of the file format.
#include "data/xmlnames.h"

#include <cctype>
#include <unordered_map>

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

// Keyed by views of the registered names, which live for the whole run: no look-up allocates.
struct TXmlNameRegistry::TIndex : std::unordered_map<std::string_view, int32_t> {};

TXmlNameRegistry::TXmlNameRegistry() : index_(std::make_unique<TIndex>()) { Reset(); }

TXmlNameRegistry::~TXmlNameRegistry() = default;

bool TXmlNameRegistry::Add(const char* name, int32_t id) {
  if (!name || id != Count() + 1) {
    if (gLogLevel >= 0)
      LogMessage(0, L"AddXMLName failed: %s", name ? FromUTF8(name).c_str() : nullptr);
    return false;
  }
  names_.push_back(name);
  index_->insert_or_assign(std::string_view(name), id);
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
  index_->clear();
  index_->reserve(1024);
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
  const auto it = index_->find(name);
  return it == index_->end() ? -1 : it->second;
}

TXmlNameRegistry& XmlNames() {
  static TXmlNameRegistry registry;
  return registry;
}
