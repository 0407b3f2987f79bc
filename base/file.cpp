// wxFile: local files through the C library, remote and in-memory ones through the editor.
#include "base/file.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "base/log.h"
#include "base/regularfile.h"
#include "base/remotefile.h"

wxFile::wxFile(const TString& path) { Open(path, L"rb"); }

wxFile::~wxFile() { Close(); }

bool wxFile::Open(const TString& path, const TString& mode) {
  if (RemoteOpenApplies(path)) {
    // The editor serves files to read only; writing one there would silently write nothing.
    if (mode != L"r" && mode != L"rb") {
      if (gLogLevel >= kLogError)
        LogMessage(kLogError, L"Cannot open '%s' for writing: game files come from the editor", path.c_str());
      return false;
    }
    TRemoteOpenResult answer;
    if (!RemoteOpen(path, answer)) return false;
    remote_ = true;
    remoteId_ = answer.id;
    length_ = answer.length;
    position_ = 0;
    buffer_ = std::move(answer.bytes);
    return true;
  }
  file_ = OpenRegularFile(ToChars(path).c_str(), ToChars(mode).c_str());
  return file_ != nullptr;
}

bool wxFile::OpenMode(const TString& path, int kind) {
  return Open(path, kind == 1 ? L"rb" : kind == 2 ? L"wb" : L"r+b");
}

int64_t wxFile::Length() const {
  if (length_ >= 0 || !file_) return length_;
  long here = ftell(file_);
  if (here < 0 || fseek(file_, 0, SEEK_END) != 0) return -1;
  long end = ftell(file_);
  fseek(file_, here, SEEK_SET);
  return end;
}

bool wxFile::Seek(int64_t offset, int whence) {
  if (file_) return fseek(file_, static_cast<long>(offset), whence) == 0;
  if (whence == 0) position_ = static_cast<int32_t>(offset);
  else if (whence == 1) position_ = static_cast<int32_t>(position_ + offset);
  else if (whence == 2) position_ = static_cast<int32_t>(length_ - offset);
  return true;
}

int64_t wxFile::Tell() const { return file_ ? ftell(file_) : position_; }

size_t wxFile::Read(void* destination, size_t count) {
  if (file_) return fread(destination, 1, count, file_);
  if (!remote_ || count == 0) return 0;
  if (!buffer_) {
    size_t got = RemoteRead(remoteId_, position_, destination, count);
    position_ += static_cast<int32_t>(got);
    return got;
  }
  // A position sought outside the file reads nothing rather than outside the buffer.
  if (position_ < 0 || position_ >= length_) return 0;
  size_t available = static_cast<size_t>(length_ - position_);
  size_t n = count < available ? count : available;
  std::memcpy(destination, buffer_.get() + position_, n);
  position_ += static_cast<int32_t>(n);
  return n;
}

size_t wxFile::Write(const void* bytes, size_t count) {
  return file_ ? fwrite(bytes, 1, count, file_) : 0;
}

size_t wxFile::WriteString(const TString& text) {
  std::string bytes = ToUTF8(text);
  return Write(bytes.data(), bytes.size());
}

size_t wxFile::WriteLine(const TString& text) {
  if (!file_) return 0;
  std::string bytes = ToUTF8(text) + "\r\n";
  return Write(bytes.data(), bytes.size());
}

bool wxFile::Flush() { return !file_ || fflush(file_) == 0; }

bool wxFile::Sync() {
  if (!file_) return true;
  if (fflush(file_) != 0) return false;
  // Devices and pipes cannot be synchronised; that is no failure of the write.
  return fsync(fileno(file_)) == 0 || errno == EINVAL || errno == EROFS;
}

bool wxFile::Eof() const {
  if (file_) return feof(file_) != 0;
  return position_ >= length_;
}

int wxFile::Close() {
  if (remote_) {
    RemoteClose(remoteId_);
    remote_ = false;
    remoteId_ = 0;
    return 0;
  }
  if (!file_) return 0;
  int result = fclose(file_);
  file_ = nullptr;
  return result;
}
