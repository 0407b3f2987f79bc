// The process-wide registry of XML names: the ids of tables and fields and their names.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/tstring.h"

/// The built-in name ids, 1 to 58.
enum TBuiltinXmlName : int32_t {
  xnNoName = 0,  // the id of no name
#define BUILTIN_XML_NAME(code, name) code,
#include "data/builtin_xmlnames.def"
#undef BUILTIN_XML_NAME
  xnBuiltinEnd,        // 59, the first of the reserved ids
  xnLastBuiltin = 99,  // ids 59 to 99 are all "DSunused"
};
static_assert(xnRecordText == 58);

/// Ids are handed out in order from 1: the name of id i is the i-th registered one.
class TXmlNameRegistry {
public:
  TXmlNameRegistry();
  ~TXmlNameRegistry();
  TXmlNameRegistry(const TXmlNameRegistry&) = delete;
  TXmlNameRegistry& operator=(const TXmlNameRegistry&) = delete;

  /// Registers a name that lives for the whole run under the next id; any other id is logged
  /// and refused. A name registered again maps to its latest id.
  bool Add(const char* name, int32_t id);
  /// Ids 1 to 99, once; later calls do nothing.
  void RegisterBuiltins();
  /// The empty text for an id not registered.
  TString GetName(int32_t id) const;
  /// "" for an id not registered.
  const char* GetNameChars(int32_t id) const;
  /// -1 when unknown.
  int32_t FindId(const TString& name) const;
  /// "T" and decimal digits name an id in itself (length 3 or more), -1 when that id is not
  /// registered; every other name is looked up, -1 when unknown.
  int32_t FindIdChars(const char* name, int32_t length) const;
  int32_t Count() const { return static_cast<int32_t>(names_.size()); }
  /// Back to empty, as before start-up; for tests, which each start from a known registry.
  void Reset();

private:
  int32_t Lookup(std::string_view name) const;

  std::vector<const char*> names_;
  struct TIndex;
  std::unique_ptr<TIndex> index_;
  bool builtinsRegistered_ = false;
};

/// The one registry; filled on the main thread at start-up and emptied only by tests.
TXmlNameRegistry& XmlNames();

inline bool AddXMLName(const char* name, int32_t id) { return XmlNames().Add(name, id); }
inline void RegisterBuiltinXMLNames() { XmlNames().RegisterBuiltins(); }
inline TString GetXMLName(int32_t id) { return XmlNames().GetName(id); }
inline const char* GetXMLNameChars(int32_t id) { return XmlNames().GetNameChars(id); }
inline int32_t FindXMLNameId(const TString& name) { return XmlNames().FindId(name); }
inline int32_t FindXMLNameIdChars(const char* name, int32_t length) {
  return XmlNames().FindIdChars(name, length);
}
/// Shutdown calls it; the names stay registered until the process ends.
inline void ReleaseXMLNames() {}
