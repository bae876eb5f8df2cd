// The game's music stream on DirectSound: the sound library's own set-up, worker thread and
// refills, woken by DirectSound's notifications, play a piece longer than the ring once and
// whole to the output device, then stop by themselves. The rest of the platform is the fake one.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/fake/fake_backend.h"
#include "platform/win32/win32_sound.h"
#include "sound/sslib2/sslib2.h"

namespace {

using sslib2::soundLibrary;

class OneWindow final : public platform::win32::NativeWindows {
 public:
  HWND NativeWindow(platform::WindowHandle handle) const override { return handle == 1 ? window : nullptr; }
  HWND window = nullptr;
};

// The fake platform with DirectSound in place of the fake sound device.
class DirectSoundBackend final : public fake::FakeBackend {
 public:
  platform::Sound& Audio() override { return directSound; }
  OneWindow windows;
  platform::win32::Win32Sound directSound{windows};
};

// A masked ".m" file: RIFF WAVE, 16-bit stereo at 44100 Hz.
void WriteMaskedWave(const std::string& path, const std::vector<std::int16_t>& samples) {
  std::vector<unsigned char> bytes;
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  auto put16 = [&](std::uint16_t v) {
    bytes.push_back(static_cast<unsigned char>(v));
    bytes.push_back(static_cast<unsigned char>(v >> 8));
  };
  auto putId = [&](const char* id) { bytes.insert(bytes.end(), id, id + 4); };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  putId("RIFF");
  put32(36 + dataBytes);
  putId("WAVE");
  putId("fmt ");
  put32(16);
  put16(1);
  put16(2);
  put32(44100);
  put32(44100 * 4);
  put16(4);
  put16(16);
  putId("data");
  put32(dataBytes);
  for (std::int16_t s : samples) put16(static_cast<std::uint16_t>(s));
  for (auto& b : bytes) b ^= sslib2::kMusicFileMask;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string CapturePath() {
  const char* unixPath = std::getenv("SORVANI_SOUND_CAPTURE");
  if (!unixPath || !*unixPath) return {};
  std::string path = std::string("Z:") + unixPath;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::vector<char> FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(Win32StreamTest, PieceLongerThanTheRingPlaysOnceWholeThenTheStreamStops) {
  DirectSoundBackend backend;
  WNDCLASSW description{};
  description.lpfnWndProc = DefWindowProcW;
  description.hInstance = GetModuleHandleW(nullptr);
  description.lpszClassName = L"sorvani-stream-test";
  RegisterClassW(&description);
  backend.windows.window = CreateWindowExW(0, L"sorvani-stream-test", L"stream test", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                           100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(backend.windows.window, nullptr);
  const std::string capture = CapturePath();
  if (!soundLibrary.device.Create(1) || capture.empty())
    GTEST_SKIP() << "no sound device or no SORVANI_SOUND_CAPTURE (run with the test script's ALSA file device)";

  // 4 s, past the ring's 3 s: a square wave of 100-frame periods. A segment is not a whole
  // number of periods, so a segment played twice or skipped changes the count of edges.
  constexpr std::uint32_t kFrames = 176400;
  std::vector<std::int16_t> piece(kFrames * 2);
  for (std::size_t i = 0; i < piece.size(); ++i) piece[i] = (i / 2) % 100 < 50 ? 12000 : -12000;
  char directory[MAX_PATH];
  ASSERT_GT(GetTempPathA(sizeof directory, directory), 0u);
  const std::string path = std::string(directory) + "sorvani-stream-test.m";
  WriteMaskedWave(path, piece);

  const std::size_t before = FileBytes(capture).size();
  ASSERT_TRUE(soundLibrary.wavReader->Open(path.c_str()));
  ASSERT_TRUE(soundLibrary.device.CreateStreamBuffer(soundLibrary.wavReader));
  ASSERT_TRUE(soundLibrary.stream.Play(false));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (soundLibrary.stream.IsPlaying() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(soundLibrary.stream.IsPlaying()) << "the piece never played out";
  EXPECT_EQ(soundLibrary.stream.SourcePosition(), kFrames * 4);
  EXPECT_EQ(backend.Audio().UnderrunCount(), 0u);
  soundLibrary.stream.Destroy();
  soundLibrary.wavReader->Close();
  soundLibrary.device.Release();
  DestroyWindow(backend.windows.window);
  DeleteFileA(path.c_str());

  // The device takes 32-bit float stereo from DirectSound's mixer, at a rate of its own.
  const auto bytes = FileBytes(capture);
  ASSERT_GT(bytes.size(), before);
  const float level = 12000.0f / 32768.0f;
  std::size_t edges = 0, loud = 0, straySamples = 0;
  float previous = 0;
  bool ended = false;
  for (std::size_t i = before; i + 8 <= bytes.size(); i += 8) {
    float value = 0;
    std::memcpy(&value, &bytes[i], sizeof value);
    if (std::abs(value) > level / 2) {
      if (ended) ++straySamples;
      if (previous != 0 && (value > 0) != (previous > 0)) ++edges;
      previous = value;
      if (std::abs(std::abs(value) - level) < level * 0.1f) ++loud;
    } else if (loud > kFrames / 2 && std::abs(value) < 1e-4f) {
      ended = true;  // past the piece: silence from here on
    }
  }
  EXPECT_EQ(edges, 2u * (kFrames / 100) - 1);
  EXPECT_GT(loud, kFrames * 9 / 10);
  EXPECT_EQ(straySamples, 0u) << "sound after the piece ended";
}

}  // namespace
