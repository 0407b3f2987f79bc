// TTextFile: a whole text file read as lines, or lines written back with CRLF line ends.
#pragma once

#include <string>
#include <vector>

#include "base/file.h"

/// Lines are kept as the file's bytes, so that a line written back unchanged is the line
/// that was read, whatever its encoding; GetLine decodes UTF-8.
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

  void AddLine(const TString& line) { lines_.push_back(ToUTF8(line)); }
  /// A line as bytes, written back as they are.
  void AddRawLine(std::string line) { lines_.push_back(std::move(line)); }
  TString GetFirstLine();
  /// Empty past the end.
  TString GetNextLine();
  int GetLineCount() const { return static_cast<int>(lines_.size()); }
  /// Empty outside the list.
  TString GetLine(int index) const;
  /// The line's bytes, without its line end; empty outside the list.
  const std::string& GetRawLine(int index) const;
  bool Eof() const { return line_ >= GetLineCount(); }
  /// Every line with "\r\n"; false when not every byte was written. The owner closes the
  /// file afterwards.
  bool Write();

private:
  int line_ = 0;
  std::vector<std::string> lines_;
  TString fileName_;
};
