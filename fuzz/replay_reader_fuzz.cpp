// Any bytes as a replay file: the reader keeps to them, and whatever it accepts writes back to
// the very same bytes. Each input is tried as it is and with its checksum made right, so the
// fuzzer also reaches the checks behind the checksum.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "replay/replay.h"

namespace {

void Check(const std::uint8_t* data, std::size_t size) {
  Replay replay{};
  if (ParseReplay(data, size, &replay) != ReplayError::kNone) return;
  const std::vector<std::uint8_t> again =
      SerializeReplay(replay.header, replay.spans.data(), replay.spans.size(), replay.recordedFrames, replay.result);
  if (again != std::vector<std::uint8_t>(data, data + size)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Check(data, size);
  if (size < kReplayHeaderSize + kReplayTrailerSize) return 0;
  std::vector<std::uint8_t> sealed(data, data + size);
  const std::uint32_t crc = ReplayCrc32(sealed.data(), size - 4);
  for (int i = 0; i < 4; ++i) sealed[size - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  Check(sealed.data(), sealed.size());
  return 0;
}
