// The engine's one log: timed lines to the system log, a listener, the editor and "messages.log".
#pragma once

#include "base/service.h"
#include "base/tstring.h"

#include <cstdint>
#include <cstdio>
#include <string>

enum { kLogError = 0, kLogWarning = 1, kLogInfo = 2, kLogMax = 3 };

/// Callers test it before formatting: a level-L message is written only when gLogLevel >= L.
extern int gLogLevel;

/// One line: "H:MM:SS.mmm: " and the text in the engine's format language.
void LogMessage(int level, const wchar_t* format, ...);
/// The same line without a level, to standard output, the system log and the log file.
void LogPlain(const wchar_t* format, ...);
void SetLogLevel(int level);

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

/// Receives every error and warning line as UTF-8; the player installs none.
using TLogListener = void (*)(int level, const std::string& line);
extern TLogListener gLogListener;

/// The platform's system log.
class TSystemLogWriter {
public:
  virtual void Write(const char* line) = 0;

protected:
  ~TSystemLogWriter() = default;
};
/// The scripting layer installs it at start-up.
extern TServiceSlot<TSystemLogWriter> gSystemLogWriter;

/// Logs "assert failed: %s in %s:%d" at level 3 when condition is 0; never stops the program.
void ReportAssert(int condition, const char* expression, const char* file, int line);
/// LogMessage with format and (text, text, number) from UTF-8; a null text is empty.
void LogFromChars(int level, const TString& format, const char* first, const char* second, int number);
/// LogMessage with format and one text argument from UTF-8 bytes.
void LogWithUTF8(int level, const TString& format, const std::string& bytes);

#define wxASSERT(condition) \
  do { \
    if (!(condition)) ReportAssert(0, #condition, __FILE__, __LINE__); \
  } while (0)
