// System service on Win32: the executable's path, version and memory figures, a hardware report.
#pragma once

#include "platform/system.h"

namespace platform::win32 {

class Win32System final : public System {
 public:
  // In the game's own form, with "/" between the parts, as every path it builds has.
  bool ExecutablePath(std::string* out) override;
  bool GetOsVersion(OsVersion* out) override;
  bool GetMemoryStatus(MemoryStatus* out) override;
  bool HardwareReport(std::string* out) override;
  bool IsWritableDirectory(const std::string& path) override;
  // "sorvani" under the user's local application data.
  bool UserStateDirectory(std::string* out) override;
};

}  // namespace platform::win32
