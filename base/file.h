// wxFile: a raw file on the local disk, served by the editor, or held whole in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "base/tstring.h"

/// Relative paths open over the editor's channel while it serves the game's files; such a
/// remote file is read-only and, when the editor sent it whole, read from memory.
class wxFile {
public:
  wxFile() = default;
  /// Opens path for reading ("rb").
  explicit wxFile(const TString& path);
  /// Closes a local file, and a remote one too so the editor can drop its id.
  ~wxFile();
  wxFile(const wxFile&) = delete;
  wxFile& operator=(const wxFile&) = delete;

  /// mode is a C fopen mode, ignored for a remote file. Owners open each handle once.
  bool Open(const TString& path, const TString& mode);
  /// Kind 1 "rb", 2 "wb", anything else "r+b".
  bool OpenMode(const TString& path, int kind);
  bool IsOpened() const { return remote_ || file_; }
  /// -1 when closed or the length can't be measured.
  int64_t Length() const;
  /// whence 0 from the start, 1 from here, 2 from the end; a remote file counts offset 2
  /// back from the end, a local one forward as fseek does.
  bool Seek(int64_t offset, int whence = 0);
  int64_t Tell() const;
  /// Bytes read; 0 at the end and on failure.
  size_t Read(void* destination, size_t count);
  /// Remote files and closed handles write nothing and return 0.
  size_t Write(const void* bytes, size_t count);
  /// The UTF-8 form, no line end.
  size_t WriteString(const TString& text);
  /// The UTF-8 form and "\r\n"; the count includes both.
  size_t WriteLine(const TString& text);
  /// False when the C library could not hand the buffered bytes on (a full disk).
  bool Flush();
  /// Flushes and asks the system to put the bytes on the disk, so a file renamed over an
  /// older one afterwards is really there; false when either fails.
  bool Sync();
  bool Eof() const;
  /// fclose's result for a local file, else 0.
  int Close();

private:
  FILE* file_ = nullptr;
  int64_t length_ = -1;
  int32_t position_ = 0;
  uint32_t remoteId_ = 0;
  std::unique_ptr<unsigned char[]> buffer_;
  bool remote_ = false;
};
