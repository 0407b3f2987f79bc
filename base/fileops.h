// Whole-file operations: existence, status, removing, renaming, copying, loading, temp names.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "base/tstring.h"

/// The engine's file status record, filled from stat; all zero when stat fails.
struct TFileStat {
  uint32_t device;
  uint16_t inode;  // the low 16 bits
  int32_t mode;
  int32_t linkCount;
  uint32_t userId;
  uint32_t groupId;
  int32_t specialDevice;
  int32_t size;  // the low 32 bits
  int64_t blockSize;
  int64_t blockCount;
  int64_t accessTime;  // seconds since 1970 UTC
  int64_t modificationTime;
  int64_t changeTime;
};

/// Seconds since 1970-01-01 UTC.
struct TDateTime {
  int64_t seconds = 0;
  int64_t GetTicks() const { return seconds; }
};

/// Temporary files made by CreateTempFileName, UTF-8; main thread only.
extern std::vector<std::string> gTempFiles;

/// A regular file. While the editor is connected, relative paths are asked of it.
bool FileExists(const TString& path);
/// Local only.
void StatFile(const TString& path, TFileStat& status);
/// Modification time of the normalised path; 0 when it can't be read.
int64_t GetFileTime(const TString& path);
/// Logs and returns false on failure.
bool RemoveFile(const TString& path);
bool RenameFile(const TString& oldPath, const TString& newPath);
/// Local copy that keeps the mode; false when either file fails to open, read or write.
bool CopyFile(const TString& source, const TString& destination);
/// The whole file; empty when it can't be opened or is empty. May come from the editor.
std::string LoadFileToString(const char* utf8Path);
/// The temporary directory + part1 + part2, remembered for RemoveTempFiles; creates nothing.
TString CreateTempFileName(const TString& part1, const TString& part2);
void RemoveTempFiles();

/// The environment's "username"; empty when unset.
TString GetUserName();
/// Not empty, and only digits and '.'.
bool IsNumber(const TString& text);

int64_t GetCurrentTime();
void GetLocalTime(int64_t seconds, std::tm& out);
/// The C library's shared record: copy it before another thread asks.
std::tm* GetCurrentLocalTime();
