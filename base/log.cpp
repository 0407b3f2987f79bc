// The log: builds each timed line once and hands it to every output under the log mutex.
#include "base/log.h"

#include "base/editor_channel.h"
#include "base/format.h"
#include "base/log_file.h"
#include "base/system_log.h"
#include "base/thread.h"
#include "base/tstring.h"

#include <algorithm>
#include <cstdarg>
#include <ctime>

#include <unistd.h>

int gLogLevel = kLogMax;
TLogListener gLogListener = nullptr;

namespace {

constexpr int kLineCapacity = 10024;

// Never destroyed, so exit-time destructors may still log.
TMutex& LogMutex() {
  static TMutex* const mutex = new TMutex;
  return *mutex;
}

// The mutex exists before main runs.
[[maybe_unused]] const bool gLogMutexAtLoad = (LogMutex(), true);

// Guarded by the log mutex; static storage, so it is there on first use and never freed.
wchar_t gLine[kLineCapacity];
TLogFileHolder* gLogFile = nullptr;

// Steps shared by LogMessage and LogPlain: the prefix, the text, and the UTF-8 form.
std::string FormatLine(const wchar_t* format, va_list args) {
  // One reading gives every field, so the stamps of successive lines never go backwards.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const int milliseconds = static_cast<int>(now.tv_nsec / 1000000);
  int n = WideSnprintf(gLine, kLineCapacity, L"%d:%02d:%02d.%03d: ", local.tm_hour, local.tm_min,
                       local.tm_sec, milliseconds);
  int length = n + WideVsnprintf(gLine + n, kLineCapacity - n, format, args);
  if (length > kLineCapacity - 1) length = kLineCapacity - 1;
  std::string bytes;
  int count = WideToUTF8Chars(0, gLine, length, nullptr, 0);
  if (count > 0) {
    bytes.resize(static_cast<size_t>(count));
    WideToUTF8Chars(0, gLine, length, bytes.data(), count);
  }
  return bytes;
}

void WriteToFile(const std::string& line) {
  if (!gLogFile || !gLogFile->file) return;
  fwrite(line.data(), 1, line.size(), gLogFile->file);
  fputc('\n', gLogFile->file);
  fflush(gLogFile->file);
}

}  // namespace

void LogMessage(int level, const wchar_t* format, ...) {
  std::string line;
  {
    TMutexLocker lock(&LogMutex());
    va_list args;
    va_start(args, format);
    line = FormatLine(format, args);
    va_end(args);
    if (TSystemLogWriter* system = gSystemLogWriter.Find()) system->Write(line.c_str());
    if (level <= kLogWarning && gLogListener) gLogListener(level, line);
    WriteToFile(line);
  }
  // The remote mutex may be held by an exchange waiting on the editor: the line is in the file
  // already, and the log mutex is free for every other thread meanwhile.
  TEditorChannel* channel = gEditorChannel.Find();
  if (channel && channel->IsConnected()) channel->SendLogLine(line);
}

void LogPlain(const wchar_t* format, ...) {
  TMutexLocker lock(&LogMutex());
  va_list args;
  va_start(args, format);
  std::string line = FormatLine(format, args);
  va_end(args);
  // Bytes rather than wprintf: a wide write would fix standard output's orientation to wide and
  // silently drop every later narrow write, and would stop at the first non-ASCII character in
  // the C locale.
  fwrite(line.data(), 1, line.size(), stdout);
  fputc('\n', stdout);
  if (TSystemLogWriter* system = gSystemLogWriter.Find()) system->Write(line.c_str());
  WriteToFile(line);
}

void SetLogLevel(int level) { gLogLevel = level; }

TLogFileHolder* SetLogFile(TLogFileHolder* holder) {
  TMutexLocker lock(&LogMutex());
  TLogFileHolder* previous = gLogFile;
  gLogFile = holder;
  return previous;
}

bool ClearLogFile(int64_t offset) {
  TMutexLocker lock(&LogMutex());
  if (!gLogFile || !gLogFile->file) return false;
  // Through the stream that writes on: reopening the path would leave it at its old offset.
  FILE* file = gLogFile->file;
  if (fflush(file) != 0 || ftruncate(fileno(file), std::max<int64_t>(offset, 0)) != 0) return false;
  return fseeko(file, 0, SEEK_END) == 0;
}

int64_t LogFileEnd() {
  TMutexLocker lock(&LogMutex());
  if (!gLogFile || !gLogFile->file || fflush(gLogFile->file) != 0) return 0;
  const int64_t end = ftello(gLogFile->file);
  return end < 0 ? 0 : end;
}

bool ReadLogFileFrom(int64_t offset, size_t limit, std::string& bytes, int64_t& end) {
  TMutexLocker lock(&LogMutex());
  bytes.clear();
  if (!gLogFile || !gLogFile->file) return false;
  FILE* file = gLogFile->file;
  // A stream that has written may read only after a flush or a seek, and write again only
  // after a seek: both positions are set here, so the next line lands at the end.
  if (fflush(file) != 0 || fseeko(file, 0, SEEK_END) != 0) return false;
  end = ftello(file);
  if (end < 0) return false;
  int64_t start = std::max<int64_t>(offset, 0);
  if (end - start > static_cast<int64_t>(limit)) start = end - static_cast<int64_t>(limit);
  if (start >= end) return true;
  bytes.resize(static_cast<size_t>(end - start));
  size_t got = 0;
  if (fseeko(file, start, SEEK_SET) == 0) got = fread(bytes.data(), 1, bytes.size(), file);
  // What could not be read now is read again next time.
  if (got < bytes.size()) end = start + static_cast<int64_t>(got);
  bytes.resize(got);
  fseeko(file, 0, SEEK_END);
  return true;
}

TServiceSlot<TSystemLogWriter> gSystemLogWriter(L"The system log");

void ReportAssert(int condition, const char* expression, const char* file, int line) {
  if (gLogLevel < kLogMax || condition != 0) return;
  LogFromChars(kLogMax, L"assert failed: %s in %s:%d", expression, file, line);
}

void LogFromChars(int level, const TString& format, const char* first, const char* second, int number) {
  TString a = first ? FromUTF8(first) : TString();
  TString b = second ? FromUTF8(second) : TString();
  LogMessage(level, format.c_str(), a.c_str(), b.c_str(), number);
}

void LogWithUTF8(int level, const TString& format, const std::string& bytes) {
  TString text = FromUTF8(bytes);
  LogMessage(level, format.c_str(), text.c_str());
}
