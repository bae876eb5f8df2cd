// Window service on Win32: one window class per game procedure, the messages the game handles
// forwarded to it through handles, the rest to the system's default handling.
#include "platform/win32/win32_window.h"

#include <imm.h>

#include "platform/win32/win32_wide.h"

namespace platform::win32 {

namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;

// The only messages the game's procedure is told about; anything else would lose half of a
// 64-bit parameter on the way through the boundary anyway.
bool GameHandles(UINT message) {
  switch (message) {
    case WM_CREATE:
    case WM_DESTROY:
    case WM_CLOSE:
    case WM_ACTIVATEAPP:
    case WM_KEYDOWN:
      return true;
    default:
      return false;
  }
}

// The frame sizes come from the system metrics, so the client area is exactly what was asked.
SIZE FrameSizeFor(int clientWidth, int clientHeight) {
  // Both sides get a frame border and the height also gets the caption: with frame metrics of 4
  // and a caption of 19, a 640 by 480 client asks for 648 by 507.
  return SIZE{clientWidth + 2 * GetSystemMetrics(SM_CXFRAME),
              clientHeight + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME)};
}

}  // namespace

Win32WindowSystem::Win32WindowSystem(HINSTANCE instance) : instance_(instance) {}

Win32WindowSystem::~Win32WindowSystem() {
  // What the game left open closes without the game hearing of it: its procedure may already
  // have nothing left to answer with.
  std::vector<HWND> open;
  // Only top-level windows of the calling thread are found, so the destructor has to run on the
  // thread that made the windows.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM list) {
        // The LPARAM carries the vector's address through the plain callback; returning TRUE keeps
        // the enumeration going.
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&open));
  for (HWND window : open) {
    for (const auto& record : classes_) {
      // The class record in a window's user data tells this service's windows apart from any
      // others on the thread; windows whose WM_DESTROY already ran have it cleared and are left
      // alone.
      if (ClassOf(window) != record.get()) continue;
      // With the user data at zero, ClassProc finds no record, so WM_DESTROY and the messages
      // after it go straight to DefWindowProcW.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      ::DestroyWindow(window);
    }
  }
  // A class can only be unregistered once none of its windows remains, which is why this comes
  // after the destroying loop.
  for (const auto& record : classes_) UnregisterClassW(Widen(record->name.c_str()).c_str(), instance_);
}

bool Win32WindowSystem::RegisterWindowClass(const WindowClass& windowClass) {
  // Both are required: the name keys every later lookup and the procedure receives each forwarded
  // message.
  if (!windowClass.name || !windowClass.procedure) return false;
  // The record lives on the heap so its address stays fixed as classes_ grows; windows keep that
  // address in their user data.
  auto record = std::make_unique<ClassRecord>();
  record->owner = this;
  record->name = windowClass.name;
  record->procedure = windowClass.procedure;

  const std::wstring name = Widen(windowClass.name);
  WNDCLASSW native{};
  native.style = CS_HREDRAW | CS_VREDRAW;
  native.lpfnWndProc = ClassProc;
  native.hInstance = instance_;
  // An icon resource of 0 means the class has no icon.
  native.hIcon = windowClass.iconResource ? LoadIconW(instance_, MAKEINTRESOURCEW(windowClass.iconResource)) : nullptr;
  native.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  native.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  native.lpszClassName = name.c_str();
  // Fails, among other reasons, when a class of this name is already registered for the instance;
  // the record is then dropped and classes_ is unchanged.
  if (!RegisterClassW(&native)) return false;
  // Pushed only once the system accepted the class, so classes_ holds exactly the classes the
  // destructor must unregister.
  classes_.push_back(std::move(record));
  return true;
}

WindowHandle Win32WindowSystem::CreateMainWindow(const char* className, const char* title, int clientWidth,
                                                 int clientHeight) {
  if (!className) return kNoWindow;
  ClassRecord* record = nullptr;
  // Names are compared as the game's UTF-8 text; RegisterWindowClass refuses duplicates, so at
  // most one record matches.
  for (const auto& known : classes_) {
    if (known->name == className) record = known.get();
  }
  // Only classes registered through this service can be created, because ClassProc needs the
  // record to forward anything.
  if (!record) return kNoWindow;
  const SIZE frame = FrameSizeFor(clientWidth, clientHeight);
  // The record goes in as the creation parameter; ClassProc stores it at WM_NCCREATE, before
  // WM_CREATE reaches the game.
  HWND window = CreateWindowExW(0, Widen(className).c_str(), Widen(title).c_str(), kWindowStyle, CW_USEDEFAULT,
                                CW_USEDEFAULT, frame.cx, frame.cy, nullptr, nullptr, instance_, record);
  return window ? HandleOf(window) : kNoWindow;
}

bool Win32WindowSystem::DestroyWindow(WindowHandle window) {
  HWND native = NativeWindow(window);
  // NativeWindow checks the handle with IsWindow, so a stale number yields false without a destroy
  // call.
  return native && ::DestroyWindow(native);
}

bool Win32WindowSystem::ShowWindow(WindowHandle window, ShowCommand command) {
  HWND native = NativeWindow(window);
  if (!native) return false;
  switch (command) {
    case ShowCommand::kShow:
      ::ShowWindow(native, SW_SHOW);
      // UpdateWindow paints at once instead of waiting for WM_PAINT to come through the queue.
      UpdateWindow(native);
      break;
    case ShowCommand::kHide:
      ::ShowWindow(native, SW_HIDE);
      break;
    case ShowCommand::kRestore:
      ::ShowWindow(native, SW_RESTORE);
      break;
  }
  // Reports only that the window exists: ShowWindow's own return value is the earlier visibility,
  // not success.
  return true;
}

bool Win32WindowSystem::IsMinimized(WindowHandle window) {
  HWND native = NativeWindow(window);
  return native && IsIconic(native);
}

bool Win32WindowSystem::SetClientSize(WindowHandle window, int clientWidth, int clientHeight) {
  HWND native = NativeWindow(window);
  // A zero or negative size is refused before any frame is computed.
  if (!native || clientWidth <= 0 || clientHeight <= 0) return false;
  const SIZE frame = FrameSizeFor(clientWidth, clientHeight);
  // SWP_NOMOVE keeps the position; since the z-order is not ignored, HWND_NOTOPMOST also takes a
  // topmost window out of the topmost band.
  return SetWindowPos(native, HWND_NOTOPMOST, 0, 0, frame.cx, frame.cy, SWP_NOMOVE) != FALSE;
}

bool Win32WindowSystem::SetForeground(WindowHandle window) {
  HWND native = NativeWindow(window);
  if (!native) return false;
  // The system may refuse to bring a window forward; only that outcome is reported, while
  // SetActiveWindow is tried either way.
  const bool raised = SetForegroundWindow(native) != FALSE;
  SetActiveWindow(native);
  return raised;
}

bool Win32WindowSystem::SetTopmost(WindowHandle window, bool topmost) {
  HWND native = NativeWindow(window);
  return native && SetWindowPos(native, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void Win32WindowSystem::Invalidate(WindowHandle window) {
  // FALSE leaves the background unerased, so the client area is only marked for the next paint and
  // the class's black brush is not painted first.
  if (HWND native = NativeWindow(window)) InvalidateRect(native, nullptr, FALSE);
}

void Win32WindowSystem::DetachInputMethod(WindowHandle window) {
  // A null context detaches the input method from the window, so keys reach it as plain key
  // messages.
  if (HWND native = NativeWindow(window)) ImmAssociateContext(native, nullptr);
}

WindowHandle Win32WindowSystem::FindWindowByClass(const char* className) {
  if (!className) return kNoWindow;
  // Searches the top-level windows of every process by class name, so it also finds a window
  // another running program made.
  HWND window = FindWindowA(className, nullptr);
  return window ? HandleOf(window) : kNoWindow;
}

bool Win32WindowSystem::SetFullscreen(WindowHandle window, bool fullscreen) {
  HWND native = NativeWindow(window);
  if (!native) return false;
  if (fullscreen) {
    // The windowed rectangle is saved before the style changes, so leaving full screen can put the
    // window back where it was.
    GetWindowRect(native, &windowedRect_);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // The monitor holding most of the window, or the primary one when the window is on none.
    if (!GetMonitorInfoW(MonitorFromWindow(native, MONITOR_DEFAULTTOPRIMARY), &monitor)) return false;
    // WS_POPUP drops the caption and frame; SWP_FRAMECHANGED in the call below makes the system
    // apply the new style.
    SetWindowLongPtrW(native, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    const RECT& screen = monitor.rcMonitor;
    return SetWindowPos(native, HWND_TOP, screen.left, screen.top, screen.right - screen.left,
                        screen.bottom - screen.top, SWP_FRAMECHANGED) != FALSE;
  }
  SetWindowLongPtrW(native, GWL_STYLE, kWindowStyle | WS_VISIBLE);
  const RECT& before = windowedRect_;
  // windowedRect_ starts zeroed, so before any full screen its right is not past its left; the
  // window then only gets its frame back, neither moved nor resized.
  if (before.right <= before.left) return SetWindowPos(native, nullptr, 0, 0, 0, 0,
                                                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED) != FALSE;
  return SetWindowPos(native, HWND_NOTOPMOST, before.left, before.top, before.right - before.left,
                      before.bottom - before.top, SWP_FRAMECHANGED) != FALSE;
}

bool Win32WindowSystem::PeekMessage(Message* out) {
  MSG native;
  // With no window filter, messages for every window of the thread come through, and thread
  // messages such as WM_QUIT too.
  if (!PeekMessageA(&native, nullptr, 0, 0, PM_REMOVE)) return false;
  // Kept whole so DispatchMessage can pass on the 64-bit parameters that the Message below cuts to
  // 32 bits.
  lastPeeked_ = native;
  havePeeked_ = true;
  *out = Message{native.hwnd ? HandleOf(native.hwnd) : kNoWindow, native.message,
                 static_cast<std::uint32_t>(native.wParam), static_cast<std::uint32_t>(native.lParam)};
  return true;
}

void Win32WindowSystem::DispatchMessage(const Message& message) {
  // WM_QUIT belongs to no window and is the game's signal to stop, so it is never dispatched.
  if (message.message == WM_QUIT) return;
  // The message just taken goes on as Windows gave it, with its full parameters and time.
  if (havePeeked_ && HandleOf(lastPeeked_.hwnd) == message.window && lastPeeked_.message == message.message &&
      static_cast<std::uint32_t>(lastPeeked_.wParam) == message.wParam &&
      static_cast<std::uint32_t>(lastPeeked_.lParam) == message.lParam) {
    // Cleared so a second dispatch of the same Message takes the SendMessageA path below.
    havePeeked_ = false;
    // TranslateMessage posts WM_CHAR messages for key presses; DispatchMessageA then calls the
    // window's procedure, ClassProc for the service's classes.
    TranslateMessage(&lastPeeked_);
    DispatchMessageA(&lastPeeked_);
    return;
  }
  // A message the game made up or kept goes straight to the window's procedure with its 32-bit
  // parameters and is not translated.
  if (HWND native = NativeWindow(message.window)) SendMessageA(native, message.message, message.wParam, message.lParam);
}

bool Win32WindowSystem::WaitMessage(std::uint32_t milliseconds) {
  MSG waiting;
  // PM_NOREMOVE only looks, so a message already waiting gives true and stays for PeekMessage.
  if (PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE)) return true;
  if (milliseconds == 0) return false;
  // With no handles, the wait returns WAIT_OBJECT_0 when input arrives and WAIT_TIMEOUT when the
  // time runs out, giving true and false.
  return MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT) == WAIT_OBJECT_0;
}

void Win32WindowSystem::PostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

std::int32_t Win32WindowSystem::DefaultWindowProc(WindowHandle window, std::uint32_t message, std::uint32_t wParam,
                                                  std::uint32_t lParam) {
  HWND native = WindowOf(window);
  // When the game passes on the message it is being called for, the saved full parameters are
  // used; for WM_CREATE that restores the CREATESTRUCT pointer Forward replaced with 0.
  if (current_.window == native && current_.message == message) {
    return static_cast<std::int32_t>(DefWindowProcW(native, message, current_.wParam, current_.lParam));
  }
  // WindowOf is used without an IsWindow check; any other message goes to the default handling
  // with the game's parameters.
  return static_cast<std::int32_t>(DefWindowProcW(native, message, wParam, lParam));
}

// Returns the system's display counter after the change; the cursor shows while it is 0 or more.
int Win32WindowSystem::ShowCursor(bool show) { return ::ShowCursor(show ? TRUE : FALSE); }

int Win32WindowSystem::GetSystemMetric(SystemMetric metric) {
  switch (metric) {
    case SystemMetric::kFrameWidth:
      return GetSystemMetrics(SM_CXFRAME);
    case SystemMetric::kFrameHeight:
      return GetSystemMetrics(SM_CYFRAME);
    case SystemMetric::kCaptionHeight:
      return GetSystemMetrics(SM_CYCAPTION);
  }
  // Reached only for a value outside the enumeration.
  return 0;
}

HWND Win32WindowSystem::NativeWindow(WindowHandle window) const {
  if (window == kNoWindow) return nullptr;
  HWND native = WindowOf(window);
  // IsWindow screens out numbers of destroyed windows, so callers only need to test for null.
  return IsWindow(native) ? native : nullptr;
}

const Win32WindowSystem::ClassRecord* Win32WindowSystem::ClassOf(HWND window) const {
  // Null for windows whose record was never set or was cleared at WM_DESTROY.
  return reinterpret_cast<const ClassRecord*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK Win32WindowSystem::ClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE comes before WM_CREATE; from then on the window carries its record, while messages
  // before it find none and get the default handling.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  const auto* record = reinterpret_cast<const ClassRecord*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!record || !GameHandles(message)) return DefWindowProcW(window, message, wParam, lParam);
  // ClassProc is static, so the owner stored in the record leads back to the service instance.
  return record->owner->Forward(*record, window, message, wParam, lParam);
}

LRESULT Win32WindowSystem::Forward(const ClassRecord& record, HWND window, UINT message, WPARAM wParam,
                                   LPARAM lParam) {
  // Sent messages nest (WM_CLOSE's default handling sends WM_DESTROY), so the outer one comes back.
  const NativeMessage outer = current_;
  current_ = NativeMessage{window, message, wParam, lParam};
  std::uint32_t gameWParam = static_cast<std::uint32_t>(wParam);
  std::uint32_t gameLParam = static_cast<std::uint32_t>(lParam);
  // WM_ACTIVATEAPP's wParam is a BOOL; any nonzero value becomes 1.
  if (message == WM_ACTIVATEAPP) gameWParam = wParam ? 1 : 0;
  // WM_CREATE's lParam is a pointer that 32 bits cannot hold; the game gets 0 and
  // DefaultWindowProc supplies the real one.
  if (message == WM_CREATE) gameLParam = 0;
  const std::int32_t result = record.procedure(HandleOf(window), message, gameWParam, gameLParam);
  current_ = outer;
  // Clearing after WM_DESTROY sends later messages such as WM_NCDESTROY to the default handling
  // and keeps the destructor from destroying the window again.
  if (message == WM_DESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  return result;
}

}  // namespace platform::win32
