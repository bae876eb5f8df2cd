// Instance service on Win32: the named mutex, and a second copy bringing the first forward.
#pragma once

#include "platform/instance.h"
#include "platform/win32/win32_native_window.h"

namespace platform::win32 {

class Win32Instance final : public Instance {
 public:
  ~Win32Instance() override;

  InstanceLock Acquire(const char* name) override;
  void Release() override;
  // Finds the running copy's window by its class, which is the lock's name.
  bool RaiseRunningCopy(const char* name) override;
  // The second copy raises the window itself, so the running copy never hears of it.
  bool TakeRaiseRequest() override { return false; }

 private:
  HANDLE mutex_ = nullptr;
};

}  // namespace platform::win32
