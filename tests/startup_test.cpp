// Start-up and shutdown of the whole program on the fake backend: the order of the steps in the
// run log, a second copy, the integrity check, the settings read, and the F1 and F4 keys.
#include <gtest/gtest.h>

#include <fstream>

#include "app/app.h"
#include "app/program.h"
#include "app/program_image.h"
#include "app/rega.h"
#include "app/score_ranking.h"
#include "gfx/gfx.h"
#include "scenes/scenes.h"
#include "test_support.h"

namespace {

// Fixture that drives the whole program on the fake backend; tests either call RunProgram directly
// when no window should appear, or Run when frames must pass before closing.
class StartupTest : public GameTest {
 protected:
  // Starts each test from an empty ranking, so the score checks see only what a stored "scoredata"
  // block puts in.
  StartupTest() { scoreRanking = ScoreRanking{}; }

  // Writes a DWORD under the settings key in the fake registry before the run, where the program's
  // settings read picks it up.
  void StoreDword(const char* name, std::uint32_t value) { backend.registry.PutDword(kSettingsKeyPath, name, value); }

  // Runs the program; once its window is up, activates it, moves time on and, after the given
  // number of presented frames, runs `script` (default: close the window).
  int Run(const char* commandLine, int frames = 2, std::function<void()> script = nullptr) {
    // Latch so the script and the close are posted once, although the hook fires on every empty
    // queue until the program exits.
    bool done = false;
    backend.window.OnEmptyQueue([=, &done] {
      // Nothing happens until window 1 exists, so runs that stop before creating the main window
      // simply return.
      if (!backend.window.Find(1)) return;
      // Posts activation while appState.active is 0, so the program sees itself brought to the
      // front.
      if (appState.active == 0) backend.window.PostActivate(true);
      // Time moves one step per idle turn, so frame timing advances without a real clock.
      backend.clock.Advance(1);
      // Frames are counted by the fake device's presents; with the default of 2, the script and
      // close come after the second present.
      if (!done && backend.graphics.presents >= frames) {
        done = true;
        if (script) script();
        backend.window.PostClose();
      }
    });
    return RunProgram(commandLine);
  }
};

// "/D" turns the log on before any setting is read; the stored level 0 then turns it off, so the
// log stops at the settings-read line.
TEST_F(StartupTest, EarlyLogSwitchShowsTheStartUpLinesUntilTheStoredLevelTurnsItOff) {
  StoreDword("enable_debug_write", 0);
  EXPECT_EQ(Run("/D"), 0);
  EXPECT_EQ(LogMessages(), (std::vector<std::string>{
                               "多重起動チェック",
                               "-----",
                               "Linux ver.6.01.0 (#1 SMP Debian)",
                               "メモリ使用率：42%",
                               "物理メモリ：4294967296/8589934592 バイト",
                               "ページング：1073741824/2147483648 バイト",
                               "仮想メモリ：12884901888/17179869184 バイト",
                               "-----",
                               "設定とスコアデータの読み出し",
                           }));
  // The banner is the one line without a time stamp.
  const std::string text = ReadFileBytes("sorvani.log");
  // rfind at position 0 returns 0 only when the text starts with the banner, so this is a prefix
  // check.
  EXPECT_EQ(text.rfind("Sorvani Starting... [", 0), 0u) << text;
  std::size_t lines = 0;
  // Counts CRLF line ends; each logged message is one line, and the banner adds one more.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, LogMessages().size() + 1) << text;
}

TEST_F(StartupTest, NormalStartLogsEveryStepInOrderAndShutsDownCleanly) {
  StoreDword("enable_debug_write", 1);
  StoreDword("bWindowed", 1);
  EXPECT_EQ(Run(""), 0);
  auto log = LogMessages();
  const std::vector<std::string> expected = {
      "引数チェック(/S)",
      "起動ダイアログをスキップします",
      "HWPROBE32.LIBを呼び出します",
      "CPU: Fake Processor",
      "Cores: 2",
      "-----",
      "ログとスクリーンショットの保存先：プログラムのフォルダ",
      "引数チェック(/B)",
      "ウィンドウクラスを登録します",
      "ウィンドウを生成します",
      "ウインドウを表示します",
      "Direct3Dの初期化を開始します",
  };
  // Keeps the slice below from running past the end of a short log.
  ASSERT_GE(log.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + static_cast<long>(expected.size())), expected);
  // Index of the first matching line, or log.size() when the line is absent.
  auto find = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
  EXPECT_LT(find("Direct3Dの初期化を開始します"), find("DirectSoundの初期化を開始します"));
  EXPECT_LT(find("DirectSoundの初期化を開始します"), find("DirectInputの初期化を開始します"));
  EXPECT_LT(find("DirectInputの初期化を開始します"), find("ウィンドウのＺ座標を指定しています"));
  EXPECT_LT(find("ウィンドウのＺ座標を指定しています"), find("[oplogo]"));
  EXPECT_LT(find("[oplogo]"), find("メッセージループを開始します"));
  // The object-creation line must follow the input start line with nothing between them.
  EXPECT_EQ(find("DirectInputの初期化を開始します") + 1, find("DirectInputオブジェクト作成"));
  // No "svdata02.dat" here: sound starts, its load fails and the game goes on silent.
  EXPECT_LT(find("DirectSoundの初期化を開始します"), find("サウンドのロードに失敗。音なしモードで起動します"));
  EXPECT_LT(find("サウンドのロードに失敗。音なしモードで起動します"), find("DirectInputの初期化を開始します"));
  // Shutdown: input, sound, then the device.
  const auto loopEnd = find("メッセージループを終了します");
  // The destroy message is logged immediately before the loop ends.
  EXPECT_EQ(find("WM_DESTROY受信") + 1, loopEnd);
  // The seven lines after the loop's end: input devices and the input object are released first,
  // then the sound device.
  EXPECT_EQ(std::vector<std::string>(log.begin() + loopEnd + 1, log.begin() + loopEnd + 8),
            (std::vector<std::string>{"DirectInputデバイスを開放しています...", "キーボードデバイスを初期化中...",
                                      "ジョイスティックデバイスを初期化中...", "DirectInputを開放中...", "完了",
                                      "DirectSoundデバイスを開放しています...", "完了"}));
  // The device release comes only after those seven lines.
  EXPECT_LT(loopEnd + 7, find("Direct3Dを開放完了"));
  EXPECT_EQ(log.back(), "アプリケーションを終了します");
  // The window is made topmost at start and has that cleared on the way out.
  EXPECT_EQ(backend.log.Matching("Window::SetTopmost"),
            (std::vector<std::string>{"Window::SetTopmost(1,1)", "Window::SetTopmost(1,0)"}));
  EXPECT_FALSE(backend.instance.held);  // released at the end
  // "LastNormalBoot" is written only on a run that gets this far; the damaged-program test checks
  // that it is absent.
  EXPECT_NE(backend.registry.Get(kSettingsKeyPath, "LastNormalBoot"), nullptr);
}

TEST_F(StartupTest, SecondCopyRaisesTheFirstOrSaysItIsRunningAndExitsWithZero) {
  backend.instance.otherCopyRunning = true;
  backend.instance.otherCopyHasWindow = true;
  // Set directly, because the second copy stops before the settings read that would turn the log
  // on.
  appState.enable_debug_write = 1;
  // Stands for the running copy's log; the second copy must append to it, not truncate it.
  const std::string runningLog = "Sorvani Starting... [2026/ 3/ 7]\r\n[ 9:00:00.000] [title]\r\n";
  { std::ofstream("sorvani.log", std::ios::binary) << runningLog; }
  EXPECT_EQ(RunProgram(""), 0);
  EXPECT_EQ(backend.log.Count("Instance::RaiseRunningCopy(sorvani)"), 1u);
  // With the first copy's window present, it is raised and no message box is shown.
  EXPECT_TRUE(backend.dialogs.boxes.empty());
  // Added to the running copy's log, which stays as it was.
  EXPECT_EQ(ReadFileBytes("sorvani.log").rfind(runningLog, 0), 0u);
  EXPECT_EQ(LogMessages(),
            (std::vector<std::string>{"[title]", "多重起動チェック", "多重起動を検知しました。起動を中止します。"}));
  EXPECT_EQ(backend.log.Count("Window::CreateMainWindow"), 0u);

  // Without a window to raise, the second copy shows one OK box instead, and still exits with 0.
  backend.instance.otherCopyHasWindow = false;  // the first copy is still starting
  EXPECT_EQ(RunProgram(""), 0);
  ASSERT_EQ(backend.dialogs.boxes.size(), 1u);
  EXPECT_EQ(backend.dialogs.boxes[0].text, "すでに起動しています。");
  EXPECT_EQ(backend.dialogs.boxes[0].caption, "Sorvani");
  EXPECT_EQ(backend.dialogs.boxes[0].flags, platform::MB_OK);
}

TEST_F(StartupTest, RunningCopyComesToTheFrontWhenAskedWhileItRuns) {
  // One pending raise request; the running loop consumes it, leaving 0, and repaints window 1.
  backend.instance.raiseRequests = 1;
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(backend.instance.raiseRequests, 0);
  EXPECT_GE(backend.log.Count("Window::Invalidate(1)"), 1u);
}

TEST_F(StartupTest, DamagedExecutableStopsTheStartWithExitCodeOne) {
  { std::ofstream("sorvani", std::ios::binary) << "not a program"; }
  // Points the integrity check at a file whose contents are not a program image.
  backend.system.executablePath = (scratch / "sorvani").string();
  EXPECT_EQ(RunProgram(""), 1);
  ASSERT_EQ(backend.dialogs.boxes.size(), 1u);
  EXPECT_EQ(backend.dialogs.boxes[0].caption, "Sorvani");
  EXPECT_EQ(backend.log.Count("Window::CreateMainWindow"), 0u);
  // No "LastNormalBoot": the start stopped before it could be written.
  EXPECT_EQ(backend.registry.Get(kSettingsKeyPath, "LastNormalBoot"), nullptr);
}

TEST_F(StartupTest, WorkingDirectoryIsTheProgramsOwn) {
  std::filesystem::create_directory("game");
  { std::ofstream("game/sorvani", std::ios::binary) << kProgramImageMagic << std::string(60, '\0'); }
  WritePictureArchive("game/svdata01.dat");
  backend.system.executablePath = (scratch / "game" / "sorvani").string();
  EXPECT_EQ(Run("/d"), 0);
  // The log is written in the executable's folder, not in the directory the test started in.
  EXPECT_TRUE(std::filesystem::exists(scratch / "game" / "sorvani.log"));
  const auto* programFile = backend.registry.Get(kSettingsKeyPath, "ProgramFile");
  ASSERT_NE(programFile, nullptr);
  // "ProgramFile" holds the full path as a NUL-terminated string; the cast reads up to the first
  // NUL.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(programFile->bytes.data())), backend.system.executablePath);
}

TEST_F(StartupTest, StoredSettingsAreReadWithTheirRules) {
  StoreDword("NoSE", 1);
  StoreDword("NoBGM", 2);  // only exactly 1 turns a flag on
  // The string "1" sets halfRate.
  backend.registry.PutString(kSettingsKeyPath, "30fps", "1");
  // "1a" is not read as 1, so CpuIdle stays 0.
  backend.registry.PutString(kSettingsKeyPath, "CpuIdle", "1a");
  // A stored 0 is replaced by 30, as the check below shows.
  StoreDword("demowait", 0);
  StoreDword("integerScale", 1);
  // Like the flags, only exactly 1 turns smoothing on, so 3 leaves it off.
  StoreDword("smoothScale", 3);
  // Three bytes set entries 0 to 2 of the second table; entry 3 is checked to stay 0.
  backend.registry.Put(kSettingsKeyPath, "Buttons2", platform::REG_BINARY, {3, 0, 1});
  // 324 bytes is the length read into the ranking; the next test shows that 325 is not.
  std::vector<unsigned char> block(324, 0);
  block[8] = 0x10;  // table 0, place 0, score 16
  backend.registry.Put(kSettingsKeyPath, "scoredata", platform::REG_BINARY, block);
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(appState.NoSE, 1);
  EXPECT_EQ(appState.NoBGM, 0);
  EXPECT_EQ(appState.halfRate, 1);
  EXPECT_EQ(appState.CpuIdle, 0);
  EXPECT_EQ(appState.demowait, 30u);
  // The window comfort values reach the device.
  EXPECT_TRUE(graphics.d3dpp.integerScaling);
  EXPECT_FALSE(graphics.d3dpp.smoothScaling);
  EXPECT_EQ(appState.buttonTable1[2], 3);  // no "Buttons": the defaults stay
  EXPECT_EQ(appState.buttonTable2[0], 3);
  EXPECT_EQ(appState.buttonTable2[2], 1);
  EXPECT_EQ(appState.buttonTable2[3], 0);
  EXPECT_EQ(scoreRanking.tables[0][0].score, 16);
}

TEST_F(StartupTest, ScoreBlockLongerThanTheRankingIsNotReadAndTheRankingStartsEmpty) {
  // One byte longer than the ranking: the block is skipped whole, not read in part.
  std::vector<unsigned char> block(325, 0);
  block[8] = 0x10;  // table 0, place 0, score 16
  backend.registry.Put(kSettingsKeyPath, "scoredata", platform::REG_BINARY, block);
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(scoreRanking.tables[0][0].score, 0);
  // The too-long value is not rewritten or removed at shutdown.
  EXPECT_EQ(backend.registry.Get(kSettingsKeyPath, "scoredata")->bytes, block);  // left as it was found
}

TEST_F(StartupTest, F1SwitchesModeBothWaysAndStoresIt) {
  StoreDword("enable_debug_write", 1);
  EXPECT_EQ(Run("/d", 2, [this] {
              backend.window.PostKeyDown(platform::VK_F1);
              backend.window.PostKeyDown(platform::VK_F1, true);  // a held key repeats the switch
            }),
            0);
  auto log = LogMessages();
  auto full = std::find(log.begin(), log.end(), "フルスクリーンモードへ切り替えます。");
  auto window = std::find(log.begin(), log.end(), "ウィンドウモードへ切り替えます。");
  ASSERT_NE(full, log.end());
  ASSERT_NE(window, log.end());
  EXPECT_LT(window, full);  // started full screen (the default), so the first F1 goes to a window
  // Two switches from the full-screen default end back at full screen, and that mode is stored.
  EXPECT_EQ(appState.bWindowed, 0);
  const auto* stored = backend.registry.Get(kSettingsKeyPath, "bWindowed");
  ASSERT_NE(stored, nullptr);
  // The low byte of the stored value holds the final mode.
  EXPECT_EQ(stored->bytes[0], 0);
  // Three devices: the first start and one per switch, each windowed as the mode says.
  auto devices = backend.log.Matching("Direct3D::CreateDevice");
  // One device for the start and one for each switch, the repeated key included.
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_NE(devices[0].find(",full,"), std::string::npos);
  EXPECT_NE(devices[1].find(",windowed,"), std::string::npos);
  EXPECT_NE(devices[2].find(",full,"), std::string::npos);
  // The client area is set to 640 by 480 once, on the only switch into window mode.
  EXPECT_EQ(backend.log.Count("Window::SetClientSize(1,640,480)"), 1u);
}

TEST_F(StartupTest, LauncherDecidesWhetherTheGameStarts) {
  // 0 means the launcher dialog is shown before the game.
  StoreDword("noOpeningDialog", 0);
  StoreDword("enable_debug_write", 1);
  // With no script queued, the fake dialog closes without "start", so the run ends with 1 and no
  // main window.
  EXPECT_EQ(Run(""), 1);  // closed without "start"
  auto log = LogMessages();
  EXPECT_NE(std::find(log.begin(), log.end(), "起動ダイアログを表示します"), log.end());
  EXPECT_EQ(log.back(), "ゲームを起動せずに終了します");
  EXPECT_EQ(backend.log.Count("Window::CreateMainWindow"), 0u);

  // The next modal dialog gets an OK click, which starts the game.
  backend.dialogs.QueueScript([](fake::FakeDialogs& dialogs, platform::WindowHandle dialog) {
    dialogs.Click(dialog, platform::IDOK);
  });
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(backend.log.Count("Window::CreateMainWindow"), 1u);

  // A failing dialog is treated like a close without "start".
  backend.faults.Fail("Dialogs::RunModal", 1, platform::E_FAIL);  // no display to show it on
  EXPECT_EQ(Run(""), 1);
  EXPECT_EQ(LogMessages().back(), "ゲームを起動せずに終了します");
  EXPECT_EQ(backend.log.Count("Window::CreateMainWindow"), 1u);  // still only the started run's window
}

TEST_F(StartupTest, SettingsSwitchShowsOnlyTheSettingsDialog) {
  StoreDword("enable_debug_write", 1);
  EXPECT_EQ(RunProgram("/s"), 0);
  ASSERT_EQ(backend.dialogs.finished.size(), 1u);
  // Only the settings dialog runs, with no owner, since no main window is ever made.
  EXPECT_EQ(backend.dialogs.finished[0].resourceId, 131);
  EXPECT_EQ(backend.dialogs.finished[0].owner, platform::kNoWindow);
  EXPECT_EQ(backend.log.Count("Window::CreateMainWindow"), 0u);
  auto log = LogMessages();
  EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
            (std::vector<std::string>{"引数チェック(/S)", "設定ダイアログを表示します"}));

  backend.faults.Fail("Dialogs::RunModal", 1, platform::E_FAIL);  // no display to show it on
  // The switch is read in upper case too; a dialog that cannot be shown gives exit code 1.
  EXPECT_EQ(RunProgram("/S"), 1);
}

TEST_F(StartupTest, F4DoesNothingWhileTheLogIsOff) {
  EXPECT_EQ(Run("", 2, [this] { backend.window.PostKeyDown(platform::VK_F4); }), 0);
  // With the log off, F4 neither turns screenshots on nor saves a bitmap.
  EXPECT_EQ(appState.screenshotOn, 0);
  EXPECT_TRUE(backend.graphics.savedBitmaps.empty());
}

TEST_F(StartupTest, F4StartsAndStopsScreenshotsWhileTheLogIsOn) {
  StoreDword("enable_debug_write", 1);
  int step = 0;  // F4 after the second frame, F4 and close after the fourth
  // Its own hook rather than Run, because the two presses fall after different frame counts.
  backend.window.OnEmptyQueue([this, &step] {
    if (!backend.window.Find(1)) return;
    if (appState.active == 0) backend.window.PostActivate(true);
    backend.clock.Advance(1);
    if (step == 0 && backend.graphics.presents >= 2) {
      step = 1;
      backend.window.PostKeyDown(platform::VK_F4);
    } else if (step == 1 && backend.graphics.presents >= 4) {
      step = 2;
      backend.window.PostKeyDown(platform::VK_F4);
      backend.window.PostClose();
    }
  });
  EXPECT_EQ(RunProgram("/d"), 0);
  // The second F4 turns screenshots off again before the close.
  EXPECT_EQ(appState.screenshotOn, 0);
  // Two bitmaps are saved while screenshots are on, between the two presses.
  EXPECT_EQ(backend.graphics.savedBitmaps.size(), 2u);
  auto log = LogMessages();
  EXPECT_NE(std::find(log.begin(), log.end(), "スクリーンショット開始"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "スクリーンショット中断"), log.end());
}

}  // namespace
