// TConfigFile: parsing, typed access and the safe save.
#include "base/configfile.h"

#include "base/file.h"
#include "base/filename.h"
#include "base/fileops.h"
#include "base/log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Every pair of backslashes, from the left, stands for one.
TString Unescape(const TString& value) {
  TString text;
  for (size_t i = 0; i < value.size(); ++i) {
    text += value[i];
    if (value[i] == L'\\' && i + 1 < value.size() && value[i + 1] == L'\\') ++i;
  }
  return text;
}

// The exact inverse of Unescape, so that a value survives any number of saves and loads.
TString Escape(const TString& text) {
  TString value;
  for (wchar_t c : text) {
    value += c;
    if (c == L'\\') value += c;
  }
  return value;
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Digits and '.', and no leading '0' unless a '.' follows it.
bool IsConfigNumber(const TString& value) {
  return IsNumber(value) && (value[0] != L'0' || (value.size() > 1 && value[1] == L'.'));
}

void TypeValue(TConfigEntry& entry, const TString& value, bool raw) {
  if (!raw && (value == L"0" || value == L"1")) {
    entry.type = 2;
    entry.number.boolValue = value == L"1";
  } else if (!raw && IsConfigNumber(value)) {
    size_t point = value.find(L'.');
    if (point == TString::npos) {
      uint32_t n = 0;  // wraps like the 32-bit int it stands for
      for (wchar_t c : value) n = n * 10 + static_cast<uint32_t>(c - L'0');
      entry.type = 3;
      entry.number.intValue = static_cast<int32_t>(n);
    } else {
      double whole = 0, fraction = 0, scale = 1;
      for (size_t i = 0; i < point; ++i) whole = whole * 10 + (value[i] - L'0');
      for (size_t i = point + 1; i < value.size() && IsDigit(value[i]); ++i) {
        fraction = fraction * 10 + (value[i] - L'0');
        scale *= 10;
      }
      entry.type = 4;
      entry.number.floatValue = whole + fraction / scale;
    }
  } else {
    entry.type = 1;
    entry.text = Unescape(value);
  }
}

// The engine's own float formats cut digits (0.25 prints as 0.24), so floats go through the
// exact conversions of the C++ library. With precision -1: the shortest digits that read back
// as the same value, always with a '.', so that a saved float is read as a float again.
TString FloatText(double value, int precision) {
  char text[400];
  auto result = precision < 0 ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed)
                              : std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
  std::string digits(text, result.ptr);
  if (precision < 0 && std::isfinite(value) && digits.find('.') == std::string::npos) digits += ".0";
  return FromUTF8(digits);
}

TString ValueText(const TConfigEntry& entry) {
  switch (entry.type) {
    case 2: return entry.number.boolValue ? L"1" : L"0";
    case 3: return TString::Format(L"%d", entry.number.intValue);
    case 4: return FloatText(entry.number.floatValue, -1);
    default: return TString::Format(L"%s", Escape(entry.text).c_str());
  }
}

}  // namespace

TConfigFile::TConfigFile(const char* text, int length, bool raw) { Parse(text, length, raw); }

TConfigFile::TConfigFile(const wxFileName& path, bool raw) : fileName_(path.GetFullPath()) {
  std::string bytes = LoadFileToString(ToChars(fileName_).c_str());
  Parse(bytes.data(), static_cast<int>(bytes.size()), raw);
}

void TConfigFile::Parse(const char* text, int length, bool raw) {
  if (!text || length <= 0) return;
  const char* end = static_cast<const char*>(memchr(text, 0, static_cast<size_t>(length)));
  TString all = FromUTF8(std::string(text, end ? end : text + length));
  all.erase(std::remove(all.begin(), all.end(), L'\r'), all.end());

  TString section;
  size_t start = 0;
  while (start <= all.size()) {
    size_t stop = all.find(L'\n', start);
    if (stop == TString::npos) stop = all.size();
    TString line = all.substr(start, stop - start);
    start = stop + 1;
    if (line.size() < 3) continue;
    if (line.front() == L'[' && line.back() == L']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    size_t equals = line.find(L'=');
    if (equals == TString::npos) continue;
    TConfigEntry entry;
    TString name = line.substr(0, equals);
    entry.key = section.empty() ? name : section + L"/" + name;
    TypeValue(entry, line.substr(equals + 1), raw);
    entries_.push_back(std::move(entry));
  }
}

const TConfigEntry* TConfigFile::Find(const TString& key) const {
  for (const TConfigEntry& entry : entries_) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

bool TConfigFile::ReadString(const TString& key, TString& out, const wchar_t* defaultValue) const {
  const TConfigEntry* entry = Find(key);
  if (!entry) {
    if (defaultValue) out = defaultValue;
    return false;
  }
  switch (entry->type) {
    case 2: out = TString::Format(L"%d", entry->number.boolValue ? 1 : 0); break;
    case 3: out = TString::Format(L"%d", entry->number.intValue); break;
    case 4: out = FloatText(entry->number.floatValue, 6); break;
    default: out = entry->text; break;
  }
  return true;
}

bool TConfigFile::ReadBool(const TString& key, bool& out) const {
  for (const TConfigEntry& entry : entries_) {
    if (entry.type == 2 && entry.key == key) {
      out = entry.number.boolValue;
      return true;
    }
  }
  return false;
}

bool TConfigFile::ReadInt(const TString& key, int& out) const {
  for (const TConfigEntry& entry : entries_) {
    if ((entry.type == 2 || entry.type == 3) && entry.key == key) {
      out = entry.type == 2 ? (entry.number.boolValue ? 1 : 0) : entry.number.intValue;
      return true;
    }
  }
  return false;
}

bool TConfigFile::ReadFloat(const TString& key, double& out) const {
  for (const TConfigEntry& entry : entries_) {
    if (entry.type == 4 && entry.key == key) {
      out = entry.number.floatValue;
      return true;
    }
  }
  return false;
}

int TConfigFile::GetType(const TString& key) const {
  const TConfigEntry* entry = Find(key);
  return entry ? entry->type : 0;
}

TConfigEntry& TConfigFile::EntryFor(const TString& key) {
  for (TConfigEntry& entry : entries_) {
    if (entry.key == key) return entry;
  }
  entries_.emplace_back();
  entries_.back().key = key;
  return entries_.back();
}

void TConfigFile::WriteString(const TString& key, const wchar_t* value) {
  WriteString(key, value ? TString(value) : TString());
}

void TConfigFile::WriteString(const TString& key, const TString& value) {
  TConfigEntry& entry = EntryFor(key);
  entry.type = 1;
  entry.text = value;
  Save();
}

void TConfigFile::WriteBool(const TString& key, bool value) {
  TConfigEntry& entry = EntryFor(key);
  entry.type = 2;
  entry.number.boolValue = value;
  Save();
}

void TConfigFile::WriteInt(const TString& key, int value) {
  TConfigEntry& entry = EntryFor(key);
  entry.type = 3;
  entry.number.intValue = value;
  Save();
}

void TConfigFile::WriteFloat(const TString& key, double value) {
  TConfigEntry& entry = EntryFor(key);
  entry.type = 4;
  entry.number.floatValue = value;
  Save();
}

bool TConfigFile::Save() {
  // Stable, so that of two entries with one key the one that lookups find stays first.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const TConfigEntry& a, const TConfigEntry& b) { return a.key.Cmp(b.key) < 0; });
  if (fileName_.empty()) return false;

  const TString temporary = fileName_ + L".tmp";
  const TString backup = fileName_ + L".bak";
  wxFile file;
  if (!file.Open(temporary, L"wb")) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"TConfigFile::Save: cannot create %s", temporary.c_str());
    return false;
  }
  bool written = true;
  auto writeLine = [&](const TString& line) { written = written && file.WriteLine(line) == ToUTF8(line).size() + 2; };
  // Keys without a section go first: written after a section line they would join it.
  for (const TConfigEntry& entry : entries_) {
    if (entry.key.find(L'/') == TString::npos) writeLine(entry.key + L"=" + ValueText(entry));
  }
  TString lastSection;
  for (const TConfigEntry& entry : entries_) {
    size_t slash = entry.key.find(L'/');
    if (slash == TString::npos) continue;
    TString section = entry.key.substr(0, slash);
    if (section != lastSection) {
      writeLine(L"[" + section + L"]");
      lastSection = section;
    }
    writeLine(entry.key.substr(slash + 1) + L"=" + ValueText(entry));
  }
  if (!file.Sync() || file.Close() != 0) written = false;
  if (!written) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"TConfigFile::Save: cannot write %s", temporary.c_str());
    RemoveFile(temporary);
    return false;
  }

  if (FileExists(backup)) RemoveFile(backup);
  if (FileExists(fileName_)) RenameFile(fileName_, backup);
  return RenameFile(temporary, fileName_);
}
