// The fake clock's calendar: the run log's time stamps roll over days, months and leap years
// as a real clock's would.
#include <gtest/gtest.h>

#include "platform/fake/fake_backend.h"

namespace {

// Each case sets the local time at elapsed zero, advances the fake clock by elapsed milliseconds,
// then checks every field from year to millisecond.
TEST(FakeClockTest, LocalTimeRollsOverLikeTheCalendar) {
  struct Case {
    platform::LocalTime atZero;
    std::uint32_t elapsed;
    platform::LocalTime expected;
  };
  // 61001 ms is 1 min 1 s 1 ms. The cases cover a year end, leap 2024, non-leap 2023, 2100 (not
  // leap) and 2000 (leap), and a start before 1970. 0xFFFFFFFF ms is 49 days 17:02:47.295, taking
  // April 30 to June 18.
  const Case cases[] = {
      {{2026, 3, 7, 8, 0, 0, 0}, 61001, {2026, 3, 7, 8, 1, 1, 1}},
      {{2026, 12, 31, 23, 59, 59, 999}, 1, {2027, 1, 1, 0, 0, 0, 0}},
      {{2024, 2, 28, 23, 59, 59, 500}, 1000, {2024, 2, 29, 0, 0, 0, 500}},
      {{2023, 2, 28, 23, 0, 0, 0}, 3600000, {2023, 3, 1, 0, 0, 0, 0}},
      {{2100, 2, 28, 12, 0, 0, 0}, 86400000, {2100, 3, 1, 12, 0, 0, 0}},
      {{2000, 2, 28, 12, 0, 0, 0}, 86400000, {2000, 2, 29, 12, 0, 0, 0}},
      {{1969, 12, 31, 23, 0, 0, 0}, 7200000, {1970, 1, 1, 1, 0, 0, 0}},
      {{2026, 4, 30, 0, 0, 0, 0}, 0xFFFFFFFFu, {2026, 6, 18, 17, 2, 47, 295}},
  };
  // A fresh log and clock per case keep cases independent.
  for (const auto& c : cases) {
    fake::CallLog log;
    fake::FakeClock clock(log);
    clock.SetLocalTimeAtZero(c.atZero);
    clock.Set(c.elapsed);
    platform::LocalTime now = clock.Now();
    SCOPED_TRACE(std::to_string(c.atZero.year) + "-" + std::to_string(c.atZero.month) + "-" +
                 std::to_string(c.atZero.day) + " + " + std::to_string(c.elapsed) + " ms");
    EXPECT_EQ(now.year, c.expected.year);
    EXPECT_EQ(now.month, c.expected.month);
    EXPECT_EQ(now.day, c.expected.day);
    EXPECT_EQ(now.hour, c.expected.hour);
    EXPECT_EQ(now.minute, c.expected.minute);
    EXPECT_EQ(now.second, c.expected.second);
    EXPECT_EQ(now.millisecond, c.expected.millisecond);
  }
}

}  // namespace
