// Input service on Windows: DirectInput 5 keyboard and joysticks on the real window, and the
// window system's own key state for the keyboard-only mode.
#pragma once

#include <cstdint>
#include <memory>

// The platform's names come first: the Windows headers define several of them as macros.
#include "platform/input.h"
#include "platform/win32/win32_native_window.h"

namespace platform::win32 {

class Win32Input final : public Input {
 public:
  explicit Win32Input(const NativeWindows& windows);

  // DirectInputCreateA for the version asked; DirectInput's own result on failure.
  HRESULT CreateDirectInput(std::uint32_t version, std::unique_ptr<DirectInput>* out) override;
  // As of the last message this thread took from its queue.
  std::uint16_t GetKeyState(std::uint32_t virtualKey) override;

 private:
  const NativeWindows& windows_;
};

}  // namespace platform::win32
