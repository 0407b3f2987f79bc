// Whole-file operations on the local disk, and the loader that may take a file from the editor.
#include "base/fileops.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/file.h"
#include "base/filename.h"
#include "base/log.h"
#include "base/path.h"
#include "base/remotefile.h"

// Wraps the C library's file calls for engine paths, turning wide text into narrow bytes for the
// call and reporting failure through return values or a zeroed record. FileExists can pass its
// question to the remote side, and LoadFileToString reads through wxFile. The one piece of shared
// state is this list: CreateTempFileName adds a name to it, and RemoveTempFiles deletes the files
// and empties it.
std::vector<std::string> gTempFiles;

namespace {

bool IsLocalRegularFile(const TString& path) {
  struct stat st;
  return stat(ToChars(path).c_str(), &st) == 0 && (st.st_mode & 0100000) != 0;
}

// Copies every block; false on the first read or write error.
bool CopyStream(FILE* in, FILE* out) {
  char block[8192];
  size_t n;
  while ((n = fread(block, 1, sizeof block, in)) > 0)
    if (fwrite(block, 1, n, out) != n) return false;
  // fread returns 0 at the end of the file and on an error alike, so only the stream's error flag
  // tells a full copy from a cut one.
  return ferror(in) == 0;
}

}  // namespace

bool FileExists(const TString& path) {
  if (RemoteExistsApplies(path)) return RemoteFileExists(path);
  return IsLocalRegularFile(path);
}

void StatFile(const TString& path, TFileStat& status) {
  std::memset(&status, 0, sizeof status);
  struct stat st;
  // The record was cleared first, so a caller sees zeros when this returns early; GetFileTime
  // relies on that for its 0.
  if (stat(ToChars(path).c_str(), &st) != 0) return;
  status.device = static_cast<uint32_t>(st.st_dev);
  status.inode = static_cast<uint16_t>(st.st_ino);
  status.mode = static_cast<int32_t>(st.st_mode);
  status.linkCount = static_cast<int32_t>(st.st_nlink);
  status.userId = st.st_uid;
  status.groupId = st.st_gid;
  status.specialDevice = static_cast<int32_t>(st.st_rdev);
  status.size = static_cast<int32_t>(st.st_size);
  status.blockSize = st.st_blksize;
  status.blockCount = st.st_blocks;
  status.accessTime = st.st_atime;
  status.modificationTime = st.st_mtime;
  status.changeTime = st.st_ctime;
}

int64_t GetFileTime(const TString& path) {
  TFileStat status;
  StatFile(wxFileName(path), status);
  return status.modificationTime;
}

bool RemoveFile(const TString& path) {
  if (unlink(ToChars(path).c_str()) == 0) return true;
  if (gLogLevel >= 0) LogMessage(0, L"couldn't unlink %s", path.c_str());
  return false;
}

bool RenameFile(const TString& oldPath, const TString& newPath) {
  if (rename(ToChars(oldPath).c_str(), ToChars(newPath).c_str()) == 0) return true;
  if (gLogLevel >= 0) LogMessage(0, L"couldn't rename %s to %s", oldPath.c_str(), newPath.c_str());
  return false;
}

bool CopyFile(const TString& source, const TString& destination) {
  // The source is opened before the destination because "wb" empties an existing file: with a
  // missing source the destination stays as it was.
  FILE* in = fopen(ToChars(source).c_str(), "rb");
  if (!in) return false;
  FILE* out = fopen(ToChars(destination).c_str(), "wb");
  if (!out) {
    fclose(in);
    return false;
  }
  bool ok = CopyStream(in, out);
  fclose(in);
  // Buffered data meets a full disk only here.
  if (fclose(out) != 0) ok = false;
  if (!ok) return false;
  TFileStat status;
  StatFile(wxFileName(source), status);
  // The mask drops the file type bits and keeps the permission, set-id and sticky bits: 0100644
  // becomes 0644.
  chmod(ToChars(destination).c_str(), static_cast<mode_t>(status.mode & 07777));
  return true;
}

std::string LoadFileToString(const char* utf8Path) {
  wxFile file;
  if (!file.Open(FromUTF8(utf8Path ? utf8Path : ""), L"rb")) return std::string();
  int64_t length = file.Length();
  if (length <= 0) return std::string();
  std::string bytes(static_cast<size_t>(length), '\0');
  // A read that delivers fewer bytes than the length shortens the result, so no zero padding is
  // left at the end.
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  file.Close();
  return bytes;
}

TString CreateTempFileName(const TString& part1, const TString& part2) {
  wxFileName path(GetTempDir() + part1 + part2);
  gTempFiles.push_back(ToUTF8(path));
  return path;
}

void RemoveTempFiles() {
  // A file that can't be removed still leaves the list, so a second call doesn't try it again.
  for (const std::string& path : gTempFiles) RemoveFile(FromUTF8(path));
  gTempFiles.clear();
}

TString GetUserName() {
  const char* name = std::getenv("username");
  return name ? FromUTF8(name) : TString();
}

// Points aren't counted and a sign isn't accepted: "1.2.3" and "." pass, "-5" doesn't.
bool IsNumber(const TString& text) {
  if (text.empty()) return false;
  for (wchar_t c : text)
    if ((c < L'0' || c > L'9') && c != L'.') return false;
  return true;
}

int64_t GetCurrentTime() { return static_cast<int64_t>(time(nullptr)); }

void GetLocalTime(int64_t seconds, std::tm& out) {
  time_t t = static_cast<time_t>(seconds);
  localtime_r(&t, &out);
}

std::tm* GetCurrentLocalTime() {
  time_t now = time(nullptr);
  return localtime(&now);
}
