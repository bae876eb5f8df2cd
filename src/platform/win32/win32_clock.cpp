// Clock service on Win32: timeGetTime wraps like the game's counter, and timeBeginPeriod(1)
// makes both it and Sleep exact to the millisecond.
#include "platform/win32/win32_clock.h"

#include <windows.h>
#include <mmsystem.h>

namespace platform::win32 {

std::uint32_t Win32Clock::Milliseconds() { return timeGetTime(); }

void Win32Clock::Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

void Win32Clock::BeginPeriod(std::uint32_t milliseconds) { timeBeginPeriod(milliseconds); }

void Win32Clock::EndPeriod(std::uint32_t milliseconds) { timeEndPeriod(milliseconds); }

LocalTime Win32Clock::Now() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return LocalTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

}  // namespace platform::win32
