// Instance service on Win32: a mutex created with initial ownership; its name already taken
// means another copy runs in this session.
#include "platform/win32/win32_instance.h"

namespace platform::win32 {

Win32Instance::~Win32Instance() { Release(); }

InstanceLock Win32Instance::Acquire(const char* name) {
  if (mutex_) return InstanceLock::kAcquired;
  if (!name) return InstanceLock::kFailed;
  HANDLE mutex = CreateMutexA(nullptr, TRUE, name);
  if (!mutex) return InstanceLock::kFailed;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return InstanceLock::kAlreadyRunning;
  }
  mutex_ = mutex;
  return InstanceLock::kAcquired;
}

void Win32Instance::Release() {
  if (!mutex_) return;
  ReleaseMutex(mutex_);
  CloseHandle(mutex_);
  mutex_ = nullptr;
}

bool Win32Instance::RaiseRunningCopy(const char* name) {
  HWND window = name ? FindWindowA(name, nullptr) : nullptr;
  if (!window) return false;
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(GetLastActivePopup(window));
  InvalidateRect(window, nullptr, FALSE);
  return true;
}

}  // namespace platform::win32
