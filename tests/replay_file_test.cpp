// The replay file: its exact bytes, and every refusal of a file that is foreign, newer, damaged
// or cut short.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

#include "game/play.h"
#include "replay/replay.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Every field not set here stays zero, which is why the expected layout shows flags, mode and
// lunatic as 0; the version text takes 7 of its 16 bytes and the rest are zero padding.
ReplayHeader SampleHeader() {
  ReplayHeader header{};
  header.entryType = 1;
  header.playerCount = 1;
  header.weapons[0] = 2;
  std::strcpy(header.gameVersion, "1,0,2,2");
  header.dataHash = 0x1122334455667788ull;
  return header;
}

// The two spans cover 300 + 2 = 302 frames, the recorded count that Sample passes to
// SerializeReplay. Each span is written as two input bytes followed by its frame count, so shot+up
// comes out as 3, 0 and pause as 32, 0.
const ReplaySpan kSampleSpans[] = {{{REPLAY_SHOT | REPLAY_UP, 0}, 300}, {{REPLAY_PAUSE, 0}, 2}};

// timeLeft is negative on purpose, so the two-byte field must carry the sign: -301 is written as
// 0xD3, 0xFE.
ReplayResult SampleResult() {
  ReplayResult result{};
  result.score[0] = 12345;
  result.stagesCleared = 3;
  result.timeLeft = -301;
  result.misses[0] = 2;
  result.frames = 302;
  return result;
}

Bytes Sample() { return SerializeReplay(SampleHeader(), kSampleSpans, 2, 302, SampleResult()); }

// Writes little-endian, low byte first: 302 becomes 0x2E, 0x01, 0, 0. Bytes at through at + 3 must
// already exist.
void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
// A deliberate edit that keeps the checksum right.
void Reseal(Bytes& bytes) { PutU32(bytes, bytes.size() - 4, ReplayCrc32(bytes.data(), bytes.size() - 4)); }

// 0xCBF43926 is the standard CRC-32 check value for "123456789", so this pins the polynomial,
// start value and final xor in one step.
TEST(ReplayFileTest, TheChecksumIsTheCommonCrc32) {
  const char* text = "123456789";
  EXPECT_EQ(ReplayCrc32(reinterpret_cast<const std::uint8_t*>(text), 9), 0xCBF43926u);
}

// Offsets here are the ones the refusal cases poke: entry at 11, lunatic at 13, players at 14,
// first weapon at 15, recorded frames at 42 and span count at 46. The spans start at 50.
TEST(ReplayFileTest, WritesTheLayoutByteForByte) {
  Bytes expected = {'S', 'V', 'R', 'E', 'P', 'L', 'A', 'Y', 1, 0,  // magic, version 1
                    0, 1, 0, 0, 1, 2, 0, 0,                           // flags, entry, mode, lunatic, players, weapons, 0
                    '1', ',', '0', ',', '2', ',', '2', 0, 0, 0, 0, 0, 0, 0, 0, 0,
                    0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11,  // data hash
                    0x2E, 0x01, 0, 0, 2, 0, 0, 0,                    // 302 frames in 2 spans
                    3, 0, 0x2C, 0x01, 32, 0, 2, 0,                   // shot+up for 300, pause for 2
                    0x39, 0x30, 0, 0, 0, 0, 0, 0,                    // scores 12345 and 0
                    3, 0, 0xD3, 0xFE, 2, 0, 0, 0,                    // stages 3, time -301, misses 2 and 0
                    0x2E, 0x01, 0, 0,                                // frames of the run
                    0, 0, 0, 0};
  // Reseal writes the CRC of everything before the last four bytes into those four bytes, so the
  // expected checksum comes from ReplayCrc32 and is not typed in by hand.
  Reseal(expected);
  EXPECT_EQ(Sample(), expected);
  // 50 header bytes, plus 2 spans of 4 bytes, plus a 24-byte trailer gives the 82 bytes listed
  // above.
  EXPECT_EQ(expected.size(), kReplayHeaderSize + 2 * kReplaySpanSize + kReplayTrailerSize);
}

TEST(ReplayFileTest, ReadsBackWhatWasWritten) {
  const Bytes bytes = Sample();
  Replay replay{};
  ASSERT_EQ(ParseReplay(bytes.data(), bytes.size(), &replay), ReplayError::kNone);
  EXPECT_EQ(replay.header.entryType, 1);
  EXPECT_EQ(replay.header.weapons[0], 2);
  EXPECT_STREQ(replay.header.gameVersion, "1,0,2,2");
  EXPECT_EQ(replay.header.dataHash, 0x1122334455667788ull);
  EXPECT_EQ(replay.recordedFrames, 302u);
  ASSERT_EQ(replay.spans.size(), 2u);
  EXPECT_EQ(replay.spans[0].input[0], REPLAY_SHOT | REPLAY_UP);
  EXPECT_EQ(replay.spans[0].frames, 300);
  EXPECT_EQ(replay.spans[1].input[0], REPLAY_PAUSE);
  EXPECT_EQ(replay.result.score[0], 12345);
  EXPECT_EQ(replay.result.timeLeft, -301);
  EXPECT_EQ(replay.result.misses[0], 2);
  EXPECT_EQ(replay.result.frames, 302u);
}

// spoil edits a fresh copy of the sample in place; error is what ParseReplay must then return.
struct Refusal {
  const char* what;
  std::function<void(Bytes&)> spoil;
  ReplayError error;
};

// Edits that are not resealed break the checksum and come back as kDamaged. The span count edit
// still yields kCutShort, so the length it implies is checked before the checksum. Resealed edits
// get past the checksum and reach the content checks.
TEST(ReplayFileTest, RefusesEveryFileItCannotUse) {
  const std::size_t spans = kReplayHeaderSize;
  const Refusal cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }, ReplayError::kNotAReplay},
      {"another magic", [](Bytes& b) { b[0] = 'X'; }, ReplayError::kNotAReplay},
      {"a text file", [](Bytes& b) { b.assign({'h', 'e', 'l', 'l', 'o', '\n'}); }, ReplayError::kNotAReplay},
      {"version 2", [](Bytes& b) { b[8] = 2; }, ReplayError::kUnknownVersion},
      {"version 0", [](Bytes& b) { b[8] = 0; }, ReplayError::kUnknownVersion},
      {"magic only", [](Bytes& b) { b.resize(8); }, ReplayError::kCutShort},
      {"half a header", [](Bytes& b) { b.resize(30); }, ReplayError::kCutShort},
      {"in the spans", [spans](Bytes& b) { b.resize(spans + 5); }, ReplayError::kCutShort},
      {"no checksum", [](Bytes& b) { b.resize(b.size() - 4); }, ReplayError::kCutShort},
      {"one byte short", [](Bytes& b) { b.pop_back(); }, ReplayError::kCutShort},
      {"a huge span count", [](Bytes& b) { PutU32(b, 46, 0xFFFFFFFFu); }, ReplayError::kCutShort},
      {"a byte too many", [](Bytes& b) { b.push_back(0); }, ReplayError::kDamaged},
      {"a flipped input bit", [spans](Bytes& b) { b[spans] ^= REPLAY_RIGHT; }, ReplayError::kDamaged},
      {"a changed score", [](Bytes& b) { b[b.size() - 24] ^= 1; }, ReplayError::kDamaged},
      {"a changed checksum", [](Bytes& b) { b.back() ^= 0x80; }, ReplayError::kDamaged},
      // Sealed again, as a hand-made file would be: the checksum adds up, the contents do not.
      {"a huge frame count", [](Bytes& b) { PutU32(b, 42, 0xFFFFFFFFu), Reseal(b); }, ReplayError::kDamaged},
      {"an empty span", [spans](Bytes& b) { b[spans + 2] = b[spans + 3] = 0, Reseal(b); }, ReplayError::kDamaged},
      {"an unknown input bit", [spans](Bytes& b) { b[spans] |= 64, Reseal(b); }, ReplayError::kDamaged},
      {"a second player's input alone", [spans](Bytes& b) { b[spans + 1] = REPLAY_SHOT, Reseal(b); },
       ReplayError::kDamaged},
      {"the demonstration's entry", [](Bytes& b) { b[11] = 3, Reseal(b); }, ReplayError::kDamaged},
      {"two players in a one-player entry", [](Bytes& b) { b[14] = 2, Reseal(b); }, ReplayError::kDamaged},
      {"a weapon 3", [](Bytes& b) { b[15] = 3, Reseal(b); }, ReplayError::kDamaged},
      {"lunatic in a trial", [](Bytes& b) { b[13] = 1, Reseal(b); }, ReplayError::kDamaged},
      {"fewer run frames than recorded", [](Bytes& b) { PutU32(b, b.size() - 8, 301), Reseal(b); },
       ReplayError::kDamaged},
  };
  // recordedFrames is set to 77 beforehand, so any partial write by a refused parse shows up.
  for (const Refusal& refusal : cases) {
    SCOPED_TRACE(refusal.what);
    Bytes bytes = Sample();
    refusal.spoil(bytes);
    Replay replay{};
    replay.recordedFrames = 77;
    EXPECT_EQ(ParseReplay(bytes.data(), bytes.size(), &replay), refusal.error);
    EXPECT_EQ(replay.recordedFrames, 77u) << "a refused file leaves the replay as it was";
  }
}

// With REPLAY_CUT_AT_LIMIT set, the rule from the last refusal case no longer holds: 900000 run
// frames against 302 recorded is accepted.
TEST(ReplayFileTest, ACutRecordingMayHaveFewerFramesThanItsRun) {
  ReplayHeader header = SampleHeader();
  header.flags = REPLAY_CUT_AT_LIMIT;
  ReplayResult result = SampleResult();
  result.frames = 900000;
  const Bytes bytes = SerializeReplay(header, kSampleSpans, 2, 302, result);
  Replay replay{};
  ASSERT_EQ(ParseReplay(bytes.data(), bytes.size(), &replay), ReplayError::kNone);
  EXPECT_EQ(replay.result.frames, 900000u);
  EXPECT_EQ(replay.recordedFrames, 302u);
}

// Every value from 0 through REPLAY_INPUT_BITS must survive the trip to the logical input and back
// unchanged.
TEST(ReplayFileTest, InputBitsKeepEveryLogicalInput) {
  for (unsigned bits = 0; bits <= REPLAY_INPUT_BITS; ++bits) {
    EXPECT_EQ(ReplayInputBits(ReplayInputOf(static_cast<std::uint8_t>(bits))), bits);
  }
}

// The name is the time, then the mode word, then the weapons joined by '-', then the score padded
// to seven digits. Mode 0 gives TRIAL and mode 2 gives LUNATIC; weapons 0, 1 and 2 give REN, KAN
// and SPEED.
TEST(ReplayFileTest, NamesSortByTimeAndShowTheRun) {
  ReplayHeader header = SampleHeader();
  header.weapons[0] = 0;
  ReplayResult result = SampleResult();
  platform::LocalTime when;
  when.year = 2026;
  when.month = 12;
  when.day = 11;
  when.hour = 13;
  when.minute = 4;
  when.second = 58;
  EXPECT_EQ(ReplayFileName(header, result, when), "2026-12-11_13-04-58_TRIAL_REN_0012345.svreplay");
  header.entryType = 5;
  header.gameMode = 2;
  header.playerCount = 2;
  header.weapons[0] = 1;
  header.weapons[1] = 2;
  result.score[0] = 7;
  EXPECT_EQ(ReplayFileName(header, result, when), "2026-12-11_13-04-58_LUNATIC_KAN-SPEED_0000007.svreplay");
}

}  // namespace
