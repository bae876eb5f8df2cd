// The window procedure of a real window hears the messages the game handles, mapped through
// handles, and the message loop's calls answer as the game's loop expects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window.h"
#include "platform/win32/win32_window.h"

namespace {

using platform::win32::Win32WindowSystem;

// One call to the window procedure, kept in the order the calls came.
struct Heard {
  platform::WindowHandle window;
  std::uint32_t message;
  std::uint32_t wParam;
  std::uint32_t lParam;
};

// RecordingProc is a plain function with no context of its own, so what it records and the service
// it calls back into live here; SetUp points windowSystem at the fixture's service and TearDown
// clears it.
std::vector<Heard> heard;
Win32WindowSystem* windowSystem = nullptr;
// What RecordingProc answers to WM_CREATE; a test sets -1 to have creation refused.
std::int32_t createAnswer = 0;

// Records every message; WM_DESTROY posts a quit carrying 5, WM_CLOSE goes to the default
// handling, which destroys the window, and everything else gets 0.
std::int32_t RecordingProc(platform::WindowHandle window, std::uint32_t message, std::uint32_t wParam,
                           std::uint32_t lParam) {
  heard.push_back({window, message, wParam, lParam});
  if (message == WM_CREATE) return createAnswer;
  if (message == WM_DESTROY) {
    windowSystem->PostQuitMessage(5);
    return 0;
  }
  return message == WM_CLOSE ? windowSystem->DefaultWindowProc(window, message, wParam, lParam) : 0;
}

class Win32WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heard.clear();
    createAnswer = 0;
    windowSystem = &windows;
    className = "sorvani-window-test-" + std::to_string(GetCurrentProcessId());
    // Registering the same name in every test works because each fixture's service takes its class
    // with it when it goes, as the last test shows.
    ASSERT_TRUE(windows.RegisterWindowClass(platform::WindowClass{className.c_str(), RecordingProc, 0}));
  }
  void TearDown() override { windowSystem = nullptr; }

  // Takes every waiting message and hands it on, as the game's loop does; true on WM_QUIT.
  bool Pump(platform::Message* quit = nullptr) {
    // A WM_QUIT ends the pump without being dispatched; an empty queue returns false.
    platform::Message message;
    while (windows.PeekMessage(&message)) {
      if (message.message == WM_QUIT) {
        if (quit) *quit = message;
        return true;
      }
      windows.DispatchMessage(message);
    }
    return false;
  }

  Win32WindowSystem windows;
  std::string className;
};

TEST_F(Win32WindowTest, TheProcedureHearsCreationKeysActivationAndTheCloseThatEndsTheLoop) {
  // Smaller than the game's window, so its frame fits on the tests' 640x480 screen unclamped.
  const platform::WindowHandle window = windows.CreateMainWindow(className.c_str(), "Sorvani", 400, 300);
  ASSERT_NE(window, platform::kNoWindow);
  HWND native = windows.NativeWindow(window);
  ASSERT_NE(native, nullptr);
  ASSERT_FALSE(heard.empty());
  // WM_CREATE arrives while CreateMainWindow is still running, yet it already carries the handle
  // the call returns.
  EXPECT_EQ(heard.front().message, static_cast<std::uint32_t>(WM_CREATE));
  EXPECT_EQ(heard.front().window, window);
  EXPECT_EQ(windows.FindWindowByClass(className.c_str()), window);

  RECT frame;
  GetWindowRect(native, &frame);
  // The frame is the 400x300 client area plus a border on each side, and a caption on top.
  EXPECT_EQ(frame.right - frame.left, 400 + 2 * windows.GetSystemMetric(platform::SystemMetric::kFrameWidth));
  EXPECT_EQ(frame.bottom - frame.top, 300 + windows.GetSystemMetric(platform::SystemMetric::kCaptionHeight) +
                                          2 * windows.GetSystemMetric(platform::SystemMetric::kFrameHeight));

  windows.ShowWindow(window, platform::ShowCommand::kShow);
  Pump();
  // Only what the following sends and posts cause is examined.
  heard.clear();
  // SendMessageW calls the procedure at once, while the posted keys wait in the queue until the
  // pump, so WaitMessage(0) finds them waiting.
  SendMessageW(native, WM_ACTIVATEAPP, TRUE, 0);
  SendMessageW(native, WM_ACTIVATEAPP, FALSE, 0);
  // 0x003B0001 is a first press: repeat count 1 and bit 30 clear; the F4 value differs in
  // 0x40000000, the bit kKeyRepeatBit is expected to pick out.
  PostMessageW(native, WM_KEYDOWN, VK_F1, 0x003B0001);
  PostMessageW(native, WM_KEYDOWN, VK_F4, 0x403E0001);  // held down: the repeat bit is set
  EXPECT_TRUE(windows.WaitMessage(0));
  EXPECT_FALSE(Pump());

  std::vector<Heard> game;
  for (const Heard& each : heard) {
    // What the game leaves alone never reaches it.
    EXPECT_TRUE(each.message == WM_ACTIVATEAPP || each.message == WM_KEYDOWN) << "message " << each.message;
    if (each.message == WM_ACTIVATEAPP || each.message == WM_KEYDOWN) game.push_back(each);
  }
  // Two activations, sent first, then the two posted keys in order.
  ASSERT_EQ(game.size(), 4u);
  EXPECT_EQ(game[0].message, static_cast<std::uint32_t>(WM_ACTIVATEAPP));
  EXPECT_EQ(game[0].wParam, 1u);
  EXPECT_EQ(game[1].wParam, 0u);
  EXPECT_EQ(game[2].window, window);
  EXPECT_EQ(game[2].wParam, static_cast<std::uint32_t>(VK_F1));
  EXPECT_EQ(game[2].lParam & platform::kKeyRepeatBit, 0u);
  EXPECT_EQ(game[3].wParam, static_cast<std::uint32_t>(VK_F4));
  EXPECT_NE(game[3].lParam & platform::kKeyRepeatBit, 0u);

  // The close box: the default handling destroys the window, whose procedure posts the quit.
  heard.clear();
  PostMessageW(native, WM_CLOSE, 0, 0);
  platform::Message quit;
  // WM_CLOSE, default handling, destruction, then RecordingProc posts the quit, so the pump ends
  // at a WM_QUIT with wParam 5.
  ASSERT_TRUE(Pump(&quit));
  EXPECT_EQ(quit.wParam, 5u);
  // Losing its only window also takes the activation away from the program.
  std::vector<std::uint32_t> closing;
  for (const Heard& each : heard) {
    // Activation changes are dropped here because losing the window may bring one in the middle of
    // the close.
    if (each.message != WM_ACTIVATEAPP) closing.push_back(each.message);
  }
  EXPECT_EQ(closing, (std::vector<std::uint32_t>{WM_CLOSE, WM_DESTROY}));
  // Once destroyed, the handle maps to no native window and the class finds nothing.
  EXPECT_EQ(windows.NativeWindow(window), nullptr);
  EXPECT_EQ(windows.FindWindowByClass(className.c_str()), platform::kNoWindow);
}

TEST_F(Win32WindowTest, AProcedureRefusingCreationLeavesNoWindow) {
  createAnswer = -1;
  EXPECT_EQ(windows.CreateMainWindow(className.c_str(), "Sorvani", 640, 480), platform::kNoWindow);
  EXPECT_EQ(windows.FindWindowByClass(className.c_str()), platform::kNoWindow);
  EXPECT_EQ(windows.CreateMainWindow("no-such-class", "Sorvani", 640, 480), platform::kNoWindow);
  // The same class a second time is refused, as the system refuses it.
  EXPECT_FALSE(windows.RegisterWindowClass(platform::WindowClass{className.c_str(), RecordingProc, 0}));
}

TEST_F(Win32WindowTest, WindowRequestsActOnTheRealWindow) {
  const platform::WindowHandle window = windows.CreateMainWindow(className.c_str(), "Sorvani", 640, 480);
  HWND native = windows.NativeWindow(window);
  ASSERT_NE(native, nullptr);
  windows.ShowWindow(window, platform::ShowCommand::kShow);
  EXPECT_TRUE(IsWindowVisible(native));
  // Minimized through Win32 directly, so IsMinimized is shown to read the real window.
  ShowWindow(native, SW_MINIMIZE);
  EXPECT_TRUE(windows.IsMinimized(window));
  windows.ShowWindow(window, platform::ShowCommand::kRestore);
  EXPECT_FALSE(windows.IsMinimized(window));

  EXPECT_TRUE(windows.SetTopmost(window, true));
  EXPECT_NE(GetWindowLongW(native, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_TRUE(windows.SetTopmost(window, false));
  EXPECT_EQ(GetWindowLongW(native, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

  // The window is shrunk first so that SetClientSize has something to change.
  SetWindowPos(native, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_TRUE(windows.SetClientSize(window, 640, 480));
  RECT frame;
  GetWindowRect(native, &frame);
  EXPECT_EQ(frame.right - frame.left, 640 + 2 * GetSystemMetrics(SM_CXFRAME));

  windows.DetachInputMethod(window);
  const int shown = windows.ShowCursor(true);
  // ShowCursor returns the display counter, which one hide lowers by exactly one.
  EXPECT_EQ(windows.ShowCursor(false), shown - 1);

  windows.ShowWindow(window, platform::ShowCommand::kHide);
  EXPECT_FALSE(IsWindowVisible(native));
  EXPECT_TRUE(windows.DestroyWindow(window));
  // A second destroy of the same handle is refused.
  EXPECT_FALSE(windows.DestroyWindow(window));
  // Takes out of the queue the quit that RecordingProc posted on destruction, which would
  // otherwise stay there.
  Pump();
}

TEST_F(Win32WindowTest, WindowsLeftOpenCloseWithTheServiceUnheardByTheGame) {
  const std::string otherClass = className + "-left-open";
  HWND native = nullptr;
  {
    // This service goes out of scope at the closing brace with its window still open; heard is
    // cleared first so any message its destruction sends would show.
    Win32WindowSystem other;
    ASSERT_TRUE(other.RegisterWindowClass(platform::WindowClass{otherClass.c_str(), RecordingProc, 0}));
    native = other.NativeWindow(other.CreateMainWindow(otherClass.c_str(), "Sorvani", 640, 480));
    ASSERT_NE(native, nullptr);
    heard.clear();
  }
  EXPECT_FALSE(IsWindow(native));
  EXPECT_TRUE(heard.empty()) << "heard message " << heard.front().message;
  // The class went with it, so another service can take the name again.
  Win32WindowSystem again;
  EXPECT_TRUE(again.RegisterWindowClass(platform::WindowClass{otherClass.c_str(), RecordingProc, 0}));
}

}  // namespace
