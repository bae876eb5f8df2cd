// Sound on the Windows backend, on DirectSound itself: a stream buffer set up as the game sets it
// notifies at each of its sixteen positions in turn, what a buffer plays reaches the output
// device, and volume, status and DirectSound's refusals come back as the game reads them.
// The output device is an ALSA file device named by the test script (SORVANI_SOUND_CAPTURE);
// without a device the tests that need one are skipped.
#include "platform/win32/win32_sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/sound.h"

namespace {

using platform::BufferDesc;
using platform::SoundBuffer;

class OneWindow final : public platform::win32::NativeWindows {
 public:
  explicit OneWindow(HWND window) : window_(window) {}
  HWND NativeWindow(platform::WindowHandle handle) const override { return handle == 1 ? window_ : nullptr; }

 private:
  HWND window_;
};

HWND MakeWindow() {
  static const ATOM windowClass = [] {
    WNDCLASSW description{};
    description.lpfnWndProc = DefWindowProcW;
    description.hInstance = GetModuleHandleW(nullptr);
    description.lpszClassName = L"sorvani-sound-test";
    return RegisterClassW(&description);
  }();
  return CreateWindowExW(0, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(windowClass)), L"sound test",
                         WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Windows sees the Unix file the ALSA device writes through drive Z:.
std::string CapturePath() {
  const char* unixPath = std::getenv("SORVANI_SOUND_CAPTURE");
  if (!unixPath || !*unixPath) return {};
  std::string path = std::string("Z:") + unixPath;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::size_t FileSize(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  return file ? static_cast<std::size_t>(file.tellg()) : 0;
}

std::vector<char> FileBytes(const std::string& path, std::size_t from) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (from >= bytes.size()) return {};
  return std::vector<char>(bytes.begin() + static_cast<long>(from), bytes.end());
}

platform::WaveFormat Pcm(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits) {
  const auto align = static_cast<std::uint16_t>(channels * bits / 8);
  return {platform::kWaveFormatPcm, channels, rate, rate * align, align, bits, 0};
}

class Win32SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = MakeWindow();
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override { DestroyWindow(window); }

  // The device the game opens, or a skip when this machine has none.
  bool OpenDevice() {
    const platform::HRESULT result = sound.CreateDirectSound(&device);
    if (platform::Failed(result)) return false;
    EXPECT_EQ(device->SetCooperativeLevel(1, platform::DSSCL_NORMAL), platform::DS_OK);
    return true;
  }

  std::unique_ptr<SoundBuffer> MakeBuffer(std::uint32_t flags, std::uint32_t bytes, const platform::WaveFormat& format,
                                          std::uint32_t layout = platform::kBufferDescSize) {
    BufferDesc desc;
    desc.size = layout;
    desc.flags = flags;
    desc.bufferBytes = bytes;
    desc.format = format;
    std::unique_ptr<SoundBuffer> buffer;
    EXPECT_EQ(device->CreateSoundBuffer(desc, &buffer), platform::DS_OK);
    return buffer;
  }

  static void Fill(SoundBuffer& buffer, const std::vector<std::int16_t>& samples) {
    void* first = nullptr;
    std::uint32_t firstBytes = 0;
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    ASSERT_EQ(buffer.Lock(0, bytes, &first, &firstBytes, nullptr, nullptr, 0), platform::DS_OK);
    ASSERT_EQ(firstBytes, bytes);
    std::memcpy(first, samples.data(), bytes);
    ASSERT_EQ(buffer.Unlock(first, firstBytes, nullptr, 0), platform::DS_OK);
  }

  HWND window = nullptr;
  OneWindow windows{nullptr};
  platform::win32::Win32Sound sound{windows};
  std::unique_ptr<platform::DirectSound> device;
};

#define REQUIRE_DEVICE()                                                                                \
  do {                                                                                                  \
    if (!OpenDevice()) GTEST_SKIP() << "no sound device (run with the test script's ALSA file device)"; \
  } while (0)

// The stream buffer exactly as the game makes it (0.1875 s segments of 44100 Hz 16-bit
// stereo), with one event per position so the order they fire in shows.
TEST_F(Win32SoundTest, StreamBufferNotifiesAtEachOfItsSixteenPositionsInTurn) {
  REQUIRE_DEVICE();
  constexpr std::uint32_t kSegment = 33076, kBufferBytes = 16 * kSegment;
  auto buffer = MakeBuffer(platform::DSBCAPS_LOCSOFTWARE | platform::DSBCAPS_CTRLVOLUME |
                               platform::DSBCAPS_CTRLPOSITIONNOTIFY | platform::DSBCAPS_GLOBALFOCUS,
                           kBufferBytes, Pcm(44100, 2, 16), platform::kBufferDescSize1);
  ASSERT_NE(buffer, nullptr);
  std::unique_ptr<platform::SoundNotify> notify;
  ASSERT_EQ(buffer->QueryNotify(&notify), platform::DS_OK);
  std::vector<std::unique_ptr<platform::Event>> events;
  std::vector<platform::Event*> waitSet;
  platform::NotifyPosition positions[16];
  for (std::uint32_t k = 0; k < 16; ++k) {
    events.push_back(sound.CreateEvent());
    waitSet.push_back(events.back().get());
    positions[k] = {k < 15 ? (k + 1) * kSegment : kBufferBytes - 1, events.back().get()};
  }
  ASSERT_EQ(notify->SetNotificationPositions(16, positions), platform::DS_OK);
  notify.reset();

  ASSERT_EQ(buffer->Play(platform::DSBPLAY_LOOPING), platform::DS_OK);
  std::vector<int> order;
  std::vector<std::uint32_t> cursors;
  for (int i = 0; i < 17; ++i) {  // once round and into the next pass
    const int which = sound.WaitForAnyEvent(waitSet.data(), waitSet.size(), 2000);
    std::uint32_t play = 0;
    buffer->GetCurrentPosition(&play, nullptr);
    order.push_back(which);
    cursors.push_back(play);
    if (which < 0) break;
  }
  ASSERT_EQ(buffer->Stop(), platform::DS_OK);
  const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};
  ASSERT_EQ(order, expected);
  // Woken just after the cursor passed the position: well inside the segment that follows it.
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::uint32_t passed = (cursors[i] + kBufferBytes - positions[order[i]].offset) % kBufferBytes;
    EXPECT_LT(passed, kSegment / 2) << "position " << positions[order[i]].offset << ", cursor " << cursors[i];
  }
}

// The stream's own rhythm: 15 segments written before play, then the one behind the cursor
// on every wake-up. Kept up, nothing is counted as an underrun; left alone, the segment that
// was never written and then the first one played again are.
TEST_F(Win32SoundTest, UnderrunsAreCountedOnlyForRegionsNotRewrittenSinceTheyPlayed) {
  REQUIRE_DEVICE();
  constexpr std::uint32_t kSegment = 33076, kBufferBytes = 16 * kSegment;
  for (const bool refill : {true, false}) {
    SCOPED_TRACE(refill ? "refilled" : "left alone");
    auto buffer = MakeBuffer(platform::DSBCAPS_LOCSOFTWARE | platform::DSBCAPS_CTRLVOLUME |
                                 platform::DSBCAPS_CTRLPOSITIONNOTIFY | platform::DSBCAPS_GLOBALFOCUS,
                             kBufferBytes, Pcm(44100, 2, 16), platform::kBufferDescSize1);
    ASSERT_NE(buffer, nullptr);
    std::unique_ptr<platform::SoundNotify> notify;
    ASSERT_EQ(buffer->QueryNotify(&notify), platform::DS_OK);
    auto event = sound.CreateEvent();
    platform::NotifyPosition positions[16];
    for (std::uint32_t k = 1; k <= 16; ++k) positions[k - 1] = {k < 16 ? k * kSegment : kBufferBytes - 1, event.get()};
    ASSERT_EQ(notify->SetNotificationPositions(16, positions), platform::DS_OK);
    std::uint32_t writePosition = 0;
    auto writeSegment = [&] {
      void* first = nullptr;
      std::uint32_t bytes = 0;
      ASSERT_EQ(buffer->Lock(writePosition, kSegment, &first, &bytes, nullptr, nullptr, 0), platform::DS_OK);
      std::memset(first, 0, bytes);
      ASSERT_EQ(buffer->Unlock(first, bytes, nullptr, 0), platform::DS_OK);
      writePosition = (writePosition + kSegment) % kBufferBytes;
    };
    for (int i = 0; i < 15; ++i) writeSegment();
    const std::uint64_t before = sound.UnderrunCount();
    ASSERT_EQ(buffer->Play(platform::DSBPLAY_LOOPING), platform::DS_OK);
    platform::Event* wait[] = {event.get()};
    for (int i = 0; i < 17; ++i) {
      ASSERT_EQ(sound.WaitForAnyEvent(wait, 1, 2000), 0);
      if (refill) writeSegment();
    }
    ASSERT_EQ(buffer->Stop(), platform::DS_OK);
    const std::uint64_t counted = sound.UnderrunCount() - before;
    if (refill) {
      EXPECT_EQ(counted, 0u);
    } else {
      EXPECT_GE(counted, 1u);
      EXPECT_LE(counted, 2u);
    }
  }
}

// A static effect buffer played once: its square wave is what reaches the device, at the
// buffer's volume, and then the buffer reports it is no longer playing.
TEST_F(Win32SoundTest, WhatAStaticBufferPlaysReachesTheDeviceAtItsVolume) {
  REQUIRE_DEVICE();
  const std::string capture = CapturePath();
  if (capture.empty()) GTEST_SKIP() << "SORVANI_SOUND_CAPTURE names no capture file";
  constexpr std::uint32_t kFrames = 11025;  // 0.25 s: 110 periods of 100 frames
  std::vector<std::int16_t> square(kFrames * 2);
  for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 2) % 100 < 50 ? 16000 : -16000;
  const std::uint32_t flags = platform::DSBCAPS_STATIC | platform::DSBCAPS_CTRLFREQUENCY | platform::DSBCAPS_CTRLVOLUME;

  // Each level is played by itself and read back from where the file had got to.
  for (const std::int32_t volume : {0, -2000}) {
    SCOPED_TRACE(volume);
    auto buffer = MakeBuffer(flags, kFrames * 4, Pcm(44100, 2, 16));
    ASSERT_NE(buffer, nullptr);
    Fill(*buffer, square);
    ASSERT_EQ(buffer->SetVolume(volume), platform::DS_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::size_t before = FileSize(capture);
    ASSERT_EQ(buffer->Play(0), platform::DS_OK);
    std::uint32_t status = 0;
    ASSERT_EQ(buffer->GetStatus(&status), platform::DS_OK);
    EXPECT_EQ(status & (platform::DSBSTATUS_PLAYING | platform::DSBSTATUS_LOOPING), platform::DSBSTATUS_PLAYING);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (platform::Succeeded(buffer->GetStatus(&status)) && (status & platform::DSBSTATUS_PLAYING) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(status & platform::DSBSTATUS_PLAYING, 0u) << "a one-shot buffer should end by itself";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // The device takes 32-bit float stereo from the mixer.
    const auto bytes = FileBytes(capture, before);
    std::vector<float> left;
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
      float value = 0;
      std::memcpy(&value, &bytes[i], sizeof value);
      left.push_back(value);
    }
    const float level = 16000.0f / 32768.0f * (volume == 0 ? 1.0f : 0.1f);
    std::size_t loud = 0, signChanges = 0;
    float previous = 0;
    for (float value : left) {
      if (std::abs(std::abs(value) - level) < level * 0.1f) ++loud;
      if (std::abs(value) > level / 2) {
        if (previous != 0 && (value > 0) != (previous > 0)) ++signChanges;
        previous = value;
      }
    }
    // 110 periods give 219 changes of sign; resampling to the device's rate keeps them.
    EXPECT_NEAR(static_cast<double>(signChanges), 219.0, 2.0);
    EXPECT_GT(loud, kFrames * 9 / 10) << "frames at the buffer's level, of " << left.size() << " captured";
  }
}

TEST_F(Win32SoundTest, LocksVolumeAndStatusAnswerAsDirectSoundDoes) {
  REQUIRE_DEVICE();
  auto buffer = MakeBuffer(platform::DSBCAPS_STATIC | platform::DSBCAPS_CTRLVOLUME, 4410 * 2, Pcm(44100, 1, 16));
  ASSERT_NE(buffer, nullptr);
  // A lock past the end goes on at the start; without a second pointer it stops at the end.
  void *first = nullptr, *second = nullptr;
  std::uint32_t firstBytes = 0, secondBytes = 0;
  ASSERT_EQ(buffer->Lock(8000, 1000, &first, &firstBytes, &second, &secondBytes, 0), platform::DS_OK);
  EXPECT_EQ(firstBytes, 820u);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(secondBytes, 180u);
  ASSERT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), platform::DS_OK);
  ASSERT_EQ(buffer->Lock(8000, 1000, &first, &firstBytes, nullptr, nullptr, 0), platform::DS_OK);
  EXPECT_EQ(firstBytes, 820u);
  ASSERT_EQ(buffer->Unlock(first, firstBytes, nullptr, 0), platform::DS_OK);
  ASSERT_EQ(buffer->Lock(0, 0, &first, &firstBytes, nullptr, nullptr, platform::DSBLOCK_ENTIREBUFFER), platform::DS_OK);
  EXPECT_EQ(firstBytes, 8820u);
  ASSERT_EQ(buffer->Unlock(first, firstBytes, nullptr, 0), platform::DS_OK);

  std::int32_t volume = 1;
  ASSERT_EQ(buffer->GetVolume(&volume), platform::DS_OK);
  EXPECT_EQ(volume, platform::DSBVOLUME_MAX);
  ASSERT_EQ(buffer->SetVolume(-1234), platform::DS_OK);
  ASSERT_EQ(buffer->GetVolume(&volume), platform::DS_OK);
  EXPECT_EQ(volume, -1234);
  EXPECT_EQ(buffer->SetVolume(1), platform::DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->SetVolume(platform::DSBVOLUME_MIN - 1), platform::DSERR_INVALIDPARAM);

  ASSERT_EQ(buffer->Play(platform::DSBPLAY_LOOPING), platform::DS_OK);
  std::uint32_t status = 0;
  ASSERT_EQ(buffer->GetStatus(&status), platform::DS_OK);
  EXPECT_EQ(status, platform::DSBSTATUS_PLAYING | platform::DSBSTATUS_LOOPING);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));  // longer than the buffer: it goes round
  ASSERT_EQ(buffer->GetStatus(&status), platform::DS_OK);
  EXPECT_EQ(status, platform::DSBSTATUS_PLAYING | platform::DSBSTATUS_LOOPING);
  ASSERT_EQ(buffer->Stop(), platform::DS_OK);
  ASSERT_EQ(buffer->GetStatus(&status), platform::DS_OK);
  EXPECT_EQ(status, 0u);
  ASSERT_EQ(buffer->SetCurrentPosition(2000), platform::DS_OK);
  std::uint32_t play = 0, write = 0;
  ASSERT_EQ(buffer->GetCurrentPosition(&play, &write), platform::DS_OK);
  EXPECT_EQ(play, 2000u);
  EXPECT_EQ(buffer->Restore(), platform::DS_OK);  // nothing was lost
}

// The refusals the game's error paths and its error-name table are written for.
TEST_F(Win32SoundTest, RefusalsComeBackAsDirectSoundsOwnResults) {
  REQUIRE_DEVICE();
  BufferDesc desc;
  desc.flags = platform::DSBCAPS_STATIC;
  desc.bufferBytes = 4000;
  desc.format = Pcm(44100, 2, 16);
  std::unique_ptr<SoundBuffer> buffer;
  desc.size = 24;  // neither layout
  EXPECT_EQ(device->CreateSoundBuffer(desc, &buffer), platform::DSERR_INVALIDPARAM);
  desc.size = platform::kBufferDescSize;
  desc.format.blockAlign = 3;  // does not match two 16-bit channels
  EXPECT_EQ(device->CreateSoundBuffer(desc, &buffer), platform::DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer, nullptr);

  desc.format = Pcm(44100, 2, 16);
  ASSERT_EQ(device->CreateSoundBuffer(desc, &buffer), platform::DS_OK);
  std::int32_t volume = 0;
  EXPECT_EQ(buffer->SetVolume(-100), platform::DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(buffer->GetVolume(&volume), platform::DSERR_CONTROLUNAVAIL);
  std::unique_ptr<platform::SoundNotify> notify;
  EXPECT_EQ(buffer->QueryNotify(&notify), E_NOINTERFACE);  // winerror.h has the name as a macro
  EXPECT_EQ(notify, nullptr);

  // An event DirectSound could not signal is refused before DirectSound sees it. (Wine takes
  // positions past the end and positions set while playing, so those refusals cannot be shown.)
  desc.flags = platform::DSBCAPS_CTRLPOSITIONNOTIFY;
  ASSERT_EQ(device->CreateSoundBuffer(desc, &buffer), platform::DS_OK);
  ASSERT_EQ(buffer->QueryNotify(&notify), platform::DS_OK);
  auto event = sound.CreateEvent();
  platform::NotifyPosition position{2000, event.get()};
  EXPECT_EQ(notify->SetNotificationPositions(1, &position), platform::DS_OK);
  struct ForeignEvent final : platform::Event {
    void Set() override {}
  } foreign;
  position.event = &foreign;
  EXPECT_EQ(notify->SetNotificationPositions(1, &position), platform::DSERR_INVALIDPARAM);
}

TEST_F(Win32SoundTest, EventsResetAsTheyAreTakenAndTheFirstSetOneIsAnswered) {
  auto first = sound.CreateEvent(), second = sound.CreateEvent();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(platform::win32::NativeEvent(first.get()), nullptr);
  platform::Event* both[] = {first.get(), second.get()};
  EXPECT_EQ(sound.WaitForAnyEvent(both, 2, 0), platform::kWaitTimeout);
  second->Set();
  first->Set();
  EXPECT_EQ(sound.WaitForAnyEvent(both, 2, 0), 0);
  EXPECT_EQ(sound.WaitForAnyEvent(both, 2, 0), 1);
  EXPECT_EQ(sound.WaitForAnyEvent(both, 2, 10), platform::kWaitTimeout);

  // Set from another thread while the wait blocks.
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    second->Set();
  });
  EXPECT_EQ(sound.WaitForAnyEvent(both, 2, platform::kInfinite), 1);
  setter.join();

  struct ForeignEvent final : platform::Event {
    void Set() override {}
  } foreign;
  platform::Event* mixed[] = {first.get(), &foreign};
  EXPECT_EQ(sound.WaitForAnyEvent(mixed, 2, 0), platform::kWaitFailed);
  EXPECT_EQ(sound.WaitForAnyEvent(both, 0, 0), platform::kWaitFailed);
}

}  // namespace
