// The Windows backend's services share the window system, through which their devices reach
// the real windows.
#include "platform/win32/win32_backend.h"

namespace platform::win32 {

Win32Backend::Win32Backend() : graphics(windows), sound(windows), input(windows), dialogs(windows) {}

}  // namespace platform::win32
