// Facts about this machine in the form the start-up report and the output folder use.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/win32_system.h"

#include <windows.h>

namespace {

using platform::win32::Win32System;

// ExecutablePath must use forward slashes only, end in ".exe" and name something that is not a
// folder; a missing file also fails the last check, because GetFileAttributesA then returns
// INVALID_FILE_ATTRIBUTES, which has the directory bit set.
TEST(Win32SystemTest, ThePathsAreTheGamesOwnWithForwardSlashes) {
  Win32System system;
  std::string path;
  ASSERT_TRUE(system.ExecutablePath(&path));
  EXPECT_EQ(path.find('\\'), std::string::npos) << path;
  EXPECT_EQ(path.substr(path.size() - 4), ".exe") << path;
  EXPECT_EQ(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);

  std::string state;
  ASSERT_TRUE(system.UserStateDirectory(&state));
  // The state folder's last eight characters must be "/sorvani", and the service must report it
  // writable but a folder inside it that does not exist as not writable.
  EXPECT_EQ(state.substr(state.size() - 8), "/sorvani") << state;
  EXPECT_TRUE(system.IsWritableDirectory(state));
  EXPECT_FALSE(system.IsWritableDirectory(state + "/no-such-folder"));
}

TEST(Win32SystemTest, TheReportHasTheLinesOfTheOtherBuilds) {
  Win32System system;
  platform::OsVersion os;
  ASSERT_TRUE(system.GetOsVersion(&os));
  EXPECT_EQ(os.name, "WinNT");
  EXPECT_GE(os.major, 5);

  platform::MemoryStatus memory;
  ASSERT_TRUE(system.GetMemoryStatus(&memory));
  EXPECT_GT(memory.totalPhysical, 0u);
  EXPECT_LE(memory.availablePhysical, memory.totalPhysical);
  EXPECT_LE(memory.memoryLoad, 100u);

  std::string report;
  ASSERT_TRUE(system.HardwareReport(&report));
  for (const char* line : {"\nLogical processors: ", "\nMemory: ", "\nKernel: Windows NT ", "\nDisplay: ",
                           "\nRenderers: direct3d9\n"}) {
    // Each expected line begins with a newline, so the report gets one put in front and its very
    // first line can match too.
    EXPECT_NE(("\n" + report).find(line), std::string::npos) << line << " missing from:\n" << report;
  }
}

}  // namespace
