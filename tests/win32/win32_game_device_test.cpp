// The game's own device code on Direct3D 9: start-up with the opening logo pictures of the real
// data pack, frames, and recovery from a real lost device, every other service faked.
#include <gtest/gtest.h>

// The boundary's headers come first: <windows.h> defines its result codes' names as macros.
#include "app/app.h"
#include "app/frame_loop.h"
#include "app/output_paths.h"
#include "game/game.h"
#include "gfx/gfx.h"
#include "input/input.h"
#include "platform/fake/fake_backend.h"
#include "platform/win32/win32_graphics.h"
#include "scenes/scenes.h"
#include "sound/sound.h"

#include <objbase.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The fake backend with the real drawing system in its place, on a real window of its own
// behind the fake main window's handle.
class DrawingBackend final : public fake::FakeBackend, public platform::win32::NativeWindows {
 public:
  platform::Graphics& Gfx() override { return real; }
  HWND NativeWindow(platform::WindowHandle handle) const override { return handle == gameWindow ? hwnd : nullptr; }

  platform::win32::Win32Graphics real{*this};
  platform::WindowHandle gameWindow = platform::kNoWindow;
  HWND hwnd = nullptr;
};

class Win32GameDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    previousDirectory = std::filesystem::current_path();
    scratch = std::filesystem::temp_directory_path() /
              ("sorvani-wingfx-" + std::to_string(GetCurrentProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(scratch);
    std::filesystem::copy_file(std::filesystem::path(SORVANI_DATA_DIR) / kPictureArchive, scratch / kPictureArchive,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::current_path(scratch);
    ResetAppState();
    ResetDebugLog();
    ChooseOutputDirectory();
    ResetScenes();
    ResetPlayScene();
    ReleaseDirect3D();
    ResetInput();
    ResetPictureTable();
    ResetSound();

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"sorvani-game-device-test";
    RegisterClassW(&windowClass);
    backend.hwnd = CreateWindowW(L"sorvani-game-device-test", L"Sorvani", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(backend.hwnd, nullptr);
    backend.window.RegisterWindowClass(platform::WindowClass{"sorvani", nullptr, 0});
    backend.gameWindow = backend.window.CreateMainWindow("sorvani", "Sorvani", 640, 480);
    appState.mainWindow = backend.gameWindow;
    appState.enable_debug_write = 1;
  }

  void TearDown() override {
    ReleaseDirect3D();
    ResetPictureTable();
    if (backend.hwnd) DestroyWindow(backend.hwnd);
    std::filesystem::current_path(previousDirectory);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    CoUninitialize();
  }

  // The run log holds the line (given in UTF-8; the file is in Shift-JIS) this many times.
  int Logged(const std::string& line) {
    std::ifstream file("sorvani.log", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    wchar_t wide[256];
    char shiftJis[512];
    const int units = MultiByteToWideChar(CP_UTF8, 0, line.c_str(), -1, wide, 256);
    const int bytes = WideCharToMultiByte(932, 0, wide, units, shiftJis, sizeof shiftJis, nullptr, nullptr);
    if (units == 0 || bytes == 0) ADD_FAILURE() << "cannot convert " << line;
    const std::string wanted = "] " + std::string(shiftJis) + "\r\n";
    int count = 0;
    for (std::size_t at = log.find(wanted); at != std::string::npos; at = log.find(wanted, at + 1)) ++count;
    return count;
  }

  bool LogoPicturesLoaded() {
    for (const PictureId* id = kOpeningLogoPictureSet; *id != kPictureListEnd; ++id) {
      if (!PictureTexture(*id)) return false;
    }
    return true;
  }

  DrawingBackend backend;
  std::filesystem::path previousDirectory;
  std::filesystem::path scratch;
};

TEST_F(Win32GameDeviceTest, WindowedStartLoadsTheLogoPicturesAndDrawsFrames) {
  appState.bWindowed = 1;
  ASSERT_EQ(InitDirect3D(backend.gameWindow, true, true), S_OK);
  EXPECT_TRUE(backend.dialogs.boxes.empty());
  EXPECT_EQ(Logged("CreateDeviceを呼び出し成功"), 1) << "the first combination, HAL with mixed processing";
  EXPECT_EQ(Logged("CreateDevice呼び出し失敗"), 0);
  EXPECT_EQ(Logged("Direct3D初期化処理終了"), 1);
  EXPECT_EQ(Logged("大フォント作成完了"), 1);
  EXPECT_TRUE(LogoPicturesLoaded());
  for (int frame = 0; frame < 3; ++frame) RunFrame();
  EXPECT_EQ(graphics.pDevice->TestCooperativeLevel(), S_OK);
  EXPECT_EQ(Logged("デバイスの消失を検知しました。復帰を試みます"), 0);
}

// Direct3D loses a full-screen device when its application is switched away from. The game
// waits while it stays lost and resets it, reloading the pictures, once it can.
TEST_F(Win32GameDeviceTest, FullScreenLossIsRecoveredByTheGame) {
  if (GetSystemMetrics(SM_CXSCREEN) != 640 || GetSystemMetrics(SM_CYSCREEN) != 480) {
    GTEST_SKIP() << "the game's full screen is 640x480; this display has no such mode";
  }
  appState.bWindowed = 0;
  ASSERT_EQ(InitDirect3D(backend.gameWindow, true, true), S_OK);
  RunFrame();
  platform::Texture* before = PictureTexture(kOpeningLogoPictureSet[0]);
  ASSERT_NE(before, nullptr);

  SendMessageW(backend.hwnd, WM_ACTIVATEAPP, FALSE, 0);
  RunFrame();
  RunFrame();
  EXPECT_EQ(Logged("D3DERR_DEVICELOST"), 2) << "one wait per lost frame";
  EXPECT_EQ(Logged("デバイスをリセット"), 0);
  EXPECT_EQ(PictureTexture(kOpeningLogoPictureSet[0]), before) << "kept while the device is merely lost";

  SendMessageW(backend.hwnd, WM_ACTIVATEAPP, TRUE, 0);
  RunFrame();
  EXPECT_EQ(Logged("デバイスをリセット"), 1);
  EXPECT_EQ(Logged("d3dpp.Windowed != TRUE"), 1);
  EXPECT_EQ(Logged("画像セットのリロードを行います"), 1);
  EXPECT_TRUE(backend.dialogs.boxes.empty()) << backend.dialogs.boxes.front().text;
  EXPECT_TRUE(LogoPicturesLoaded());
  EXPECT_EQ(graphics.pDevice->TestCooperativeLevel(), S_OK);
  RunFrame();
  EXPECT_EQ(Logged("デバイスの消失を検知しました。復帰を試みます"), 3) << "no loss after the reset";
}

}  // namespace
