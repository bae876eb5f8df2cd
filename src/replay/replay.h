// Replays: every run's logical input, frame by frame, with its header and result, written when
// the run ends; read back, checked, and played through the play scene's input step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/handles.h"

struct PlayerInput;

// ---- The file ----
// Little-endian throughout. Header (50 bytes): magic "SVREPLAY", u16 format version, u8 flags,
// u8 entryType, u8 gameMode, u8 lunatic, u8 playerCount, u8 weapon 1P, u8 weapon 2P, u8 0,
// char[16] game version, u64 data hash, u32 recorded frames, u32 span count. Then the spans,
// 4 bytes each: u8 input 1P, u8 input 2P, u16 frames (1..65535). Trailer (24 bytes): i32 score
// 1P, i32 score 2P, i16 stages cleared, i16 time left, i16 misses 1P, i16 misses 2P, u32 frames
// of the run, u32 CRC-32 of every byte before it.
constexpr char kReplayMagic[8] = {'S', 'V', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr std::uint16_t kReplayFormatVersion = 1;
constexpr std::size_t kReplayHeaderSize = 50;
constexpr std::size_t kReplaySpanSize = 4;
constexpr std::size_t kReplayTrailerSize = 24;
constexpr const char* kReplayExtension = ".svreplay";
constexpr const char* kReplayFolder = "replays";
// Beside the replays: one line per one-player run that entered the ranking.
constexpr const char* kReplayRankingIndex = "ranking.txt";

// One frame's input of one player.
enum : std::uint8_t {
  REPLAY_SHOT = 1,
  REPLAY_UP = 2,
  REPLAY_DOWN = 4,
  REPLAY_LEFT = 8,
  REPLAY_RIGHT = 16,
  REPLAY_PAUSE = 32,
  REPLAY_INPUT_BITS = 63,
};
// Header flags.
enum : std::uint8_t { REPLAY_CUT_AT_LIMIT = 1 };

struct ReplayHeader {
  std::uint8_t flags;
  std::uint8_t entryType;
  std::uint8_t gameMode;
  std::uint8_t lunatic;
  std::uint8_t playerCount;
  std::uint8_t weapons[2];
  char gameVersion[16];  // zero-padded
  std::uint64_t dataHash;
};

struct ReplayResult {
  std::int32_t score[2];
  std::int16_t stagesCleared;
  std::int16_t timeLeft;
  std::int16_t misses[2];
  std::uint32_t frames;
};

// A stretch of frames with the same input for both players.
struct ReplaySpan {
  std::uint8_t input[2];
  std::uint16_t frames;
};
constexpr std::uint32_t kReplaySpanMaxFrames = 65535;

struct Replay {
  ReplayHeader header;
  std::vector<ReplaySpan> spans;
  std::uint32_t recordedFrames;
  ReplayResult result;
};

enum class ReplayError { kNone, kNotAReplay, kUnknownVersion, kDamaged, kCutShort };

// Reads a whole file's bytes; nothing is allocated beyond what the bytes hold.
ReplayError ParseReplay(const std::uint8_t* data, std::size_t size, Replay* replay);
// The file's bytes; spans come from a pointer so that the recorder needs no copy.
std::vector<std::uint8_t> SerializeReplay(const ReplayHeader& header, const ReplaySpan* spans, std::size_t spanCount,
                                          std::uint32_t recordedFrames, const ReplayResult& result);
std::uint32_t ReplayCrc32(const std::uint8_t* data, std::size_t size);
// What the refusal means, for the player ("not a replay", ...).
const char* ReplayErrorText(ReplayError error);

std::uint8_t ReplayInputBits(const PlayerInput& input);
PlayerInput ReplayInputOf(std::uint8_t bits);

// The stage-relevant part of the data pack: the sizes of the play pictures, which every bound
// and hit test uses. Read after the play set was loaded.
std::uint64_t ReplayDataHash();
// The header the game writes for the run that starts now.
ReplayHeader ReplayHeaderForRun();
// "2026-12-11_13-04-58_TRIAL_REN_0012345.svreplay": the run's end, mode, weapons, 1P score.
std::string ReplayFileName(const ReplayHeader& header, const ReplayResult& result, const platform::LocalTime& when);
const char* ReplayModeName(int gameMode);
const char* ReplayWeaponName(int weapon);

// ---- Recording, in the game ----
// Enough for hours of play even when the input changes on every frame.
constexpr std::size_t kReplaySpanCapacity = std::size_t{1} << 20;
// Makes the buffer once; from now on every run but the demonstration is written to folder.
void EnableReplayRecording(const std::string& folder, std::size_t spanCapacity = kReplaySpanCapacity);
void DisableReplayRecording();
// The play scene's hooks: a run has started (entry or go to start); one frame's input, as the
// frame used it; the run has ended (rankPlace 0..2 when a one-player run entered the ranking).
void ReplayRunStarts();
void RecordReplayFrame(const PlayerInput inputs[2]);
void ReplayRunEnds(int rankPlace);
// The file the last finished run was written to ("" when none was).
const std::string& LastReplayFile();

// ---- Playback ----
// The player's input for this frame from the replay being played (the first player's call
// moves to the next frame); false when nothing is being played.
bool ReplayedInput(int player, PlayerInput* input);
// The play scene must already have been entered for the replay's run: from its next frame the
// replay supplies the input. A recorder that is on records the replayed run as any other.
void StartReplayPlayback(const Replay& replay);
void StopReplayPlayback();
bool ReplayPlaybackActive();
// True once the run has ended during playback; its result then is the run's.
bool ReplayPlaybackFinished();
std::uint32_t ReplayPlaybackFrame();
const ReplayResult& ReplayPlaybackResult();
// The game record's result now (what the trailer holds when the run ends).
ReplayResult CurrentReplayResult(std::uint32_t frames);

// ---- Running a replay ----
// Enters the play scene for the replay's run as the weapon selection would, in its recorded
// mode, and starts playing it back; false (and nothing played) when the play pictures' sizes
// differ from the recording's data pack.
bool EnterReplayRun(platform::WindowHandle window, const Replay& replay);
// The result fields that differ, by name ("score", "misses 2P", ...), comma-separated; "" when
// none do.
std::string ReplayResultDifferences(const ReplayResult& replayed, const ReplayResult& recorded);
// "score 12345, stages cleared 3, time left -301, misses 2, frames 302" (2P fields with two players).
std::string DescribeReplayResult(const ReplayResult& result, int playerCount);
