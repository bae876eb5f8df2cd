// A replay's run entered and compared: what watching and verifying share.
#include "game/game.h"
#include "game/play.h"
#include "replay/replay.h"

// Packs the weapons as first | second << 8, so weapons 1 and 2 give 0x0201. Enters play with the
// recorded entry type. On a data hash mismatch it returns false with the run entered but no
// playback started.
bool EnterReplayRun(platform::WindowHandle window, const Replay& replay) {
  const ReplayHeader& header = replay.header;
  StopReplayPlayback();
  gameRecord.weaponChoice = static_cast<std::uint16_t>(header.weapons[0] | header.weapons[1] << 8);
  PlayScene(window, header.entryType);
  // The L key decided the mode when it was flown; the recording decides it now.
  if (gameRecord.gameMode != header.gameMode) {
    gameRecord.gameMode = header.gameMode;
    RestartRun();
  }
  if (ReplayDataHash() != header.dataHash) return false;
  StartReplayPlayback(replay);
  return true;
}

namespace {

// Every compared value is widened to long, so one loop checks all of them.
struct Field {
  const char* name;
  long replayed, recorded;
};

}  // namespace

// Lists each differing field in order, joined by ", ". For score 100 against 120 it gives "score
// (replayed 100, recorded 120)". It returns an empty string when everything matches.
std::string ReplayResultDifferences(const ReplayResult& replayed, const ReplayResult& recorded) {
  const Field fields[] = {
      {"score", replayed.score[0], recorded.score[0]},
      {"score 2P", replayed.score[1], recorded.score[1]},
      {"stages cleared", replayed.stagesCleared, recorded.stagesCleared},
      {"time left", replayed.timeLeft, recorded.timeLeft},
      {"misses", replayed.misses[0], recorded.misses[0]},
      {"misses 2P", replayed.misses[1], recorded.misses[1]},
      {"frames", static_cast<long>(replayed.frames), static_cast<long>(recorded.frames)},
  };
  std::string differences;
  for (const Field& field : fields) {
    if (field.replayed == field.recorded) continue;
    if (!differences.empty()) differences += ", ";
    differences += std::string(field.name) + " (replayed " + std::to_string(field.replayed) + ", recorded " +
                   std::to_string(field.recorded) + ")";
  }
  return differences;
}

// The 2P fields appear only when playerCount is 2.
std::string DescribeReplayResult(const ReplayResult& result, int playerCount) {
  std::string text = "score " + std::to_string(result.score[0]);
  if (playerCount == 2) text += ", score 2P " + std::to_string(result.score[1]);
  text += ", stages cleared " + std::to_string(result.stagesCleared) + ", time left " +
          std::to_string(result.timeLeft) + ", misses " + std::to_string(result.misses[0]);
  if (playerCount == 2) text += ", misses 2P " + std::to_string(result.misses[1]);
  return text + ", frames " + std::to_string(result.frames);
}
