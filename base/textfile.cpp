// Text files read whole into lines and written back with Windows line ends.
#include "base/textfile.h"

#include <string>

#include "base/fileops.h"

bool TTextFile::Open(const TString& path) {
  fileName_ = path;
  if (!wxFile::Open(path, L"rb")) return false;
  int64_t length = Length();
  if (length <= 0) return false;
  std::string bytes(static_cast<size_t>(length), '\0');
  bytes.resize(Read(bytes.data(), bytes.size()));
  SplitLines(lines_, bytes.c_str(), '\n');
  for (TString& line : lines_)
    if (!line.empty() && line.back() == L'\r') line.pop_back();
  return true;
}

bool TTextFile::Exists() const { return FileExists(fileName_); }

bool TTextFile::Create(const TString& path) {
  fileName_ = path;
  return wxFile::Open(path, L"wb");
}

TString TTextFile::GetFirstLine() {
  if (lines_.empty()) return TString();
  line_ = 0;
  return lines_[0];
}

TString TTextFile::GetNextLine() {
  ++line_;
  return GetLine(line_);
}

TString TTextFile::GetLine(int index) const {
  return index >= 0 && index < GetLineCount() ? lines_[index] : TString();
}

void TTextFile::Write() {
  for (const TString& line : lines_) WriteLine(line);
}
