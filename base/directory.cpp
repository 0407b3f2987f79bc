// Directory listing with a '*' wildcard, and the tree listings built on it.
#include "base/directory.h"

#include <sys/stat.h>

#include "base/filename.h"

namespace {

// Some file systems leave the entry type unknown; ask stat then.
unsigned char EntryType(const TString& dir, const dirent* entry) {
  if (entry->d_type != DT_UNKNOWN) return entry->d_type;
  struct stat st;
  if (lstat(ToChars(dir + L"/" + FromUTF8(entry->d_name)).c_str(), &st) != 0) return DT_UNKNOWN;
  if (S_ISREG(st.st_mode)) return DT_REG;
  if (S_ISDIR(st.st_mode)) return DT_DIR;
  return DT_UNKNOWN;
}

TString Child(const TString& dir, const TString& name) { return wxFileName(dir + L"/" + name); }

}  // namespace

TDirectory::~TDirectory() { CloseStream(); }

void TDirectory::CloseStream() {
  if (stream_) closedir(stream_);
  stream_ = nullptr;
}

bool TDirectory::Open(const TString& dir) {
  CloseStream();
  stream_ = opendir(ToChars(dir).c_str());
  dir_ = dir;
  return stream_ != nullptr;
}

bool TDirectory::GetFirst(TString& name, const TString& pattern, int flags) {
  if (!stream_) return false;
  pattern_ = pattern;
  flags_ = flags;
  return GetNext(name);
}

bool TDirectory::GetNext(TString& name) {
  if (!stream_) return false;
  while (const dirent* entry = readdir(stream_)) {
    name = FromUTF8(entry->d_name);
    if (flags_ == kDirs || flags_ == kFiles) {
      unsigned char type = EntryType(dir_, entry);
      if (flags_ == kDirs && type != DT_DIR) continue;
      if (flags_ == kFiles && type != DT_REG) continue;
    }
    if (name == L"." || name == L"..") continue;
    if (pattern_.empty() || MatchWildcard(name, pattern_)) return true;
  }
  return false;
}

bool MatchWildcard(const TString& name, const TString& pattern) {
  const wchar_t* c = name.c_str();
  const wchar_t* p = pattern.c_str();
  while (*c) {
    if (*p == L'*') {
      if (p[1] == *c) p += 2;
      ++c;
      continue;
    }
    if (!*p) break;
    if (*p != *c) return false;
    ++p;
    ++c;
  }
  if (*c) return false;
  // A '*' left when the name has ended matches only if nothing but '*' follows it: "a" is
  // no "*.txt".
  while (*p == L'*') ++p;
  return *p == 0;
}

void GetAllFiles(const TString& dir, wxArrayString& files, const TString& prefix) {
  TDirectory listing;
  if (!listing.Open(dir)) return;
  TString name;
  for (bool more = listing.GetFirst(name, L"*", TDirectory::kDirs); more; more = listing.GetNext(name))
    GetAllFiles(Child(dir, name), files, prefix.empty() ? TString(wxFileName(dir + L"/")) : prefix);
  listing.Open(dir);
  const TString& strip = prefix.empty() ? dir : prefix;
  for (bool more = listing.GetFirst(name, L"*", TDirectory::kFiles); more; more = listing.GetNext(name)) {
    TString path = Child(dir, name);
    int at = strip.empty() ? -1 : path.Find(strip);
    if (at >= 0) path.erase(at, strip.size());
    files.push_back(path);
  }
}

void GetAllDirs(const TString& dir, wxArrayString& dirs) {
  TDirectory listing;
  if (!listing.Open(dir)) return;
  TString name;
  for (bool more = listing.GetFirst(name, L"*", TDirectory::kDirs); more; more = listing.GetNext(name))
    dirs.push_back(name);
}
