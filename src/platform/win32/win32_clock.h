// Clock service on Win32: the multimedia timer the frame pacing runs on.
#pragma once

#include "platform/clock.h"

namespace platform::win32 {

class Win32Clock final : public Clock {
 public:
  std::uint32_t Milliseconds() override;
  void Sleep(std::uint32_t milliseconds) override;
  void BeginPeriod(std::uint32_t milliseconds) override;
  void EndPeriod(std::uint32_t milliseconds) override;
  LocalTime Now() override;
};

}  // namespace platform::win32
