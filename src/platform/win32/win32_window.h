// Window service on Win32: the registered class, its windows and the thread's message queue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"
#include "platform/win32/win32_native_window.h"

// The Win32 names the service's own operations share.
#undef PeekMessage
#undef DispatchMessage

namespace platform::win32 {

class Win32WindowSystem final : public WindowSystem, public NativeWindows {
 public:
  explicit Win32WindowSystem(HINSTANCE instance = GetModuleHandleW(nullptr));
  // Closes what the game left open, without sending it any message, and unregisters its classes.
  ~Win32WindowSystem() override;

  bool RegisterWindowClass(const WindowClass& windowClass) override;
  WindowHandle CreateMainWindow(const char* className, const char* title, int clientWidth,
                                int clientHeight) override;
  bool DestroyWindow(WindowHandle window) override;
  bool ShowWindow(WindowHandle window, ShowCommand command) override;
  bool IsMinimized(WindowHandle window) override;
  bool SetClientSize(WindowHandle window, int clientWidth, int clientHeight) override;
  bool SetForeground(WindowHandle window) override;
  bool SetTopmost(WindowHandle window, bool topmost) override;
  void Invalidate(WindowHandle window) override;
  void DetachInputMethod(WindowHandle window) override;
  WindowHandle FindWindowByClass(const char* className) override;
  bool SetFullscreen(WindowHandle window, bool fullscreen) override;

  bool PeekMessage(Message* out) override;
  void DispatchMessage(const Message& message) override;
  bool WaitMessage(std::uint32_t milliseconds) override;
  void PostQuitMessage(int exitCode) override;
  std::int32_t DefaultWindowProc(WindowHandle window, std::uint32_t message, std::uint32_t wParam,
                                 std::uint32_t lParam) override;

  int ShowCursor(bool show) override;
  int GetSystemMetric(SystemMetric metric) override;

  HWND NativeWindow(WindowHandle window) const override;

 private:
  struct ClassRecord {
    Win32WindowSystem* owner = nullptr;
    std::string name;
    WindowProc procedure = nullptr;
  };
  // The message being handed to the game, so the default handling sees its full parameters.
  struct NativeMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
  };

  static LRESULT CALLBACK ClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Forward(const ClassRecord& record, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  const ClassRecord* ClassOf(HWND window) const;

  HINSTANCE instance_;
  std::vector<std::unique_ptr<ClassRecord>> classes_;
  MSG lastPeeked_{};
  bool havePeeked_ = false;
  NativeMessage current_;
  RECT windowedRect_{};  // where the window was before full screen
};

}  // namespace platform::win32
