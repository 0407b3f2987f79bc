// The engine's one log: timed lines to the system log, a listener, the editor and "messages.log".
#pragma once

#include <string>

class TString;

enum { kLogError = 0, kLogWarning = 1, kLogInfo = 2, kLogMax = 3 };

/// Callers test it before formatting: a level-L message is written only when gLogLevel >= L.
extern int gLogLevel;

/// One line: "H:MM:SS.mmm: " and the text in the engine's format language.
void LogMessage(int level, const wchar_t* format, ...);
/// The same line without a level, to standard output, the system log and the log file.
void LogPlain(const wchar_t* format, ...);
void SetLogLevel(int level);

/// Receives every error and warning line as UTF-8; the player installs none.
using TLogListener = void (*)(int level, const std::string& line);
extern TLogListener gLogListener;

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
