// Verifying a replay: a bot's run through all thirty stages flown again from its recorded input,
// as sorvani-replay verify does, against real time at the game's 58.8 frames a second.
// The bot needs more time than the clock gives, so the clock is topped up before every frame,
// while recording and while replaying alike; the replay still decides every move.
//   ./replay_verify_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/app.h"
#include "balance_run.h"
#include "game/game.h"
#include "game/play.h"
#include "gfx/gfx.h"
#include "input/input.h"
#include "platform/fake/fake_backend.h"
#include "replay/replay.h"
#include "scenes/scenes.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFramesPerSecond = 1000.0 / 17;
constexpr int kFrameLimit = 30 * 6000;

class ThirtyStages {
 public:
  ThirtyStages() {
    char pattern[] = "/tmp/sorvani-bench-XXXXXX";
    directory_ = mkdtemp(pattern);
    fs::copy_file(fs::path(SORVANI_DATA_DIR) / kPictureArchive, directory_ / kPictureArchive);
    fs::current_path(directory_);
    backend_.window.RegisterWindowClass(platform::WindowClass{"sorvani", nullptr, 0});
    window_ = backend_.window.CreateMainWindow("sorvani", "Sorvani", 640, 480);
    InitDirect3D(window_, true, true);
    inputState.keyboardOnly = true;
    Record();
  }
  ~ThirtyStages() {
    StopReplayPlayback();
    DisableReplayRecording();
    ReleaseDirect3D();
    ResetInput();
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }

  // One whole verification; the frames it flew.
  int Verify() {
    EnterReplayRun(window_, replay_);
    int frames = 0;
    while (!ReplayPlaybackFinished() && ReplayPlaybackFrame() < replay_.recordedFrames) {
      gameRecord.timeLeft = kClockStart;
      PlayScene(window_, SCENE_STEP);
      backend_.graphics.ClearDraws();
      backend_.log.Clear();
      ++frames;
    }
    StopReplayPlayback();
    return frames;
  }
  int StagesCleared() const { return replay_.result.stagesCleared; }

 private:
  void Record() {
    EnableReplayRecording((directory_ / kReplayFolder).string());
    PlayScene(window_, 1);
    balance::Bot bot(0);
    static const std::uint32_t kKeys[5] = {platform::VK_SPACE, platform::VK_UP, platform::VK_DOWN, platform::VK_LEFT,
                                           platform::VK_RIGHT};
    for (int frame = 0; frame < kFrameLimit && currentScene == PlayScene; ++frame) {
      const PlayerInput input = bot.Decide();
      const bool held[5] = {input.shot, input.up, input.down, input.left, input.right};
      for (int i = 0; i < 5; ++i) backend_.input.SetVirtualKey(kKeys[i], held[i]);
      gameRecord.timeLeft = kClockStart;
      PlayScene(window_, SCENE_STEP);
      backend_.graphics.ClearDraws();
      backend_.log.Clear();
    }
    // A bot that got stuck ends its run where it is.
    if (currentScene == PlayScene) PlayScene(window_, 1);
    std::ifstream in(LastReplayFile(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ParseReplay(bytes.data(), bytes.size(), &replay_);
    DisableReplayRecording();
  }

  fake::FakeBackend backend_;
  fs::path directory_;
  platform::WindowHandle window_ = platform::kNoWindow;
  Replay replay_{};
};

void BM_VerifyThirtyStageRun(benchmark::State& state) {
  ThirtyStages run;
  int frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    frames = run.Verify();
    const auto end = std::chrono::steady_clock::now();
    const double took = std::chrono::duration<double>(end - start).count();
    seconds += took;
    state.SetIterationTime(took);
  }
  state.counters["frames"] = frames;
  state.counters["stages_cleared"] = run.StagesCleared();
  state.counters["times_real_time"] =
      static_cast<double>(frames) * static_cast<double>(state.iterations()) / kFramesPerSecond / seconds;
}
BENCHMARK(BM_VerifyThirtyStageRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
