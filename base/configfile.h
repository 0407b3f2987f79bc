// INI-style settings in memory: typed reads with defaults, and writes that save the file at once.
#pragma once

#include "base/tstring.h"

#include <cstdint>
#include <vector>

class wxFileName;

struct TConfigEntry {
  int type = 0;  // 1 text, 2 bool, 3 int, 4 float
  TString key;   // "section/name", or the bare name for a line before any section line
  union {
    bool boolValue;
    int32_t intValue;
    double floatValue;
  } number = {};
  TString text;
};

/// Keys are compared whole and case-sensitively; when a key occurs twice, the first entry wins.
class TConfigFile {
public:
  TConfigFile() = default;
  /// Parses UTF-8 text up to length bytes or its first 0 byte; raw keeps every value as text.
  /// The configuration has no file name, so writes are not saved.
  TConfigFile(const char* text, int length, bool raw);
  /// Reads the named file (no entries when it can't be read) and saves back to it.
  TConfigFile(const wxFileName& path, bool raw);

  /// Any type, rendered as text; without an entry, out gets defaultValue unless that is null.
  bool ReadString(const TString& key, TString& out, const wchar_t* defaultValue) const;
  bool ReadBool(const TString& key, bool& out) const;
  /// An int, or a bool as 0 or 1.
  bool ReadInt(const TString& key, int& out) const;
  bool ReadFloat(const TString& key, double& out) const;
  /// 0 when the key has no entry.
  int GetType(const TString& key) const;

  // Each write changes the first entry with the key (any type) or appends one, then saves.
  void WriteString(const TString& key, const wchar_t* value);
  void WriteString(const TString& key, const TString& value);
  void WriteBool(const TString& key, bool value);
  void WriteInt(const TString& key, int value);
  void WriteFloat(const TString& key, double value);

  /// Sorts the entries by key and writes them to "<name>.tmp", then keeps the old file as
  /// "<name>.bak" and moves the new one in. When the new text can't be written completely,
  /// the file and its backup stay as they were and the result is false.
  bool Save();

  const std::vector<TConfigEntry>& GetEntries() const { return entries_; }

private:
  void Parse(const char* text, int length, bool raw);
  const TConfigEntry* Find(const TString& key) const;
  TConfigEntry& EntryFor(const TString& key);

  std::vector<TConfigEntry> entries_;
  TString fileName_;
};
