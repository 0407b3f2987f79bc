// wxFileName: taking paths apart, changing their parts, relating them to a directory.
#include "base/filename.h"

#include <unistd.h>

#include "base/fileops.h"
#include "base/path.h"

namespace {

int LastIndexOf(const TString& text, wchar_t unit) {
  size_t at = text.rfind(unit);
  return at == TString::npos ? -1 : static_cast<int>(at);
}

}  // namespace

wxFileName::wxFileName(const TString& path) : TString(path) { NormalizeSeparators(); }

void wxFileName::Assign(const TString& path) {
  TString::operator=(path);
  NormalizeSeparators();
}

void wxFileName::AssignUTF8(const std::string& path) { Assign(FromUTF8String(path)); }

void wxFileName::NormalizeSeparators() {
  Replace(L"\\", L"/");
  Replace(L"//", L"/");
}

int wxFileName::NameSeparator() const {
  int backslash = LastIndexOf(*this, L'\\');
  return backslash >= 0 ? backslash : LastIndexOf(*this, L'/');
}

TString wxFileName::GetFullPathInFormat(int format) const {
  TString copy(*this);
  if (format == 1) copy.Replace(L"\\", L"/");
  return copy;
}

TString wxFileName::GetPath() const {
  if (::DirExists(*this)) return *this;
  int slash = LastIndexOf(*this, L'/');
  return slash < 0 ? TString() : TString(substr(0, slash + 1));
}

TString wxFileName::GetFullName() const { return TString(substr(NameSeparator() + 1)); }

TString wxFileName::GetName() const {
  TString full = GetFullName();
  int dot = LastIndexOf(full, L'.');
  return dot < 0 ? full : TString(full.substr(0, dot));
}

TString wxFileName::GetExt() const { return TString(substr(LastIndexOf(*this, L'.') + 1)); }

void wxFileName::SetName(const TString& name) {
  int start = NameSeparator() + 1;
  int dot = LastIndexOf(*this, L'.');
  int end = dot >= start ? dot : Len();
  replace(start, end - start, name);
}

void wxFileName::SetExt(const TString& ext) {
  int start = LastIndexOf(*this, L'.') + 1;
  replace(start, npos, ext);
}

void wxFileName::SetFullName(const TString& name) { Assign(GetPath() + name); }

void wxFileName::SetPath(const TString& dir) { Assign(dir + L"/" + GetFullName()); }

void wxFileName::AppendDir(const TString& dir) { insert(NameSeparator() + 1, dir + L"/"); }

wxArrayString wxFileName::GetDirs() {
  NormalizeSeparators();
  wxArrayString pieces;
  SplitLines(pieces, ToUTF8(*this).c_str(), '/');
  if (!pieces.empty()) pieces.pop_back();
  return pieces;
}

unsigned wxFileName::GetDirCount() { return static_cast<unsigned>(GetDirs().size()); }

void wxFileName::MakeRelativeTo(const TString& base) {
  TString dir = wxFileName(base).GetPath();
  if (!dir.empty() && StartsWith(dir)) erase(0, dir.size());
  if (!empty() && front() == L'/') erase(0, 1);
}

void wxFileName::MakeRelative() { MakeRelativeTo(GetCwd()); }

bool wxFileName::FileExists() const { return ::FileExists(*this); }

bool wxFileName::FileExistsAt(const TString& path) { return ::FileExists(path); }

bool wxFileName::DirExists() const { return ::DirExists(GetPath()); }

bool wxFileName::Mkdir() const { return MakeDirectories(GetPath()); }

void wxFileName::SetCwd() const {
  // Failure leaves the working directory as it was; callers don't check.
  if (chdir(ToChars(GetPath()).c_str()) != 0) return;
}

bool wxFileName::GetTimes(TDateTime* access, TDateTime* modification, TDateTime* change) const {
  TFileStat st;
  StatFile(wxFileName(*this), st);
  if (access) access->seconds = st.accessTime;
  if (modification) modification->seconds = st.modificationTime;
  if (change) change->seconds = st.changeTime;
  return true;
}
