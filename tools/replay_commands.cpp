// sorvani-replay info and verify.
#include "replay_commands.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/app.h"
#include "game/game.h"
#include "gfx/gfx.h"
#include "platform/fake/fake_backend.h"
#include "scenes/scenes.h"

namespace {

namespace fs = std::filesystem;

// Maps the header's entry types to labels; 3, and any other value not listed, shows as "unknown".
const char* EntryName(int entryType) {
  switch (entryType) {
    case 1: return "one player";
    case 2: return "two players";
    case 4: return "one player, extra";
    case 5: return "two players, extra";
    default: return "unknown";
  }
}

// Gives 16 lowercase hex digits, zero-padded, so 0xabc becomes "0000000000000abc"; 24 bytes holds
// the 16 digits and the terminator.
std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

}  // namespace

// Reads the whole file into memory and hands it to ParseReplay. A failed open and a parse refusal
// both write "PATH: reason" on err.
bool LoadReplayFile(const std::string& path, Replay* replay, std::ostream& err) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err << path << ": cannot be read\n";
    return false;
  }
  // The extra parentheses make this a variable definition instead of a function declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const ReplayError error = ParseReplay(bytes.data(), bytes.size(), replay);
  if (error == ReplayError::kNone) return true;
  err << path << ": " << ReplayErrorText(error) << "\n";
  return false;
}

// Returns kReplayUnusable when the file fails to load, and otherwise kReplayMatches after
// printing; info never reports a mismatch.
int ReplayInfo(const std::string& path, std::ostream& out, std::ostream& err) {
  Replay replay{};
  if (!LoadReplayFile(path, &replay, err)) return kReplayUnusable;
  const ReplayHeader& header = replay.header;
  const ReplayResult& result = replay.result;
  // The second weapon, score and miss count are printed only when playerCount is exactly 2.
  const bool two = header.playerCount == 2;
  out << "file: " << path << "\n"
      << "format version: " << kReplayFormatVersion << "\n"
      << "game version: " << header.gameVersion << "\n"
      << "data hash: " << Hex(header.dataHash) << "\n"
      << "entry type: " << int{header.entryType} << " (" << EntryName(header.entryType) << ")\n"
      << "mode: " << ReplayModeName(header.gameMode) << "\n"
      << "lunatic: " << (header.lunatic != 0 ? "yes" : "no") << "\n"
      << "players: " << int{header.playerCount} << "\n"
      << "weapons: " << ReplayWeaponName(header.weapons[0]);
  if (two) out << " " << ReplayWeaponName(header.weapons[1]);
  out << "\n"
      << "recorded frames: " << replay.recordedFrames << " in " << replay.spans.size() << " spans";
  if ((header.flags & REPLAY_CUT_AT_LIMIT) != 0) out << " (the recording stopped at its limit)";
  out << "\n"
      << "score: " << result.score[0];
  if (two) out << " " << result.score[1];
  out << "\n"
      << "stages cleared: " << result.stagesCleared << "\n"
      << "time left: " << result.timeLeft << "\n"
      << "misses: " << result.misses[0];
  if (two) out << " " << result.misses[1];
  out << "\n"
      << "frames: " << result.frames << "\n";
  return kReplayMatches;
}

// Returns kReplayMatches, kReplayMismatch, or kReplayUnusable when the file, the pack or the
// device cannot be used.
int ReplayVerify(const std::string& path, const std::string& dataFolder, std::ostream& out, std::ostream& err) {
  Replay replay{};
  if (!LoadReplayFile(path, &replay, err)) return kReplayUnusable;
  // A cut recording is refused, because its frames end before the run does.
  if ((replay.header.flags & REPLAY_CUT_AT_LIMIT) != 0) {
    err << path << ": the recording stopped at its limit before the run ended; it can be watched, not verified\n";
    return kReplayUnusable;
  }
  const fs::path pack = fs::path(dataFolder) / kPictureArchive;
  if (!fs::exists(pack)) {
    err << path << ": no data pack to fly it with (" << pack.string() << " is missing)\n";
    return kReplayUnusable;
  }

  // The game reads its pack from the working folder; the fake backend keeps everything else in
  // memory, so the player's settings, ranking and run log stay as they are.
  const fs::path previous = fs::current_path();
  // From here on, every path restores the previous working folder before returning.
  fs::current_path(dataFolder);
  fake::FakeBackend backend;
  backend.window.RegisterWindowClass(platform::WindowClass{"sorvani", nullptr, 0});
  const platform::WindowHandle window = backend.window.CreateMainWindow("sorvani", "Sorvani", 640, 480);
  // The verdict stays "unusable" when the device cannot be made or the run cannot be entered.
  int verdict = kReplayUnusable;
  if (InitDirect3D(window, true, true) != platform::S_OK) {
    err << path << ": the test backend's device could not be made\n";
  } else if (!EnterReplayRun(window, replay)) {
    err << path << ": recorded with another data pack (the play pictures in " << pack.string() << " differ)\n";
  } else {
    // Steps until playback reports the end or the recorded frames run out. Draws and log lines are
    // cleared each step, so they do not pile up.
    while (!ReplayPlaybackFinished() && ReplayPlaybackFrame() < replay.recordedFrames) {
      PlayScene(window, SCENE_STEP);
      backend.graphics.ClearDraws();
      backend.log.Clear();
    }
    const bool ended = ReplayPlaybackFinished();
    // When the run has not ended, the state at the last played frame is compared with the trailer.
    const ReplayResult replayed = ended ? ReplayPlaybackResult() : CurrentReplayResult(ReplayPlaybackFrame());
    std::string differences = ReplayResultDifferences(replayed, replay.result);
    // Prefixing the missing end means a run that outlasts its frames is never counted as verified,
    // even if every other field matches.
    if (!ended) differences = "end (the run goes on after the recorded frames)" + (differences.empty() ? "" : ", " + differences);
    out << path << ": replayed " << DescribeReplayResult(replayed, replay.header.playerCount) << "\n";
    if (differences.empty()) {
      out << path << ": verified\n";
      verdict = kReplayMatches;
    } else {
      out << path << ": does not match its recording: " << differences << "\n";
      verdict = kReplayMismatch;
    }
  }
  // Cleanup runs after all three outcomes: playback first, then the device.
  StopReplayPlayback();
  ReleaseDirect3D();
  fs::current_path(previous);
  return verdict;
}
