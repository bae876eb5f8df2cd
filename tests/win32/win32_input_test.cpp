// Input on the Windows backend, on DirectInput itself: the keyboard device reads keys sent to
// the system while its window is in front, the key state of the keyboard-only mode follows the
// thread's messages, and acquisition and joystick enumeration answer as DirectInput does.
#include "platform/win32/win32_input.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/input.h"

namespace {

using platform::InputDevice;

class OneWindow final : public platform::win32::NativeWindows {
 public:
  HWND NativeWindow(platform::WindowHandle handle) const override { return handle == 1 ? window : nullptr; }
  HWND window = nullptr;
};

HWND MakeWindow(const wchar_t* title) {
  static const ATOM windowClass = [] {
    WNDCLASSW description{};
    description.lpfnWndProc = DefWindowProcW;
    description.hInstance = GetModuleHandleW(nullptr);
    description.lpszClassName = L"sorvani-input-test";
    return RegisterClassW(&description);
  }();
  HWND window = CreateWindowExW(0, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(windowClass)), title,
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  return window;
}

// Messages are what move the thread's key state and the window's activation along.
void Pump(int milliseconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  do {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < until);
}

// Keys by DirectInput scan code, as the hardware sends them: codes from 0x80 are extended keys.
void SendScanCode(std::uint8_t code, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wScan = code & 0x7F;
  input.ki.dwFlags = KEYEVENTF_SCANCODE | (code & 0x80 ? KEYEVENTF_EXTENDEDKEY : 0) | (down ? 0 : KEYEVENTF_KEYUP);
  ASSERT_EQ(SendInput(1, &input, sizeof input), 1u);
}

void SendVirtualKey(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  ASSERT_EQ(SendInput(1, &input, sizeof input), 1u);
}

// xdotool run from inside Wine, which starts Unix programs as they are (though it does not
// hand back their exit codes); false when it is not there.
bool RunXdotool(const std::string& arguments) {
  const char* program = "Z:\\usr\\bin\\xdotool";
  if (GetFileAttributesA(program) == INVALID_FILE_ATTRIBUTES) return false;
  std::string command = std::string(program) + " " + arguments;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE nowhere = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;  // the window ids search prints are no business of the test log
  startup.hStdOutput = nowhere;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  const bool started =
      CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  if (started) {
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(nowhere);
  return started;
}

class Win32InputTest : public ::testing::Test {
 protected:
  // One window for the suite: Wine takes seconds to destroy the window in front.
  static void SetUpTestSuite() { suiteWindow = MakeWindow(L"input test"); }
  static void TearDownTestSuite() { DestroyWindow(suiteWindow); }

  void SetUp() override {
    windows.window = suiteWindow;
    ASSERT_NE(windows.window, nullptr);
    BringForward(windows.window);
  }
  void TearDown() override {
    keyboard.reset();
    directInput.reset();
    // Keys a failed test left down would be held in the next one.
    for (std::uint8_t code : {platform::DIK_Z, platform::DIK_LEFT, platform::DIK_RCONTROL, platform::DIK_NUMPAD9})
      SendScanCode(code, false);
    SendVirtualKey('X', false);
    SendVirtualKey(VK_SHIFT, false);
    Pump(20);
  }

  static void BringForward(HWND window) {
    SetForegroundWindow(window);
    SetFocus(window);
    Pump(150);
  }

  // The keyboard as the game sets it up: its format, exclusive in the foreground, acquired.
  void OpenKeyboard() {
    ASSERT_EQ(input.CreateDirectInput(platform::kDirectInputVersion, &directInput), platform::DI_OK);
    ASSERT_EQ(directInput->CreateKeyboard(&keyboard), platform::DI_OK);
    ASSERT_EQ(keyboard->SetDataFormat(platform::DataFormat::kKeyboard), platform::DI_OK);
    ASSERT_EQ(keyboard->SetCooperativeLevel(1, platform::DISCL_EXCLUSIVE | platform::DISCL_FOREGROUND),
              platform::DI_OK);
    ASSERT_EQ(keyboard->Acquire(), platform::DI_OK);
  }

  std::vector<int> HeldKeys() {
    std::uint8_t keys[platform::kKeyboardStateSize];
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), platform::DI_OK);
    std::vector<int> held;
    for (int i = 0; i < 256; ++i)
      if (keys[i] & 0x80) held.push_back(i);
    return held;
  }

  static inline HWND suiteWindow = nullptr;
  OneWindow windows;
  platform::win32::Win32Input input{windows};
  std::unique_ptr<platform::DirectInput> directInput;
  std::unique_ptr<InputDevice> keyboard;
};

TEST_F(Win32InputTest, KeyboardReadsTheScanCodesOfHeldKeys) {
  OpenKeyboard();
  EXPECT_EQ(HeldKeys(), std::vector<int>{});
  // A plain key, an extended arrow and the right-hand Ctrl, which differs from the left only
  // by being extended.
  for (std::uint8_t code : {platform::DIK_Z, platform::DIK_LEFT, platform::DIK_RCONTROL}) SendScanCode(code, true);
  Pump(100);
  EXPECT_EQ(HeldKeys(), (std::vector<int>{platform::DIK_Z, platform::DIK_RCONTROL, platform::DIK_LEFT}));
  SendScanCode(platform::DIK_Z, false);
  SendScanCode(platform::DIK_NUMPAD9, true);
  Pump(100);
  EXPECT_EQ(HeldKeys(), (std::vector<int>{platform::DIK_NUMPAD9, platform::DIK_RCONTROL, platform::DIK_LEFT}));
  for (std::uint8_t code : {platform::DIK_NUMPAD9, platform::DIK_LEFT, platform::DIK_RCONTROL})
    SendScanCode(code, false);
  Pump(100);
  EXPECT_EQ(HeldKeys(), std::vector<int>{});
}

// The whole way in: keys pressed on the X server, through Wine's X driver, to DirectInput.
TEST_F(Win32InputTest, KeyboardReadsKeysPressedOnTheDisplay) {
  OpenKeyboard();
  if (!RunXdotool("search --name \"^input test$\" windowfocus --sync")) GTEST_SKIP() << "no xdotool here";
  Pump(100);
  ASSERT_TRUE(RunXdotool("keydown x Right KP_Enter"));
  Pump(100);
  EXPECT_EQ(HeldKeys(), (std::vector<int>{platform::DIK_X, 0x9C, platform::DIK_RIGHT}));  // 0x9C: numpad Enter
  ASSERT_TRUE(RunXdotool("keyup x Right KP_Enter"));
  Pump(100);
  EXPECT_EQ(HeldKeys(), std::vector<int>{});
}

TEST_F(Win32InputTest, KeyStateFollowsTheMessagesThisThreadTook) {
  EXPECT_EQ(input.GetKeyState('X') & 0x8000, 0);
  SendVirtualKey('X', true);
  SendVirtualKey(VK_SHIFT, true);
  Pump(100);
  EXPECT_NE(input.GetKeyState('X') & 0x8000, 0);
  EXPECT_NE(input.GetKeyState(VK_SHIFT) & 0x8000, 0);
  EXPECT_EQ(input.GetKeyState('Z') & 0x8000, 0);
  SendVirtualKey('X', false);
  SendVirtualKey(VK_SHIFT, false);
  Pump(100);
  EXPECT_EQ(input.GetKeyState('X') & 0x8000, 0);
  EXPECT_EQ(input.GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(Win32InputTest, ReadsNeedAnAcquiredKeyboardAndTheGameFormat) {
  ASSERT_EQ(input.CreateDirectInput(platform::kDirectInputVersion, &directInput), platform::DI_OK);
  ASSERT_EQ(directInput->CreateKeyboard(&keyboard), platform::DI_OK);
  std::uint8_t keys[platform::kKeyboardStateSize];
  EXPECT_EQ(keyboard->Acquire(), platform::DIERR_INVALIDPARAM);  // no data format yet
  ASSERT_EQ(keyboard->SetDataFormat(platform::DataFormat::kKeyboard), platform::DI_OK);
  ASSERT_EQ(keyboard->SetCooperativeLevel(1, platform::DISCL_EXCLUSIVE | platform::DISCL_FOREGROUND), platform::DI_OK);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), platform::DIERR_NOTACQUIRED);
  ASSERT_EQ(keyboard->Acquire(), platform::DI_OK);
  EXPECT_EQ(keyboard->GetDeviceState(100, keys), platform::DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), platform::DI_OK);
  EXPECT_EQ(keyboard->Poll(), platform::DI_NOEFFECT);
  EXPECT_EQ(keyboard->Unacquire(), platform::DI_OK);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), platform::DIERR_NOTACQUIRED);
}

// The game re-acquires only after DIERR_INPUTLOST, so a keyboard taken by another window must
// say so, also when the game's own acquire came while that window was in front.
TEST_F(Win32InputTest, KeyboardTakenByAnotherWindowIsLostUntilAcquiredAgain) {
  OpenKeyboard();
  HWND other = MakeWindow(L"another window");
  BringForward(other);
  std::uint8_t keys[platform::kKeyboardStateSize];
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), platform::DIERR_INPUTLOST);
  EXPECT_TRUE(platform::Succeeded(keyboard->Unacquire()));
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), platform::DIERR_NOTACQUIRED);
  EXPECT_EQ(keyboard->Acquire(), platform::DIERR_OTHERAPPHASPRIO);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), platform::DIERR_INPUTLOST);
  BringForward(windows.window);
  EXPECT_EQ(keyboard->Acquire(), platform::DI_OK);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), platform::DI_OK);
  DestroyWindow(other);
}

// Wine under Xvfb has no pads, so here only the empty list and the refusal of an unknown id
// are seen; on a machine with pads each one is set up and read as the game does it.
TEST_F(Win32InputTest, AttachedJoysticksAreSetUpAsTheGameDoesAndUnknownIdsRefused) {
  ASSERT_EQ(input.CreateDirectInput(platform::kDirectInputVersion, &directInput), platform::DI_OK);
  std::vector<std::uint32_t> ids;
  EXPECT_EQ(directInput->EnumJoysticks([&ids](const platform::DeviceInstance& device) {
    ids.push_back(device.id);
    return true;
  }),
            platform::DI_OK);
  for (std::uint32_t id : ids) {
    SCOPED_TRACE(id);
    std::unique_ptr<InputDevice> pad;
    ASSERT_EQ(directInput->CreateDevice(id, &pad), platform::DI_OK);
    ASSERT_EQ(directInput->QueryPollableDevice(pad.get()), platform::DI_OK);
    ASSERT_EQ(pad->SetDataFormat(platform::DataFormat::kJoystick), platform::DI_OK);
    ASSERT_EQ(pad->SetCooperativeLevel(1, platform::DISCL_NONEXCLUSIVE | platform::DISCL_FOREGROUND), platform::DI_OK);
    for (platform::Axis axis : {platform::Axis::kX, platform::Axis::kY}) {
      ASSERT_EQ(pad->SetRange(axis, -1000, 1000), platform::DI_OK);
      ASSERT_EQ(pad->SetDeadZone(axis, 100), platform::DI_OK);
    }
    ASSERT_TRUE(platform::Succeeded(pad->Acquire()));
    EXPECT_TRUE(platform::Succeeded(pad->Poll()));
    platform::JoystickState state;
    ASSERT_EQ(pad->GetDeviceState(sizeof state, &state), platform::DI_OK);
    EXPECT_LE(std::abs(state.x), 1000);
    EXPECT_LE(std::abs(state.y), 1000);
  }
  std::unique_ptr<InputDevice> device;
  EXPECT_EQ(directInput->CreateDevice(static_cast<std::uint32_t>(ids.size() + 1), &device),
            platform::DIERR_DEVICENOTREG);
  EXPECT_EQ(device, nullptr);
  const std::uint32_t version = directInput->JoystickListVersion();
  EXPECT_EQ(directInput->JoystickListVersion(), version);  // nothing plugged in or out
}

TEST_F(Win32InputTest, AnUnknownVersionIsRefusedByDirectInput) {
  EXPECT_TRUE(platform::Failed(input.CreateDirectInput(0x0900, &directInput)));
  EXPECT_EQ(directInput, nullptr);
}

}  // namespace
