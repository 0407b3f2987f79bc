#!/usr/bin/env python3
"""DateTime compiled from Orvex and run under TZ=UTC and TZ=Europe/Berlin with LC_ALL=C: the
calendar of years 1 to 9999 against python3's calendar, hours added across the spring change
of 2021 and the text forms against GNU date, week and year days against python3's datetime,
and the cases of its members.

  datetime_test.py OXTREE ORVEX_STREAM GAME
"""
import calendar
import datetime
import subprocess
import sys
import unittest

from builtins_tools import Runner, program

RUNNER = Runner(*sys.argv[1:4])
ZONES = ["UTC", "Europe/Berlin"]


def zone(name):
    return {"TZ": name, "LC_ALL": "C"}


def gnu_date(name, *arguments):
    return subprocess.run(["date", *arguments], capture_output=True, check=True, text=True, env=zone(name)).stdout.strip()


class DateTimeCalendar(unittest.TestCase):
    def test_leap_years_and_month_lengths_equal_pythons_calendar(self):
        lines = RUNNER.lines(program("""
    for y in 1...9999 {
      string line = DateTime.IsLeapYear(y) ? "L" : "-";
      for m in 1...12 { line += " ${DateTime.DaysInMonth(y, m)}"; }
      printString(line);
    }
    printString("${DateTime.IsLeapYear(0)} ${DateTime.IsLeapYear(10000)} ${DateTime.DaysInMonth(2024, 13)} ${DateTime.DaysInMonth(2024, 0)}");
"""))
        expected = []
        for year in range(1, 10000):
            days = [calendar.monthrange(year, month)[1] for month in range(1, 13)]
            expected.append(("L" if calendar.isleap(year) else "-") + "".join(" %d" % d for d in days))
        expected.append("false false 0 0")
        self.assertEqual(lines, expected)


class DateTimeInZones(unittest.TestCase):
    def test_hours_across_the_spring_change_and_text_forms_equal_gnu_date(self):
        source = program("""
    DateTime start = DateTime(2021, 3, 27, 12, 0, 0);
    for n in 0...40 { printString(start.AddHours(n).ToString("%Y-%m-%d %H:%M:%S %Z")); }
    DateTime early = DateTime(2021, 3, 28, 1, 30, 0);
    printString(early.AddHours(1).ToString("%F %T %Z"));
    printString(DateTime.Parse("2021/04/07 13:05:09").ToString());
    printString(DateTime(1999, 12, 31, 23, 59, 59).ToString());
    printString(DateTime(2024, 2, 29).ToString());
""")
        for name in ZONES:
            with self.subTest(zone=name):
                lines = RUNNER.lines(source, zone(name))
                expected = [gnu_date(name, "-d", "2021-03-27 12:00:00 %d hours" % n, "+%Y-%m-%d %H:%M:%S %Z") for n in range(41)]
                expected.append(gnu_date(name, "-d", "2021-03-28 01:30:00 1 hour", "+%F %T %Z"))
                for text in ["2021-04-07 13:05:09", "1999-12-31 23:59:59", "2024-02-29 00:00:00"]:
                    expected.append(gnu_date(name, "-d", text, "+%c"))
                self.assertEqual(lines, expected)

    def test_week_days_year_days_and_the_members_cases(self):
        dates = [(1970, 1, 1), (2000, 2, 29), (2021, 3, 28), (2021, 7, 1), (2024, 12, 31), (1901, 6, 15)]
        calls = "\n".join("    Show(DateTime(%d, %d, %d));" % date for date in dates)
        source = program(calls + """
    DateTime jan = DateTime(2000, 1, 31);
    Show(jan.AddMonths(1));
    Show(DateTime(2001, 1, 31).AddMonths(1));
    Show(DateTime(2020, 1, 15).AddMonths(-1));
    Show(DateTime(2024, 2, 29).AddYears(1));
    Show(DateTime(2021, 1, 15, 12, 0, 0).AddMonths(6));
    Show(DateTime(2021, 1, 15, 12, 0, 0).AddMonths(-25));
    Show(jan.AddDays(30));
    printDouble(jan.AddMinutes(90).Diff(jan));
    printDouble(jan.AddSeconds(-5).Diff(jan));
    printDouble(jan.Diff(jan));
    printString(jan.ToString("%d.%m.%Y"));
    Show(DateTime.Parse("2021/04/07 13:05:09"));
    Show(DateTime.Parse("07.04.2021", "%d.%m.%Y"));
    DateTime target = DateTime(2000, 1, 1);
    printBool(DateTime.TryParse("2021-13", "%Y-%m", ref target));
    Show(target);
    printBool(DateTime.TryParse("2021-11", "%Y-%m", ref target));
    Show(target);
    Show(DateTime());
    printBool(DateTime.Now.Year >= 2024);
    printBool(DateTime.CurrentMilliseconds >= 0);
    printString(jan.ToString(""));
""", members="""
  static void Show(DateTime d) {
    printString("${d.Year}-${d.Month}-${d.Day} ${d.Hours}:${d.Minutes}:${d.Seconds} w${d.WeekDay} y${d.YearDay}");
  }""")

        def show(moment):
            weekday = moment.isoweekday() % 7 + 1
            return "%d-%d-%d %d:%d:%d w%d y%d" % (moment.year, moment.month, moment.day, moment.hour, moment.minute,
                                               moment.second, weekday, moment.timetuple().tm_yday)

        expected = [show(datetime.datetime(*date)) for date in dates]
        expected += [show(datetime.datetime(*moment)) for moment in [
            (2000, 2, 29), (2001, 2, 28), (2019, 12, 15), (2025, 2, 28), (2021, 7, 15, 12), (2018, 12, 15, 12),
            (2000, 3, 1)]]
        expected += ["5400", "-5", "0", "31.01.2000", show(datetime.datetime(2021, 4, 7, 13, 5, 9)),
                     show(datetime.datetime(2021, 4, 7))]
        # A text that stops fitting: the year strptime read, the rest cleared, then normalised
        # (month 0 and day 0 are the last day of the year before).
        expected += ["false", show(datetime.datetime(2020, 12, 31)), "true", show(datetime.datetime(2021, 11, 1) - datetime.timedelta(days=1))]
        expected += [show(datetime.datetime(1899, 12, 31)), "true", "true", ""]
        for name in ZONES:
            with self.subTest(zone=name):
                self.assertEqual(RUNNER.lines(source, zone(name)), expected)

    def test_fields_and_sums_past_what_the_calendar_holds_end_without_a_fault(self):
        ran_source = program("""
    printString(DateTime(2147483647, 2147483647, 1).ToString("%F %T"));
    printString(DateTime(-2147483648, -2147483648, 1, -2147483648, 0, 0).ToString("%F %T"));
    DateTime day = DateTime(2021, 1, 15);
    printString(day.AddYears(2147483647).ToString("%F %T"));
    printString(day.AddMonths(-2147483648).ToString("%F %T"));
    printString(day.AddDays(2147483647).ToString("%Y"));
""")
        for name in ZONES:
            with self.subTest(zone=name):
                ran = RUNNER.run(ran_source, zone(name))
                self.assertEqual(ran.returncode, 0, ran.stderr.decode())
                self.assertNotIn("runtime error", ran.stderr.decode())
                before = gnu_date(name, "-d", "@-1", "+%F %T")
                lines = ran.stdout.decode().splitlines()
                # Fields mktime can't place give its "no time", -1; sums the year can't hold are
                # the C library's to place, but come back whole.
                self.assertEqual(lines[:2], [before, before])
                self.assertEqual(len(lines), 5)

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
