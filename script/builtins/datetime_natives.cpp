// DateTime: the C library's broken-down local time and its calendar time, parsed and
// formatted by C library patterns, with calendar arithmetic and a millisecond clock.
#include "script/builtins/datetime_value.h"
#include "script/builtins/native_type_lists.h"
#include "script/builtins/script_strings.h"

#include "base/clock.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace {

using D = DateTimeValue;

// Days of the year before each month, with the year's total last, so that a month's length is the
// difference of two neighbours: March is 90 - 59 = 31.
constexpr int kCommonDays[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kLeapDays[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

/// A field of the record from a sum that may not fit it.
int Field(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

/// Sets the time from the record's date and time fields and rebuilds the record from it, so
/// that fields mktime could not place still read as a real date. The daylight-saving flag is
/// left to mktime: a fixed 0 would move every summer time by an hour.
void Normalise(D& value) {
  // A negative flag asks mktime to work out itself whether summer time applies.
  value.record.tm_isdst = -1;
  // mktime also carries fields that are out of range: 90 seconds become 1 minute 30. For a time it
  // cannot represent it returns -1, and the record then reads as one second before 1970 UTC, in
  // local time.
  value.time = std::mktime(&value.record);
  const std::time_t time = static_cast<std::time_t>(value.time);
  localtime_r(&time, &value.record);
}

// Clears the C library's extra members too, so the zone name starts as null, the case Format looks
// for.
D Zero() {
  D value;
  std::memset(&value, 0, sizeof value);
  return value;
}

// Years outside 1 to 9999 are never leap years. Inside, 2024 and 2000 are, 1900 is not.
bool IsLeapYear(int32_t year) {
  if (year < 1 || year > 9999 || year % 4 != 0) return false;
  return year % 100 != 0 || year % 400 == 0;
}

// A month outside 1 to 12 has 0 days, which also keeps the index inside the table. February 2024
// is 60 - 31 = 29.
int32_t DaysInMonth(int32_t year, int32_t month) {
  if (month < 1 || month > 12) return 0;
  const int* days = IsLeapYear(year) ? kLeapDays : kCommonDays;
  return days[month] - days[month - 1];
}

void Init(D* result) {
  *result = Zero();
  // The cleared record means day 0 of January 1900, which mktime reads as 31 December 1899.
  Normalise(*result);
}

// Parts out of range are not refused but carried over by Normalise: month 13 is January of the
// next year, and 30 February 2023 becomes 2 March.
void InitDateTime(D* result, int32_t year, int32_t month, int32_t day, int32_t hours, int32_t minutes, int32_t seconds) {
  *result = Zero();
  // Subtracted in 64 bits, since a year near the lowest int would overflow before Field could
  // clamp it.
  result->record.tm_year = Field(int64_t{year} - 1900);
  result->record.tm_mon = Field(int64_t{month} - 1);
  result->record.tm_mday = day;
  result->record.tm_hour = hours;
  result->record.tm_min = minutes;
  result->record.tm_sec = seconds;
  Normalise(*result);
}

void InitDate(D* result, int32_t year, int32_t month, int32_t day) { InitDateTime(result, year, month, day, 0, 0, 0); }

// The opposite direction to Normalise: the time is given and the record follows from it. Without
// mktime the instant stays exact, even in the hour that occurs twice when summer time ends.
void AtTime(D* result, std::time_t time) {
  *result = Zero();
  result->time = time;
  localtime_r(&time, &result->record);
}

/// Months (years as 12 each) keep the day of the month where the new month has it, else its
/// last day.
void AddCalendarMonths(D* result, const D* value, int64_t months) {
  *result = *value;
  // Counted from January of the record's year, in 64 bits, so that neither the sum nor the years
  // times 12 of AddYears can overflow.
  const int64_t month = result->record.tm_mon + months;
  int64_t years = month / 12;
  int64_t index = month % 12;
  // Division truncates toward zero, so a negative index is moved into the year before. January
  // 2024 less one month gives month -1, years 0 and index -1, which become index 11 and years -1:
  // December 2023.
  if (index < 0) {
    index += 12;
    years -= 1;
  }
  const int64_t year = int64_t{result->record.tm_year} + 1900 + years;
  result->record.tm_mon = static_cast<int>(index);
  result->record.tm_year = Field(year - 1900);
  // Years the calendar rules leave out have the common year's months.
  const int32_t last = DaysInMonth(year >= 1 && year <= 9999 ? static_cast<int32_t>(year) : 1, result->record.tm_mon + 1);
  // Must come before Normalise, where mktime would carry the surplus days into the next month: 31
  // January 2024 plus one month is 29 February, not 2 March.
  if (result->record.tm_mday > last) result->record.tm_mday = last;
  Normalise(*result);
}

void AddYears(D* result, const D* value, int32_t years) { AddCalendarMonths(result, value, int64_t{years} * 12); }
void AddMonths(D* result, const D* value, int32_t months) { AddCalendarMonths(result, value, months); }
// Days, hours, minutes and seconds are added as elapsed seconds. A day is 86400 of them, so the
// clock time can shift by an hour across a change of summer time, whereas AddMonths and AddYears
// rebuild from the clock time.
void AddDays(D* result, const D* value, int32_t days) { AtTime(result, value->time + int64_t{days} * 86400); }
void AddHours(D* result, const D* value, int32_t hours) { AtTime(result, value->time + int64_t{hours} * 3600); }
void AddMinutes(D* result, const D* value, int32_t minutes) { AtTime(result, value->time + int64_t{minutes} * 60); }
void AddSeconds(D* result, const D* value, int32_t seconds) { AtTime(result, value->time + seconds); }

/// An empty text when the result would not fit the 100 bytes.
void Format(void* result, const D* value, const char* pattern) {
  // A copy, because the value is const and its zone name may have to be replaced.
  std::tm record = value->record;
  // strftime may read the zone name for %Z, so it must not be null.
  if (!record.tm_zone) record.tm_zone = "";
  char text[100];
  // The buffer's content is unspecified when strftime returns 0, so the text is built from the
  // length and not up to a terminator.
  const size_t length = std::strftime(text, sizeof text, pattern, &record);
  MakeScriptString(result, std::string(text, length));
}

void ToString(void* result, const D* value) { Format(result, value, "%c"); }
void ToStringFormatted(void* result, const D* value, const void* format) {
  Format(result, value, ScriptStringText(format).c_str());
}

/// strptime into a cleared record, which mktime then completes; whether the whole pattern was
/// consumed.
bool ParseInto(D& value, const void* date, const char* pattern) {
  value = Zero();
  const std::string text = ScriptStringText(date);
  // strptime returns where it stopped in the text, and only null counts as failure, so text left
  // over after the pattern is accepted. Fields the pattern does not name stay 0.
  const bool parsed = strptime(text.c_str(), pattern, &value.record) != nullptr;
  Normalise(value);
  return parsed;
}

// Drops the result of ParseInto: a text that does not match still yields a date, made from the
// fields read before the mismatch. TryParse is the variant that tells.
void Parse(D* result, const void* date) { ParseInto(*result, date, "%Y/%m/%d %H:%M:%S"); }
void ParseFormatted(D* result, const void* date, const void* format) {
  ParseInto(*result, date, ScriptStringText(format).c_str());
}
// The target is overwritten even when the answer is false.
bool TryParse(const void* date, const void* format, D* target) {
  return ParseInto(*target, date, ScriptStringText(format).c_str());
}

// Seconds from b to a, negative when a is the earlier one.
double Diff(const D* a, const D* b) { return std::difftime(a->time, b->time); }

void Now(D* result) { AtTime(result, std::time(nullptr)); }
int32_t Seconds(const D* value) { return value->record.tm_sec; }
int32_t Minutes(const D* value) { return value->record.tm_min; }
int32_t Hours(const D* value) { return value->record.tm_hour; }
int32_t Day(const D* value) { return value->record.tm_mday; }
// The C library counts weekdays from Sunday as 0, so scripts see 1 for Sunday to 7 for Saturday.
int32_t WeekDay(const D* value) { return value->record.tm_wday + 1; }
// Starts at 1 for 1 January and reaches 366 in a leap year.
int32_t YearDay(const D* value) { return value->record.tm_yday + 1; }
int32_t Month(const D* value) { return value->record.tm_mon + 1; }
int32_t Year(const D* value) { return value->record.tm_year + 1900; }
int32_t CurrentMilliseconds() { return static_cast<int32_t>(GetTicks32()); }

}  // namespace

void DateTimeClone(void* target, const void* source) { std::memcpy(target, source, sizeof(D)); }

DateTimeValue DateTimeAt(int64_t seconds) {
  D value;
  AtTime(&value, static_cast<std::time_t>(seconds));
  return value;
}

// Overloads share a name and differ in their parameter lists. Records with 1 after the name take
// no DateTime to work on, those with 0 take it as their first parameter; each list must match its
// function's parameters after the result pointer.
const NativeMethodRecord kDateTimeMethods[] = {
    {"Init", 1, Address(&Init), kTcDateTime, {}, 0, 1},
    {"Init", 1, Address(&InitDate), kTcDateTime, {{"y", kTcInt}, {"mm", kTcInt}, {"d", kTcInt}}, 0, 1},
    {"Init", 1, Address(&InitDateTime), kTcDateTime, {{"y", kTcInt}, {"mm", kTcInt}, {"d", kTcInt}, {"h", kTcInt}, {"m", kTcInt}, {"s", kTcInt}}, 0, 1},
    {"IsLeapYear", 1, Address(&IsLeapYear), kTcBool, {{"year", kTcInt}}, 0, 1},
    {"DaysInMonth", 1, Address(&DaysInMonth), kTcInt, {{"year", kTcInt}, {"month", kTcInt}}, 0, 1},
    {"AddYears", 0, Address(&AddYears), kTcDateTime, {{"tt", kTcDateTime}, {"years", kTcInt}}, 0, 1},
    {"AddMonths", 0, Address(&AddMonths), kTcDateTime, {{"tt", kTcDateTime}, {"months", kTcInt}}, 0, 1},
    {"AddDays", 0, Address(&AddDays), kTcDateTime, {{"tt", kTcDateTime}, {"days", kTcInt}}, 0, 1},
    {"AddHours", 0, Address(&AddHours), kTcDateTime, {{"tt", kTcDateTime}, {"hours", kTcInt}}, 0, 1},
    {"AddMinutes", 0, Address(&AddMinutes), kTcDateTime, {{"tt", kTcDateTime}, {"min", kTcInt}}, 0, 1},
    {"AddSeconds", 0, Address(&AddSeconds), kTcDateTime, {{"tt", kTcDateTime}, {"sec", kTcInt}}, 0, 1},
    {"ToString", 0, Address(&ToString), kTcString, {{"t", kTcDateTime}}, 0, 1},
    {"ToString", 0, Address(&ToStringFormatted), kTcString, {{"t", kTcDateTime}, {"format", kTcString}}, 0, 1},
    {"Parse", 1, Address(&Parse), kTcDateTime, {{"date", kTcString}}, 0, 1},
    {"Parse", 1, Address(&ParseFormatted), kTcDateTime, {{"date", kTcString}, {"format", kTcString}}, 0, 1},
    {"TryParse", 1, Address(&TryParse), kTcBool, {{"date", kTcString}, {"format", kTcString}, {"ref_dateTime", kTcRefDateTime}}, 0, 1},
    {"Diff", 0, Address(&Diff), kTcDouble, {{"a", kTcDateTime}, {"b", kTcDateTime}}, 0, 1},
    {}};

// Apart from Now and CurrentMilliseconds, the getters read the stored record, so they give local
// time and need the record and the time to agree.
const NativePropertyRecord kDateTimeProperties[] = {
    {"Now", 1, 0, Address(&Now), 0, kTcDateTime},
    {"Seconds", 0, 0, Address(&Seconds), 0, kTcInt},
    {"Minutes", 0, 0, Address(&Minutes), 0, kTcInt},
    {"Hours", 0, 0, Address(&Hours), 0, kTcInt},
    {"Day", 0, 0, Address(&Day), 0, kTcInt},
    {"WeekDay", 0, 0, Address(&WeekDay), 0, kTcInt},
    {"YearDay", 0, 0, Address(&YearDay), 0, kTcInt},
    {"Month", 0, 0, Address(&Month), 0, kTcInt},
    {"Year", 0, 0, Address(&Year), 0, kTcInt},
    {"CurrentMilliseconds", 1, 0, Address(&CurrentMilliseconds), 0, kTcInt},
    {}};
