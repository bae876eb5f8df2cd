// Virtual clock: time moves only when a test advances it (or through sleeps and waits).
// Its calendar is its own, so that it rolls over alike wherever the tests run.
#include "platform/fake/fake_clock.h"

#include <cstdint>
#include <string>

namespace fake {

namespace {

// Days since 1970-01-01 in the proleptic Gregorian calendar, counted in 400-year eras of
// 146097 days from 1 March so that the leap day falls at the end of a year.
std::int64_t DaysFromCivil(int year, int month, int day) {
  std::int64_t y = month <= 2 ? year - 1 : year;
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t yearOfEra = y - era * 400;
  std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

platform::LocalTime CivilFromDays(std::int64_t days) {
  days += 719468;
  std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  std::int64_t dayOfEra = days - era * 146097;
  std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  platform::LocalTime date{};
  date.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  date.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

}  // namespace

std::uint32_t FakeClock::Milliseconds() {
  std::uint32_t reading = now_;
  now_ += advancePerRead_;
  return reading;
}

void FakeClock::Sleep(std::uint32_t milliseconds) {
  log_.Record("Clock::Sleep(" + std::to_string(milliseconds) + ")");
  now_ += milliseconds;
}

void FakeClock::BeginPeriod(std::uint32_t milliseconds) {
  log_.Record("Clock::BeginPeriod(" + std::to_string(milliseconds) + ")");
}

void FakeClock::EndPeriod(std::uint32_t milliseconds) {
  log_.Record("Clock::EndPeriod(" + std::to_string(milliseconds) + ")");
}

platform::LocalTime FakeClock::Now() {
  std::uint64_t totalMs = static_cast<std::uint64_t>(localAtZero_.millisecond) + now_;
  std::int64_t seconds = DaysFromCivil(localAtZero_.year, localAtZero_.month, localAtZero_.day) * 86400 +
                         localAtZero_.hour * 3600 + localAtZero_.minute * 60 + localAtZero_.second +
                         static_cast<std::int64_t>(totalMs / 1000);
  std::int64_t days = seconds / 86400;
  std::int64_t inDay = seconds % 86400;
  if (inDay < 0) {
    inDay += 86400;
    --days;
  }
  platform::LocalTime moved = CivilFromDays(days);
  moved.hour = static_cast<int>(inDay / 3600);
  moved.minute = static_cast<int>(inDay / 60 % 60);
  moved.second = static_cast<int>(inDay % 60);
  moved.millisecond = static_cast<int>(totalMs % 1000);
  return moved;
}

}  // namespace fake
