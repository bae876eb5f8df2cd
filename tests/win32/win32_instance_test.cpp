// The named mutex keeps a second copy out, and the second copy finds the first's window.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/win32_instance.h"

namespace {

using platform::InstanceLock;
using platform::win32::Win32Instance;

// Suffixing the process id, as in "sorvani-test-lock-4321" for process 4321, keeps these names
// apart from those of any other test run on the machine.
std::string UniqueName(const char* what) {
  return std::string("sorvani-test-") + what + "-" + std::to_string(GetCurrentProcessId());
}

TEST(Win32InstanceTest, TheNamedMutexRefusesASecondLockUntilReleased) {
  const std::string name = UniqueName("lock");
  Win32Instance first;
  Win32Instance second;
  EXPECT_EQ(first.Acquire(name.c_str()), InstanceLock::kAcquired);
  // Both objects live in one process, so the refusal comes from the name already being held by
  // first, not from any separate process.
  EXPECT_EQ(second.Acquire(name.c_str()), InstanceLock::kAlreadyRunning);
  // Another name is another program.
  EXPECT_EQ(second.Acquire(UniqueName("other").c_str()), InstanceLock::kAcquired);
  second.Release();
  first.Release();
  // Once both have released, the name is free again and second takes it.
  EXPECT_EQ(second.Acquire(name.c_str()), InstanceLock::kAcquired);
  EXPECT_FALSE(first.TakeRaiseRequest());
}

TEST(Win32InstanceTest, ASecondCopyRestoresTheWindowOfTheRunningCopysClass) {
  const std::string name = UniqueName("raise");
  Win32Instance second;
  // With no window of that class yet, there is no running copy to find, so this answers false.
  EXPECT_FALSE(second.RaiseRunningCopy(name.c_str()));

  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  // The class is named by the same string RaiseRunningCopy is given, which is how it finds the
  // window.
  windowClass.lpszClassName = name.c_str();
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  HWND window = CreateWindowExA(0, name.c_str(), "Sorvani", WS_OVERLAPPEDWINDOW, 0, 0, 200, 150, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  // Minimizing first lets the raise show up as IsIconic turning false.
  ShowWindow(window, SW_SHOWMINIMIZED);
  ASSERT_TRUE(IsIconic(window));

  EXPECT_TRUE(second.RaiseRunningCopy(name.c_str()));
  EXPECT_FALSE(IsIconic(window));
  DestroyWindow(window);
  UnregisterClassA(name.c_str(), windowClass.hInstance);
}

}  // namespace
