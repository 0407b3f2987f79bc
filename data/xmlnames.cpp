// The XML name registry and the built-in names of the file format.
#include "data/xmlnames.h"

#include <cctype>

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

bool TXmlNameRegistry::Add(const char* name, int32_t id) {
  if (!name || id != Count() + 1) {
    if (gLogLevel >= 0)
      LogMessage(0, L"AddXMLName failed: %s", name ? FromUTF8(name).c_str() : nullptr);
    return false;
  }
  names_.push_back(name);
  (*index_)[name] = id;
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
  index_ = std::make_unique<TStringHashMap<std::string, int32_t>>(1024);
  builtinsRegistered_ = false;
}

TString TXmlNameRegistry::GetName(int32_t id) const { return FromUTF8(GetNameChars(id)); }

const char* TXmlNameRegistry::GetNameChars(int32_t id) const {
  if (id < 1 || id > Count()) return "";
  return names_[id - 1];
}

int32_t TXmlNameRegistry::FindId(const TString& name) const {
  const auto* node = index_->Find(ToUTF8(name));
  return node ? node->value : -1;
}

int32_t TXmlNameRegistry::FindIdChars(const char* name, int32_t length) const {
  if (!name || length <= 0) return -1;
  int32_t id;
  if (length >= 3 && name[0] == 'T' && std::isdigit(static_cast<unsigned char>(name[1])) &&
      ParseDecimalInt(name + 1, name + length, &id))
    return id >= 1 && id <= Count() ? id : -1;
  const auto* node = index_->Find(std::string(name, length));
  return node ? node->value : -1;
}

TXmlNameRegistry& XmlNames() {
  static TXmlNameRegistry registry;
  return registry;
}
