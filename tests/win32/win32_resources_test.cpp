// The program's other resources: the version record agrees with the one the launcher caption
// is made from, icon 107 and bitmap 130 are there, and the manifest brings the version 6
// common controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/dialog_templates.h"
#include "resources/version_record.h"
#include "platform/win32/win32_wide.h"


namespace {

// A string of the Japanese block of this module's version resource; empty when missing.
std::string VersionString(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  if (size == 0) return std::string();
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfoW(path, 0, size, block.data())) return std::string();
  void* value = nullptr;
  UINT length = 0;
  const std::wstring query = std::wstring(L"\\StringFileInfo\\041104b0\\") + name;
  if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0) return std::string();
  return platform::win32::Narrow(static_cast<const wchar_t*>(value));
}

TEST(Win32ResourcesTest, TheVersionResourceHoldsTheProgramsFileVersion) {
  const VersionRecord* record = ProgramVersionRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(VersionString(L"FileVersion"), record->fileVersion);
  EXPECT_EQ(VersionString(L"SpecialBuild"), record->specialBuild);
}

TEST(Win32ResourcesTest, TheIconTheBitmapAndTheCommonControlsSixAreThere) {
  EXPECT_NE(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_MAINICON), IMAGE_ICON, 64, 64, 0), nullptr);
  EXPECT_NE(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_LAUNCHER), IMAGE_BITMAP, 0, 0, 0), nullptr);

  // The manifest's dependency redirects the library to the version 6 assembly, whichever
  // version number the library reports for itself.
  ACTCTX_SECTION_KEYED_DATA redirect{};
  redirect.cbSize = sizeof redirect;
  EXPECT_TRUE(FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll",
                                       &redirect));
  HMODULE controls = GetModuleHandleW(L"comctl32.dll");
  ASSERT_NE(controls, nullptr);
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(controls, path, MAX_PATH);
  CharLowerW(path);
  EXPECT_NE(std::wstring(path).find(L"common-controls_6595b64144ccf1df_6.0."), std::wstring::npos)
      << platform::win32::Narrow(path);
}

}  // namespace
