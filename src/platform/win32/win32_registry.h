// Registry service on Win32: keys under HKEY_CURRENT_USER, values with their own types.
#pragma once

#include <vector>

#include "platform/registry.h"
#include "platform/win32/win32_native_window.h"

namespace platform::win32 {

class Win32Registry final : public Registry {
 public:
  // Closes whatever the game left open.
  ~Win32Registry() override;

  LSTATUS OpenKey(const char* path, RegistryKey* out) override;
  LSTATUS CreateKey(const char* path, RegistryKey* out) override;
  LSTATUS CloseKey(RegistryKey key) override;
  LSTATUS QueryValue(RegistryKey key, const char* name, std::uint32_t* type, void* data,
                     std::uint32_t* size) override;
  LSTATUS SetValue(RegistryKey key, const char* name, std::uint32_t type, const void* data,
                   std::uint32_t size) override;

 private:
  RegistryKey Keep(HKEY native);
  HKEY Native(RegistryKey key) const;

  // Slot n holds key n + 1; a closed slot is null and is taken again.
  std::vector<HKEY> keys_;
};

}  // namespace platform::win32
