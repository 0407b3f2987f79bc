// Text files read whole into lines and written back with Windows line ends.
#include "base/textfile.h"

#include <cstring>

#include "base/fileops.h"

bool TTextFile::Open(const TString& path) {
  // The path is kept even when opening fails, so Exists and the Open without arguments can use it.
  fileName_ = path;
  if (!wxFile::Open(path, L"rb")) return false;
  int64_t length = Length();
  if (length <= 0) return false;
  std::string bytes(static_cast<size_t>(length), '\0');
  // Cut to the bytes really read, so that the zero filling of a short read does not become text.
  bytes.resize(Read(bytes.data(), bytes.size()));
  if (bytes.empty()) return false;
  lines_.clear();
  // Every byte counts, a NUL too: a final line end adds no empty line.
  for (size_t start = 0; start < bytes.size();) {
    const char* end = static_cast<const char*>(std::memchr(bytes.data() + start, '\n', bytes.size() - start));
    const size_t stop = end ? static_cast<size_t>(end - bytes.data()) : bytes.size();
    std::string& line = lines_.emplace_back(bytes, start, stop - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Steps over the line feed. For "a\r\nb" the start goes 0, 3, 5, and 5 ends the loop because
    // it is past the size of 4.
    start = stop + 1;
  }
  return true;
}

bool TTextFile::Exists() const { return FileExists(fileName_); }

bool TTextFile::Create(const TString& path) {
  fileName_ = path;
  return wxFile::Open(path, L"wb");
}

TString TTextFile::GetFirstLine() {
  line_ = 0;
  return GetLine(0);
}

TString TTextFile::GetNextLine() {
  ++line_;
  return GetLine(line_);
}

TString TTextFile::GetLine(int index) const { return FromUTF8(GetRawLine(index)); }

const std::string& TTextFile::GetRawLine(int index) const {
  static const std::string empty;
  return index >= 0 && index < GetLineCount() ? lines_[static_cast<size_t>(index)] : empty;
}

bool TTextFile::Write() {
  bool written = true;
  // The earlier result is tested last, so after a failed line the following lines are still
  // attempted.
  for (const std::string& line : lines_)
    written = wxFile::Write(line.data(), line.size()) == line.size() && wxFile::Write("\r\n", 2) == 2 && written;
  return written;
}
