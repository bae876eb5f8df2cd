// sorvani-replay watch: the game's window with the player's settings, the replay's input, and
// nothing written back.
#include "replay_watch.h"

#include <filesystem>

#include "app/app.h"
#include "app/frame_loop.h"
#include "app/settings_store.h"
#include "app/window_proc.h"
#include "game/game.h"
#include "gfx/gfx.h"
#include "input/input.h"
#include "platform/sdl/sdl_backend.h"
#include "replay_commands.h"
#include "scenes/scenes.h"
#include "sound/sound.h"

namespace {

namespace fs = std::filesystem;

// While Tab is held, kFastFrames is the total number of frames run for each drawn one.
constexpr std::uint32_t kVkTab = 0x09;
constexpr int kFastFrames = 4;

// The player's settings, read as they are; whatever the game writes back (the F1 choice, a
// ranking entry) is dropped, and a missing key is not made.
class ReadOnlyRegistry final : public platform::Registry {
 public:
  explicit ReadOnlyRegistry(platform::Registry& stored) : stored_(stored) {}
  platform::LSTATUS OpenKey(const char* path, platform::RegistryKey* out) override {
    return stored_.OpenKey(path, out);
  }
  // Forwards to OpenKey, so a missing key is never made; the caller gets whatever OpenKey returns
  // for it.
  platform::LSTATUS CreateKey(const char* path, platform::RegistryKey* out) override {
    return stored_.OpenKey(path, out);
  }
  platform::LSTATUS CloseKey(platform::RegistryKey key) override { return stored_.CloseKey(key); }
  platform::LSTATUS QueryValue(platform::RegistryKey key, const char* name, std::uint32_t* type, void* data,
                               std::uint32_t* size) override {
    return stored_.QueryValue(key, name, type, data, size);
  }
  // Reports success without storing anything, so the game goes on as if its write had landed.
  platform::LSTATUS SetValue(platform::RegistryKey, const char*, std::uint32_t, const void*, std::uint32_t) override {
    return platform::ERROR_SUCCESS;
  }

 private:
  platform::Registry& stored_;
};

class WatchBackend final : public platform::Backend {
 public:
  // Only Settings is replaced; every other service is the SDL backend's own.
  explicit WatchBackend(platform::sdl::SdlBackend& sdl) : sdl_(sdl), registry_(sdl.Settings()) {}
  platform::WindowSystem& Windows() override { return sdl_.Windows(); }
  platform::Clock& Time() override { return sdl_.Time(); }
  platform::Graphics& Gfx() override { return sdl_.Gfx(); }
  platform::Sound& Audio() override { return sdl_.Audio(); }
  platform::Input& Controls() override { return sdl_.Controls(); }
  platform::Registry& Settings() override { return registry_; }
  platform::Dialogs& Boxes() override { return sdl_.Boxes(); }
  platform::Instance& SingleInstance() override { return sdl_.SingleInstance(); }
  platform::System& Machine() override { return sdl_.Machine(); }

 private:
  platform::sdl::SdlBackend& sdl_;
  ReadOnlyRegistry registry_;
};

// The high bit, 0x8000, of GetKeyState marks the key as down.
bool Held(std::uint32_t virtualKey) { return (platform::Controls().GetKeyState(virtualKey) & 0x8000) != 0; }

struct Watched {
  bool stopped = false;  // by Esc or the window's close
  // Counts frames run through RunFrame; fast-forwarded frames are not counted.
  int drawn = 0;
};

// The run's frames at the game's pace until it ends, Esc or the window's close.
Watched PlayUntilTheEnd() {
  Watched watched;
  platform::WindowSystem& windows = platform::Windows();
  platform::Clock& clock = platform::Time();
  platform::Message message;
  // Frames are paced by elapsed milliseconds since this stamp.
  std::uint32_t lastFrame = clock.Milliseconds();
  while (currentScene == PlayScene && !ReplayPlaybackFinished()) {
    // Pending messages are handled one per pass before any frame, so input and window events are
    // not held up by playback.
    if (windows.PeekMessage(&message)) {
      const bool escape = message.message == platform::WM_KEYDOWN && message.wParam == platform::VK_ESCAPE;
      if (message.message == platform::WM_QUIT || escape) {
        watched.stopped = true;
        return watched;
      }
      windows.DispatchMessage(message);
      continue;
    }
    const std::uint32_t now = clock.Milliseconds();
    // Unsigned subtraction stays correct across the millisecond counter's wrap: lastFrame
    // 0xFFFFFFF0 and now 0x10 give 32.
    if (now - lastFrame < kFrameInterval) {
      // Waits for a message instead of spinning until the frame interval has passed.
      windows.WaitMessage(1);
      continue;
    }
    lastFrame = now;
    // Esc is also checked by key state, so a held key stops playback even with no key-down message
    // pending.
    if (Held(platform::VK_ESCAPE)) {
      watched.stopped = true;
      return watched;
    }
    // Fast forward: the extra frames run as the half-rate option's undrawn ones do.
    const int extra = Held(kVkTab) ? kFastFrames - 1 : 0;
    for (int i = 0; i < extra && currentScene == PlayScene && !ReplayPlaybackFinished(); ++i) {
      // The player's half-rate and render flags are saved and restored around each step, so the
      // extra frames are not drawn and RunFrame sees the player's own values.
      const std::uint8_t halfRate = appState.halfRate;
      const std::uint8_t render = appState.renderThisFrame;
      appState.halfRate = 1;
      appState.renderThisFrame = 0;
      PlayScene(appState.mainWindow, SCENE_STEP);
      appState.halfRate = halfRate;
      appState.renderThisFrame = render;
    }
    // Checked again because the extra frames may have ended the run or left the play scene.
    if (currentScene == PlayScene && !ReplayPlaybackFinished()) {
      RunFrame();
      ++watched.drawn;
    }
  }
  return watched;
}

}  // namespace

// Reads the Linux /proc link to this program; when it cannot be read, the answer is ".".
std::string ReplayProgramFolder() {
  std::error_code failed;
  const fs::path self = fs::read_symlink("/proc/self/exe", failed);
  return failed ? std::string(".") : self.parent_path().string();
}

int WatchReplay(const std::string& file, std::ostream& out, std::ostream& err) {
  Replay replay{};
  if (!LoadReplayFile(file, &replay, err)) return kReplayUnusable;

  platform::sdl::SdlBackend sdl;
  std::string error;
  if (!sdl.Init(&error)) {
    err << "sorvani-replay: cannot open a display: " << error << "\n";
    return kReplayUnusable;
  }
  WatchBackend backend(sdl);
  platform::InstallBackend(&backend);
  std::error_code ignored;
  // A failed switch is ignored, and the current folder is kept.
  fs::current_path(ReplayProgramFolder(), ignored);
  ReadStartupSettings();
  // The run log is the game's: a replay adds nothing to it.
  appState.enable_debug_write = 0;

  // This stays kReplayUnusable unless the replay is entered and played.
  int exitCode = kReplayUnusable;
  platform::WindowSystem& windows = platform::Windows();
  windows.RegisterWindowClass(platform::WindowClass{"sorvani", MainWindowProc, 107});
  appState.mainWindow = windows.CreateMainWindow("sorvani", "Sorvani", 640, 480);
  if (appState.mainWindow == platform::kNoWindow) {
    err << "sorvani-replay: the window could not be made\n";
  } else {
    windows.ShowWindow(appState.mainWindow, platform::ShowCommand::kShow);
    if (platform::Failed(InitDirect3D(appState.mainWindow, true, true))) {
      err << "sorvani-replay: the display device could not be made\n";
    } else {
      InitSound(appState.mainWindow);
      InitInput(appState.mainWindow);
      appState.active = 1;
      if (!EnterReplayRun(appState.mainWindow, replay)) {
        err << file << ": recorded with another data pack (the play pictures here differ)\n";
      } else {
        // BeginPeriod and EndPeriod are paired around playback only.
        platform::Time().BeginPeriod(1);
        const Watched watched = PlayUntilTheEnd();
        platform::Time().EndPeriod(1);
        out << file << ": " << (watched.stopped ? "stopped at frame " : "played to its end, frame ")
            << ReplayPlaybackFrame() << " of " << replay.recordedFrames << ", " << watched.drawn << " drawn\n";
        // 0 both when stopped by Esc or the window's close and when played to the end.
        exitCode = 0;
      }
      // Teardown runs in the reverse order of setup, and only for the parts that were made.
      StopReplayPlayback();
      ReleaseInput();
      ReleaseSound();
    }
    ReleaseDirect3D();
  }
  // The backend is uninstalled before backend and sdl go out of scope, so the global never points
  // at destroyed objects.
  platform::InstallBackend(nullptr);
  return exitCode;
}
