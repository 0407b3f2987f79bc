// Path normalisation, directory chains, the working directory and standard directories.
#include "base/path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "base/filename.h"
#include "base/log.h"
#include "base/stringarray.h"
#include "platform/directories.h"
#include "platform/tempdir.h"

namespace {

// The component runs from first up to, not including, end: in "/a/../b" the range 3 to 5 is a
// "..".
bool IsDotDot(const TString& text, int first, int end) {
  return end - first == 2 && text[first] == L'.' && text[first + 1] == L'.';
}

// Index of the first unit to remove for a "/name/.." whose ".." ends at dot, or -1. Only a
// whole ".." component counts ("file..txt" is a name), and a ".." never cancels another.
int ParentPairStart(const TString& text, int earlier, int last, int dot) {
  // Here earlier and last are the slashes around the name. Without the first slash nothing is
  // removed, so a relative "a/../b" keeps its start.
  if (earlier < 0 || dot != last + 2) return -1;
  if (dot + 1 < text.Len() && text[dot + 1] != L'/') return -1;
  // The name to be removed is itself "..", as in "/../..", so both stay.
  if (IsDotDot(text, earlier + 1, last)) return -1;
  return earlier;
}

// stat follows links, so a link to a directory counts as one. When stat fails, the answer is
// false.
bool IsDirectoryUTF8(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TString NormalizePath(const TString& path) {
  TString text(path);
  text.Replace(L"\\", L"/");
  text.Replace(L"//", L"/");
  // Each removal shifts the text and may bring an earlier name next to a later "..", so the scan
  // starts again: "/a/b/../../c" becomes "/a/../c", then "/c". Each pass with a removal shortens
  // the text, which ends the loop.
  for (bool removed = true; removed;) {
    removed = false;
    int last = -1, earlier = -1;
    for (int i = 0; i < text.Len(); ++i) {
      if (text[i] == L'/') {
        earlier = last;
        last = i;
      } else if (text[i] == L'.' && i > 0 && text[i - 1] == L'.') {
        int start = ParentPairStart(text, earlier, last, i);
        if (start < 0) continue;
        text.erase(start, i - start + 1);
        removed = true;
        break;
      }
    }
  }
  return text;
}

// Resolves the path by its words first, then creates it from the top down. A name cancelled by
// ".." is never created: "a/../b" makes only b. On failure, directories already made stay.
bool MakeDirectories(const TString& path) {
  std::vector<std::string> parts;
  SplitUTF8(parts, ToUTF8(NormalizePath(path)).c_str(), '/');
  std::vector<std::string> chain;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    // Only an empty first part has a meaning, the root of an absolute path.
    if (i > 0 && part.empty()) continue;
    if (i > 0 && part == "..") {
      if (chain.size() == 1 && chain[0].empty()) continue;  // the root's parent is the root
      // Leading ".." parts of a relative path have nothing to cancel and are kept.
      if (!chain.empty() && chain.back() != "..") {
        chain.pop_back();
        continue;
      }
    }
    chain.push_back(part);
  }
  std::string prefix;
  for (size_t i = 0; i < chain.size(); ++i) {
    if (i > 0 || chain[i].empty()) prefix += '/';
    prefix += chain[i];
    if (IsDirectoryUTF8(prefix)) continue;
    // mkdir makes a single level, so the parent must exist by now. A plain file of that name ends
    // up here too and fails.
    if (mkdir(prefix.c_str(), 0775) != 0) {
      if (gLogLevel >= 0) LogWithUTF8(0, L"Error creating directory %s", prefix);
      return false;
    }
  }
  return true;
}

bool DirExists(const TString& path) { return IsDirectoryUTF8(ToChars(path)); }

bool RemoveDirectory(const TString& path) {
  if (rmdir(ToChars(path).c_str()) == 0) return true;
  if (gLogLevel >= 0) LogMessage(0, L"couldn't remove directory %s", path.c_str());
  return false;
}

TString ExistingDirOrEmpty(const TString& path) { return DirExists(path) ? path : TString(); }

TString GetCwd() {
  long size = pathconf(".", _PC_PATH_MAX);
  if (size <= 0) return TString();
  std::string buffer(static_cast<size_t>(size), '\0');
  // getcwd fails when the path does not fit or the directory is gone.
  if (!getcwd(buffer.data(), buffer.size())) return TString();
  return FromUTF8(buffer.c_str());
}

void SetWorkingDirectory(const TString& path) { wxFileName(path).SetCwd(); }

TString GetAppDataDir() {
  std::string dir = GetSystemDirectory(kDirResources);
  // The test keeps an unknown directory from turning into "/", the root.
  return dir.empty() ? TString() : FromUTF8(dir + "/");
}

TString GetTempDir() { return FromUTF8(PlatformTempDir()); }

TString GetDocumentsDir() { return GetAppDataDir() + L"../Documents"; }

TString FromUTF8String(const std::string& text) { return FromUTF8(text); }

void AppendUTF8(TString& target, const char* text) {
  if (text) target += FromUTF8(text);
}
