// The real registry under HKEY_CURRENT_USER: values written through the service come back, and
// are stored, with the exact types and bytes the game gave them.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/win32_registry.h"

namespace {

using platform::win32::Win32Registry;

// A key of its own per test run, gone again at the end.
class Win32RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Per-process path, e.g. process 4321 gives
    // Software\Ostrelan\sorvaniTrialTest\4321\CurrentVersion; Stored reads this same path under
    // HKEY_CURRENT_USER.
    path = "Software\\Ostrelan\\sorvaniTrialTest\\" + std::to_string(GetCurrentProcessId()) + "\\CurrentVersion";
    ASSERT_EQ(registry.CreateKey(path.c_str(), &key), ERROR_SUCCESS);
  }
  void TearDown() override {
    registry.CloseKey(key);
    // The key is closed before the tree is deleted, and the tree starts at the process-id key, so
    // CurrentVersion goes along with it.
    RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\Ostrelan\\sorvaniTrialTest\\" + std::to_string(GetCurrentProcessId())).c_str());
  }

  // What the system itself keeps, read past the service.
  std::vector<BYTE> Stored(const char* name, DWORD* type) {
    // 1024 bytes holds the largest case, the 324-byte scores; on any failure an empty vector comes
    // back.
    std::vector<BYTE> data(1024);
    DWORD size = static_cast<DWORD>(data.size());
    // RRF_RT_ANY accepts every type, so the type reported is the one stored; RRF_NOEXPAND returns
    // string data unexpanded.
    if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, type, data.data(), &size) !=
        ERROR_SUCCESS) {
      return {};
    }
    data.resize(size);
    return data;
  }

  Win32Registry registry;
  std::string path;
  platform::RegistryKey key = platform::kNoKey;
};

TEST_F(Win32RegistryTest, ValuesComeBackWithTheirTypesAndBytes) {
  std::array<BYTE, 324> scores{};
  // Products past 255 wrap, e.g. i = 40 gives 280, stored as 24.
  for (std::size_t i = 0; i < scores.size(); ++i) scores[i] = static_cast<BYTE>(i * 7);
  const DWORD windowed = 1;
  const char text[] = "C:/Games/sorvani/sorvani.exe";
  const unsigned long long big = 0x0102030405060708ull;
  struct Case {
    const char* name;
    DWORD type;
    const void* data;
    DWORD size;
  };
  const Case cases[] = {
      {"bWindowed", REG_DWORD, &windowed, sizeof windowed},
      {"scoredata", REG_BINARY, scores.data(), static_cast<DWORD>(scores.size())},
      {"ProgramFile", REG_SZ, text, sizeof text},
      {"30fps", REG_SZ, "1", 2},
      {"demowait", REG_QWORD, &big, sizeof big},
      {"Empty", REG_BINARY, nullptr, 0},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    ASSERT_EQ(registry.SetValue(key, each.name, each.type, each.data, each.size), ERROR_SUCCESS);

    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // A null buffer asks only for the type and size.
    ASSERT_EQ(registry.QueryValue(key, each.name, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, each.type);
    // Eight spare bytes filled with 0xCD mean backSize must report the bytes written, not the
    // buffer's capacity.
    std::vector<BYTE> back(size + 8, 0xCD);
    std::uint32_t backSize = static_cast<std::uint32_t>(back.size());
    ASSERT_EQ(registry.QueryValue(key, each.name, &type, back.data(), &backSize), ERROR_SUCCESS);
    EXPECT_EQ(type, each.type);
    ASSERT_EQ(backSize, each.size);
    // For the empty case, "" stands in for the null pointer so memcmp gets a valid address for its
    // zero-length compare.
    EXPECT_EQ(std::memcmp(back.data(), each.data ? each.data : "", each.size), 0);

    DWORD storedType = REG_NONE;
    const std::vector<BYTE> stored = Stored(each.name, &storedType);
    EXPECT_EQ(storedType, each.type);
    ASSERT_EQ(stored.size(), each.size);
    EXPECT_EQ(std::memcmp(stored.data(), each.data ? each.data : "", each.size), 0);
  }
}

TEST_F(Win32RegistryTest, AShortBufferIsRefusedWholeWithTheStoredSize) {
  const BYTE buttons[16] = {1, 3, 0, 0, 1, 1, 3, 3, 0, 0, 0, 0, 0, 0, 0, 9};
  ASSERT_EQ(registry.SetValue(key, "Buttons", REG_BINARY, buttons, sizeof buttons), ERROR_SUCCESS);
  std::array<BYTE, 8> small;
  small.fill(0xAB);
  std::uint32_t size = static_cast<std::uint32_t>(small.size());
  std::uint32_t type = 0;
  // Eight bytes cannot hold sixteen: the call fails, reports the stored size and leaves every byte
  // of small at 0xAB.
  EXPECT_EQ(registry.QueryValue(key, "Buttons", &type, small.data(), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, sizeof buttons);
  for (BYTE each : small) EXPECT_EQ(each, 0xAB);
}

TEST_F(Win32RegistryTest, MissingKeysValuesAndClosedKeysAnswerWithTheSystemCodes) {
  std::uint32_t size = 0;
  // A missing value under an existing key gives ERROR_FILE_NOT_FOUND, with null type and data
  // accepted.
  EXPECT_EQ(registry.QueryValue(key, "NoSuchValue", nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

  platform::RegistryKey other = platform::kNoKey;
  EXPECT_EQ(registry.OpenKey((path + "\\Missing").c_str(), &other), ERROR_FILE_NOT_FOUND);
  // An existing key opens a second time, as its own key.
  ASSERT_EQ(registry.OpenKey(path.c_str(), &other), ERROR_SUCCESS);
  EXPECT_NE(other, key);
  EXPECT_EQ(registry.CloseKey(other), ERROR_SUCCESS);
  // A second close of the same key, and any write through it afterwards, answer
  // ERROR_INVALID_HANDLE.
  EXPECT_EQ(registry.CloseKey(other), ERROR_INVALID_HANDLE);
  const DWORD one = 1;
  EXPECT_EQ(registry.SetValue(other, "NoSE", REG_DWORD, &one, 4), ERROR_INVALID_HANDLE);
}

}  // namespace
