// The log's file: the holder its owner opens, and the reads and clears of what the log wrote.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

/// Holds the log file; its owner opens and closes the file.
struct TLogFileHolder {
  FILE* file = nullptr;
};
/// Later lines go to holder's file (null: no file output). Returns the holder it replaces.
TLogFileHolder* SetLogFile(TLogFileHolder* holder);
/// Empties the log file in place from offset on, so that the next line follows what was before
/// it (the whole file by default); false without one.
bool ClearLogFile(int64_t offset = 0);
/// Where the next line of the log file goes; 0 without one.
int64_t LogFileEnd();
/// Under the log mutex, the bytes of the log file from offset to its end, at most limit of them
/// (the last ones when there are more); the stream then stands at its end again, where the next
/// line goes. end is where the bytes end (the file's size unless a read failed); false, reading
/// nothing, without a readable log file.
bool ReadLogFileFrom(int64_t offset, size_t limit, std::string& bytes, int64_t& end);
