// TTextFile: a whole text file read as lines, or lines written back with CRLF line ends.
#pragma once

#include "base/file.h"
#include "base/stringarray.h"

class TTextFile : public wxFile {
public:
  TTextFile() = default;

  /// Reads every line; false for a missing or empty file (the lines are then unchanged).
  bool Open(const TString& path);
  bool Open() { return Open(fileName_); }
  bool Exists() const;
  /// Opens for writing ("wb").
  bool Create(const TString& path);
  bool Create() { return Create(fileName_); }

  void AddLine(const TString& line) { lines_.push_back(line); }
  TString GetFirstLine();
  /// Empty past the end.
  TString GetNextLine();
  int GetLineCount() const { return static_cast<int>(lines_.size()); }
  /// Empty outside the list.
  TString GetLine(int index) const;
  bool Eof() const { return line_ >= GetLineCount(); }
  /// Every line in UTF-8 with "\r\n"; the owner closes the file afterwards.
  void Write();

private:
  int line_ = 0;
  wxArrayString lines_;
  TString fileName_;
};
