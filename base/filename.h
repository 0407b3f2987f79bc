// The engine's path value: '/'-separated text with operations to take it apart and change it.
#pragma once

#include "base/stringarray.h"
#include "base/tstring.h"

struct TDateTime;

/// The text is the full path. Name operations take the last backslash as the separator when
/// the text has one (plain string operations can bring one back), else the last '/'.
class wxFileName : public TString {
public:
  wxFileName() = default;
  wxFileName(const TString& path);
  wxFileName(const wchar_t* path) : wxFileName(TString(path)) {}

  void Assign(const TString& path);
  void AssignUTF8(const std::string& path);
  bool IsSet() const { return !empty(); }
  bool IsAbsolute() const { return !empty() && front() == L'/'; }
  bool SameAs(const wxFileName& other) const { return compare(other) == 0; }

  TString GetFullPath() const { return *this; }
  /// Format 1 turns backslashes into '/'.
  TString GetFullPathInFormat(int format) const;
  /// The whole text when it names an existing directory, else up to and including the last '/'.
  TString GetPath() const;
  TString GetFullName() const;
  TString GetName() const;
  /// After the last '.' of the whole text (a '.' in a directory name counts).
  TString GetExt() const;
  void SetName(const TString& name);
  void SetExt(const TString& ext);
  void SetFullName(const TString& name);
  void SetPath(const TString& dir);
  void AppendDir(const TString& dir);
  /// Normalises the separators in place; the pieces before the last one.
  wxArrayString GetDirs();
  unsigned GetDirCount();
  void MakeRelativeTo(const TString& base);
  void MakeRelative();

  bool FileExists() const;
  static bool FileExistsAt(const TString& path);
  bool DirExists() const;
  bool Mkdir() const;
  void SetCwd() const;
  /// Any pointer may be null; zeros for a missing file; always true.
  bool GetTimes(TDateTime* access, TDateTime* modification, TDateTime* change) const;
  /// Backslashes become '/', then "//" becomes "/".
  void NormalizeSeparators();

private:
  // Index of the separator the name operations use, -1 when none.
  int NameSeparator() const;
};
