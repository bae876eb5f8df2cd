// How the drawing device, the sound device and the input devices reach the real window behind
// a window handle.
#pragma once

#include <windows.h>

#include "platform/handles.h"

namespace platform::win32 {

class NativeWindows {
 public:
  virtual ~NativeWindows() = default;
  // The window behind a handle; nullptr for kNoWindow or a handle that is gone.
  virtual HWND NativeWindow(WindowHandle window) const = 0;
};

}  // namespace platform::win32
