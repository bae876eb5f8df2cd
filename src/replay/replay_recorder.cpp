// Recording a run into the buffer made at start, writing it when the run ends, and playing a
// replay back through the play scene's input step.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/app.h"
#include "game/play.h"
#include "gfx/gfx.h"
#include "platform/backend.h"
#include "replay/replay.h"
#include "resources/version_record.h"

namespace {

namespace fs = std::filesystem;

// Holds one run's recording. The span buffer is allocated by EnableReplayRecording, not during
// play, so RecordReplayFrame only writes into it. spanCount spans are filled out of capacity, each
// run-length encoding one input pair. recording is true from ReplayRunStarts to ReplayRunEnds.
// lastFile stays empty until a replay has been written.
struct Recorder {
  std::string folder;
  std::unique_ptr<ReplaySpan[]> spans;
  std::size_t capacity = 0;
  std::size_t spanCount = 0;
  std::uint32_t frames = 0;  // of the run, recorded or not
  bool recording = false;
  ReplayHeader header{};
  std::string lastFile;
};
Recorder recorder;

// Walks the replay span by span: usedInSpan counts frames already handed out from spans[span],
// current holds this frame's two input bytes, and result is captured once when the run ends. The
// Replay is pointed to, not owned, so it must outlive playback.
struct Playback {
  const Replay* replay = nullptr;
  std::size_t span = 0;
  std::uint32_t usedInSpan = 0;
  std::uint32_t frame = 0;
  std::uint8_t current[2] = {};
  bool finished = false;
  ReplayResult result{};
};
Playback playback;

// Written whole beside its final name, then renamed over it: a reader never sees half a file.
bool WriteAtomically(const fs::path& path, const void* data, std::size_t size) {
  // For example, run.x is written as run.x.tmp first.
  const fs::path temporary = path.string() + ".tmp";
  {
    // The enclosing block closes the stream before the rename below; checking after the flush
    // makes a failed write or flush return false.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.flush();
    if (!out) return false;
  }
  std::error_code failed;
  // An existing file at path is replaced by the rename.
  fs::rename(temporary, path, failed);
  if (failed) fs::remove(temporary, failed);
  return !failed;
}

// A missing or unreadable file gives an empty string, so the first ranking note starts a fresh
// index.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two runs can end within the same second only in tests, but a replay is never overwritten.
fs::path FreeName(const fs::path& folder, const std::string& name) {
  fs::path path = folder / name;
  const std::string stem = path.stem().string();
  // Tries "-2", "-3" and so on after the stem: if x and x-2 both exist, the result is x-3.
  for (int n = 2; fs::exists(path); ++n) path = folder / (stem + "-" + std::to_string(n) + kReplayExtension);
  return path;
}

// Appends one tab-separated line (file name, mode, first player's weapon and 1-based place, so
// place 0 is written as 1), then rewrites the whole index.
void NoteRanking(const fs::path& folder, const std::string& fileName, const ReplayHeader& header, int place) {
  const fs::path index = folder / kReplayRankingIndex;
  std::string lines = ReadWhole(index);
  lines += fileName + "\t" + ReplayModeName(header.gameMode) + "\t" + ReplayWeaponName(header.weapons[0]) + "\t" +
           std::to_string(place + 1) + "\n";
  WriteAtomically(index, lines.data(), lines.size());
}

void WriteRun(int rankPlace) {
  const ReplayResult result = CurrentReplayResult(recorder.frames);
  std::uint32_t recorded = 0;
  // The spans' frames add up to recorder.frames unless REPLAY_CUT_AT_LIMIT stopped recording
  // early; the result below keeps the full count either way.
  for (std::size_t i = 0; i < recorder.spanCount; ++i) recorded += recorder.spans[i].frames;
  const std::vector<std::uint8_t> bytes =
      SerializeReplay(recorder.header, recorder.spans.get(), recorder.spanCount, recorded, result);
  std::error_code failed;
  const fs::path folder = recorder.folder;
  // If the folder cannot be made, the write below fails and is logged.
  fs::create_directories(folder, failed);
  const fs::path path = FreeName(folder, ReplayFileName(recorder.header, result, platform::Time().Now()));
  // On failure lastFile keeps its earlier value.
  if (!WriteAtomically(path, bytes.data(), bytes.size())) {
    WriteDebugLog(("リプレイを保存できませんでした：" + path.string()).c_str());
    return;
  }
  recorder.lastFile = path.string();
  WriteDebugLog(("リプレイを保存しました：" + recorder.lastFile).c_str());
  // A negative rankPlace, or any two-player run, adds no ranking line.
  if (rankPlace >= 0 && recorder.header.playerCount == 1)
    NoteRanking(folder, path.filename().string(), recorder.header, rankPlace);
}

}  // namespace

// A header stores this value, and EnterReplayRun refuses a replay whose value differs, since
// picture sizes enter play's hit tests.
std::uint64_t ReplayDataHash() {
  // FNV-1a over each play picture's id and size.
  std::uint64_t hash = 14695981039346656037ull;
  // Feeds a value low byte first: 0x00000102 mixes in 0x02, 0x01, 0x00, 0x00.
  const auto mix = [&hash](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      hash ^= (value >> (8 * i)) & 0xFF;
      hash *= 1099511628211ull;
    }
  };
  for (const PictureId* id = kPlayPictureSet; *id != kPictureListEnd; ++id) {
    mix(static_cast<std::uint32_t>(*id));
    mix(static_cast<std::uint32_t>(PictureWidth(*id)));
    mix(static_cast<std::uint32_t>(PictureHeight(*id)));
  }
  return hash;
}

ReplayHeader ReplayHeaderForRun() {
  ReplayHeader header{};
  header.entryType = static_cast<std::uint8_t>(gameRecord.entryType);
  header.gameMode = static_cast<std::uint8_t>(gameRecord.gameMode);
  header.lunatic = gameRecord.gameMode == MODE_LUNATIC ? 1 : 0;
  header.playerCount = static_cast<std::uint8_t>(gameRecord.playerCount);
  header.weapons[0] = gameRecord.players[0].weapon;
  header.weapons[1] = gameRecord.playerCount == 2 ? gameRecord.players[1].weapon : 0;
  if (const VersionRecord* version = ProgramVersionRecord())
    std::strncpy(header.gameVersion, version->fileVersion, sizeof header.gameVersion - 1);
  header.dataHash = ReplayDataHash();
  return header;
}

// For one-player runs the second player's fields are zero, so leftover values in players[1] never
// make two results differ.
ReplayResult CurrentReplayResult(std::uint32_t frames) {
  ReplayResult result{};
  const bool two = gameRecord.playerCount == 2;
  result.score[0] = gameRecord.players[0].score;
  result.score[1] = two ? gameRecord.players[1].score : 0;
  result.stagesCleared = gameRecord.stagesCleared;
  result.timeLeft = gameRecord.timeLeft;
  result.misses[0] = gameRecord.players[0].missCount;
  result.misses[1] = two ? gameRecord.players[1].missCount : 0;
  result.frames = frames;
  return result;
}

// The buffer is reallocated only when the capacity changes. Any recording under way is dropped
// unwritten. A capacity of 0 leaves every run unrecorded.
void EnableReplayRecording(const std::string& folder, std::size_t spanCapacity) {
  recorder.folder = folder;
  if (recorder.capacity != spanCapacity) {
    recorder.spans.reset(new ReplaySpan[spanCapacity]);
    recorder.capacity = spanCapacity;
  }
  recorder.recording = false;
  recorder.lastFile.clear();
}

void DisableReplayRecording() { recorder = Recorder{}; }

const std::string& LastReplayFile() { return recorder.lastFile; }

void ReplayRunStarts() {
  recorder.recording = false;
  // Runs with entry type 3 are never recorded.
  if (recorder.capacity == 0 || gameRecord.entryType == 3) return;
  recorder.recording = true;
  recorder.spanCount = 0;
  recorder.frames = 0;
  recorder.header = ReplayHeaderForRun();
}

// Equal input pairs on consecutive frames extend the last span: A, A, A, B gives {A,3}, {B,1}. A
// span that has reached kReplaySpanMaxFrames starts a new one with the same pair.
void RecordReplayFrame(const PlayerInput inputs[2]) {
  if (!recorder.recording) return;
  ++recorder.frames;
  // Past the cut, only the frame count goes on, so the written result covers the whole run.
  if ((recorder.header.flags & REPLAY_CUT_AT_LIMIT) != 0) return;
  const std::uint8_t first = ReplayInputBits(inputs[0]);
  const std::uint8_t second = recorder.header.playerCount == 2 ? ReplayInputBits(inputs[1]) : 0;
  if (recorder.spanCount > 0) {
    ReplaySpan& last = recorder.spans[recorder.spanCount - 1];
    if (last.input[0] == first && last.input[1] == second && last.frames < kReplaySpanMaxFrames) {
      ++last.frames;
      return;
    }
  }
  // A full buffer ends the recording; the run itself plays on, and its file says where it stopped.
  if (recorder.spanCount == recorder.capacity) {
    recorder.header.flags |= REPLAY_CUT_AT_LIMIT;
    return;
  }
  recorder.spans[recorder.spanCount++] = ReplaySpan{{first, second}, 1};
}

void ReplayRunEnds(int rankPlace) {
  // finished makes the capture happen once, counting the frames handed out so far.
  if (playback.replay != nullptr && !playback.finished) {
    playback.result = CurrentReplayResult(playback.frame);
    playback.finished = true;
  }
  if (!recorder.recording) return;
  recorder.recording = false;
  // Entered and restarted before its first frame (a replay's mode set right): no run to keep.
  if (recorder.frames > 0) WriteRun(rankPlace);
}

// Returns false when nothing is playing, so the caller keeps the live input. Only player 0's call
// advances the replay; player 1's call reads the pair it set. So each frame, player 0 must be
// asked first, or player 1 gets the previous frame's byte.
bool ReplayedInput(int player, PlayerInput* input) {
  if (playback.replay == nullptr) return false;
  if (player == 0 && !playback.finished) {
    const std::vector<ReplaySpan>& spans = playback.replay->spans;
    // Skips exhausted spans, and spans of zero frames.
    while (playback.span < spans.size() && playback.usedInSpan >= spans[playback.span].frames) {
      ++playback.span;
      playback.usedInSpan = 0;
    }
    // Past the recording's end the players hold nothing.
    if (playback.span < spans.size()) {
      playback.current[0] = spans[playback.span].input[0];
      playback.current[1] = spans[playback.span].input[1];
      ++playback.usedInSpan;
    } else {
      playback.current[0] = playback.current[1] = 0;
    }
    ++playback.frame;
  }
  *input = ReplayInputOf(playback.current[player == 0 ? 0 : 1]);
  return true;
}

void StartReplayPlayback(const Replay& replay) {
  playback = Playback{};
  playback.replay = &replay;
}

void StopReplayPlayback() { playback = Playback{}; }
bool ReplayPlaybackActive() { return playback.replay != nullptr; }
bool ReplayPlaybackFinished() { return playback.finished; }
std::uint32_t ReplayPlaybackFrame() { return playback.frame; }
const ReplayResult& ReplayPlaybackResult() { return playback.result; }
