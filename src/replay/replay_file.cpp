// The replay file: its bytes written and read back, with every refusal a damaged or foreign file
// earns.
#include <array>
#include <cstdio>
#include <cstring>

#include "game/play.h"
#include "replay/replay.h"

namespace {

// The reflected CRC-32 table of the polynomial that zlib and PNG use, built at compile time; each
// entry is its byte value after eight shift-and-divide steps.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>* out) : out_(out) {}
  void U8(std::uint8_t value) { out_->push_back(value); }
  // Little-endian by writing the low half first: U16(0x1234) appends 0x34, then 0x12.
  void U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value));
    U8(static_cast<std::uint8_t>(value >> 8));
  }
  void U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value));
    U16(static_cast<std::uint16_t>(value >> 16));
  }
  void U64(std::uint64_t value) {
    U32(static_cast<std::uint32_t>(value));
    U32(static_cast<std::uint32_t>(value >> 32));
  }
  void Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out_->insert(out_->end(), bytes, bytes + size);
  }

 private:
  // Borrowed: the caller owns the vector and it must outlive the Writer.
  std::vector<std::uint8_t>* out_;
};

// The caller has checked that the bytes are there.
class Reader {
 public:
  // No size is kept, so every read relies on ParseReplay's length checks.
  explicit Reader(const std::uint8_t* data) : at_(data) {}
  std::uint8_t U8() { return *at_++; }
  std::uint16_t U16() {
    // The low byte is read in its own statement because the order of two calls in one expression
    // is unspecified and could swap the bytes.
    const std::uint16_t low = U8();
    return static_cast<std::uint16_t>(low | U8() << 8);
  }
  std::uint32_t U32() {
    const std::uint32_t low = U16();
    return low | static_cast<std::uint32_t>(U16()) << 16;
  }
  std::uint64_t U64() {
    const std::uint64_t low = U32();
    return low | static_cast<std::uint64_t>(U32()) << 32;
  }
  void Bytes(void* out, std::size_t size) {
    std::memcpy(out, at_, size);
    at_ += size;
  }

 private:
  const std::uint8_t* at_;
};

// What a checksum cannot tell: a file that adds up but holds no run the game could fly.
bool HoldsARun(const Replay& replay, std::uint64_t spanFrames) {
  const ReplayHeader& header = replay.header;
  // Entry types 1, 2, 4 and 5 are taken, 2 and 5 being the two-player ones; for example entry type
  // 5 needs playerCount 2, game mode 1 or 2, and lunatic 1 exactly when the mode is 2.
  const bool entryKnown = header.entryType == 1 || header.entryType == 2 || header.entryType == 4 ||
                          header.entryType == 5;
  const int players = header.entryType == 2 || header.entryType == 5 ? 2 : 1;
  if (!entryKnown || header.playerCount != players || header.gameMode > 2) return false;
  // Game mode 0 goes with entry types 1 and 2 and only with them.
  if ((header.gameMode == 0) != (header.entryType <= 2)) return false;
  if (header.lunatic != (header.gameMode == 2 ? 1 : 0)) return false;
  if (header.weapons[0] > 2 || header.weapons[1] > 2) return false;
  // The spans must account for every recorded frame.
  if (spanFrames != replay.recordedFrames) return false;
  const bool cut = (header.flags & REPLAY_CUT_AT_LIMIT) != 0;
  // A recording cut at the limit stopped before the run did, so the run may be longer; otherwise
  // the two counts must match.
  return cut ? replay.recordedFrames <= replay.result.frames : replay.recordedFrames == replay.result.frames;
}

}  // namespace

std::uint32_t ReplayCrc32(const std::uint8_t* data, std::size_t size) {
  // Standard initial value and final inversion; the bytes of "123456789" give 0xCBF43926.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> SerializeReplay(const ReplayHeader& header, const ReplaySpan* spans, std::size_t spanCount,
                                          std::uint32_t recordedFrames, const ReplayResult& result) {
  std::vector<std::uint8_t> bytes;
  // Reserved at the file's exact size: three spans make 50 + 12 + 24 = 86 bytes.
  bytes.reserve(kReplayHeaderSize + spanCount * kReplaySpanSize + kReplayTrailerSize);
  Writer out(&bytes);
  out.Bytes(kReplayMagic, sizeof kReplayMagic);
  out.U16(kReplayFormatVersion);
  out.U8(header.flags);
  out.U8(header.entryType);
  out.U8(header.gameMode);
  out.U8(header.lunatic);
  out.U8(header.playerCount);
  out.U8(header.weapons[0]);
  out.U8(header.weapons[1]);
  // Always 0; ParseReplay refuses any other value.
  out.U8(0);
  out.Bytes(header.gameVersion, sizeof header.gameVersion);
  out.U64(header.dataHash);
  out.U32(recordedFrames);
  out.U32(static_cast<std::uint32_t>(spanCount));
  for (std::size_t i = 0; i < spanCount; ++i) {
    out.U8(spans[i].input[0]);
    out.U8(spans[i].input[1]);
    out.U16(spans[i].frames);
  }
  // Signed fields go out as their two's-complement bits: a time left of -301 is written as 0xFED3.
  for (std::int32_t score : result.score) out.U32(static_cast<std::uint32_t>(score));
  out.U16(static_cast<std::uint16_t>(result.stagesCleared));
  out.U16(static_cast<std::uint16_t>(result.timeLeft));
  for (std::int16_t misses : result.misses) out.U16(static_cast<std::uint16_t>(misses));
  out.U32(result.frames);
  // The checksum covers the header, the spans and the first 20 trailer bytes, and goes last.
  out.U32(ReplayCrc32(bytes.data(), bytes.size()));
  return bytes;
}

ReplayError ParseReplay(const std::uint8_t* data, std::size_t size, Replay* replay) {
  // Checked first, so a file that does not start with the magic is kNotAReplay whatever its
  // length.
  if (size < sizeof kReplayMagic || std::memcmp(data, kReplayMagic, sizeof kReplayMagic) != 0)
    return ReplayError::kNotAReplay;
  // The version is read before the header's length is checked, so a file of another format version
  // is refused as unknown, not as cut short.
  if (size < sizeof kReplayMagic + 2) return ReplayError::kCutShort;
  Reader in(data + sizeof kReplayMagic);
  if (in.U16() != kReplayFormatVersion) return ReplayError::kUnknownVersion;
  if (size < kReplayHeaderSize) return ReplayError::kCutShort;

  Replay read{};
  ReplayHeader& header = read.header;
  header.flags = in.U8();
  header.entryType = in.U8();
  header.gameMode = in.U8();
  header.lunatic = in.U8();
  header.playerCount = in.U8();
  header.weapons[0] = in.U8();
  header.weapons[1] = in.U8();
  const std::uint8_t padding = in.U8();
  in.Bytes(header.gameVersion, sizeof header.gameVersion);
  header.dataHash = in.U64();
  read.recordedFrames = in.U32();
  const std::uint64_t spanCount = in.U32();
  // The count is only a claim: the file's own length decides, before anything is made for it.
  const std::uint64_t expected = kReplayHeaderSize + spanCount * kReplaySpanSize + kReplayTrailerSize;
  // spanCount is at most 2^32 - 1, so the 64-bit sum cannot overflow; two spans expect exactly 82
  // bytes, and any other length stops here before the spans are allocated.
  if (size < expected) return ReplayError::kCutShort;
  if (size > expected) return ReplayError::kDamaged;
  // The CRC is checked before the contents, so a changed byte anywhere is reported as damage
  // before any field is judged.
  if (ReplayCrc32(data, size - 4) != Reader(data + size - 4).U32()) return ReplayError::kDamaged;
  // The version text must end in a zero byte so that it is always a terminated string.
  if (padding != 0 || header.gameVersion[sizeof header.gameVersion - 1] != 0) return ReplayError::kDamaged;

  // in now stands at byte 50, where the spans begin.
  read.spans.resize(static_cast<std::size_t>(spanCount));
  std::uint64_t spanFrames = 0;
  for (ReplaySpan& span : read.spans) {
    span.input[0] = in.U8();
    span.input[1] = in.U8();
    span.frames = in.U16();
    // A zero-length span, or an input bit beyond the six defined ones, makes the file damaged.
    if (span.frames == 0 || ((span.input[0] | span.input[1]) & ~REPLAY_INPUT_BITS) != 0) return ReplayError::kDamaged;
    // One player's runs have no second player to hold anything.
    if (header.playerCount == 1 && span.input[1] != 0) return ReplayError::kDamaged;
    spanFrames += span.frames;
  }
  ReplayResult& result = read.result;
  for (std::int32_t& score : result.score) score = static_cast<std::int32_t>(in.U32());
  result.stagesCleared = static_cast<std::int16_t>(in.U16());
  result.timeLeft = static_cast<std::int16_t>(in.U16());
  for (std::int16_t& misses : result.misses) misses = static_cast<std::int16_t>(in.U16());
  result.frames = in.U32();
  if (!HoldsARun(read, spanFrames)) return ReplayError::kDamaged;
  *replay = std::move(read);
  return ReplayError::kNone;
}

const char* ReplayErrorText(ReplayError error) {
  switch (error) {
    case ReplayError::kNone: return "a replay";
    case ReplayError::kNotAReplay: return "not a replay";
    case ReplayError::kUnknownVersion: return "a replay format version this program does not know";
    case ReplayError::kDamaged: return "damaged (its checksum or contents do not add up)";
    case ReplayError::kCutShort: return "cut short";
  }
  // Reached only for a value outside the enumeration.
  return "unreadable";
}

std::uint8_t ReplayInputBits(const PlayerInput& input) {
  std::uint8_t bits = 0;
  if (input.shot) bits |= REPLAY_SHOT;
  if (input.up) bits |= REPLAY_UP;
  if (input.down) bits |= REPLAY_DOWN;
  if (input.left) bits |= REPLAY_LEFT;
  if (input.right) bits |= REPLAY_RIGHT;
  if (input.pause) bits |= REPLAY_PAUSE;
  return bits;
}

// The bits as recorded, priorities and all: the recorder saw the input after they were applied.
PlayerInput ReplayInputOf(std::uint8_t bits) {
  PlayerInput input{};
  input.shot = (bits & REPLAY_SHOT) != 0;
  input.up = (bits & REPLAY_UP) != 0;
  input.down = (bits & REPLAY_DOWN) != 0;
  input.left = (bits & REPLAY_LEFT) != 0;
  input.right = (bits & REPLAY_RIGHT) != 0;
  input.pause = (bits & REPLAY_PAUSE) != 0;
  return input;
}

const char* ReplayModeName(int gameMode) {
  switch (gameMode) {
    case 1: return "EXTRA";
    case 2: return "LUNATIC";
    // Unknown modes fall back to mode 0's name, and unknown weapons below to weapon 0's.
    default: return "TRIAL";
  }
}

const char* ReplayWeaponName(int weapon) {
  switch (weapon) {
    case 1: return "KAN";
    case 2: return "SPEED";
    default: return "REN";
  }
}

std::string ReplayFileName(const ReplayHeader& header, const ReplayResult& result, const platform::LocalTime& when) {
  char stamp[32];
  // The zero-padded date and time make file names sort in time order.
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", when.year, when.month, when.day, when.hour,
                when.minute, when.second);
  std::string weapons = ReplayWeaponName(header.weapons[0]);
  // Two-player runs join both weapons, such as "REN-SPEED" for weapons 0 and 2.
  if (header.playerCount == 2) weapons += std::string("-") + ReplayWeaponName(header.weapons[1]);
  char score[16];
  // Negative scores become 0; %07d pads to seven digits, so 12345 gives "0012345", and larger
  // scores just widen.
  std::snprintf(score, sizeof score, "%07d", result.score[0] < 0 ? 0 : result.score[0]);
  return std::string(stamp) + "_" + ReplayModeName(header.gameMode) + "_" + weapons + "_" + score + kReplayExtension;
}
