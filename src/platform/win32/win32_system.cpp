// System service on Win32, from the module, version, memory and display queries; the report
// has the lines the Linux build writes, with this system's figures.
#include "platform/win32/win32_system.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace platform::win32 {

namespace {

// Whole mebibytes, rounded down: 1610612736 bytes gives "1536 MB".
std::string Megabytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

std::string ForwardSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string ProcessorName() {
  char name[256] = {};
  // One byte is kept back, so the string is terminated whatever the value's length.
  DWORD size = sizeof name - 1;
  // Any failure, including a missing key or a value that is not a string, gives an empty name, and
  // the report leaves the line out.
  if (RegGetValueA(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", "ProcessorNameString",
                   RRF_RT_REG_SZ, nullptr, name, &size) != ERROR_SUCCESS) {
    return std::string();
  }
  std::string text(name);
  // Leading spaces are trimmed; a name of only spaces becomes empty.
  const std::size_t begin = text.find_first_not_of(' ');
  return begin == std::string::npos ? std::string() : text.substr(begin);
}

// GetVersionEx answers what the manifest declares; the kernel's own call tells the truth.
bool TrueVersion(OSVERSIONINFOEXW* out) {
  using RtlGetVersionCall = LONG(WINAPI*)(OSVERSIONINFOEXW*);
  // The size field must be set for the call to fill the extended structure.
  out->dwOSVersionInfoSize = sizeof *out;
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  auto call = ntdll ? reinterpret_cast<RtlGetVersionCall>(
                          reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "RtlGetVersion")))
                    : nullptr;
  // Zero is the kernel's success status, and a missing export also counts as failure.
  return call && call(out) == 0;
}

}  // namespace

bool Win32System::ExecutablePath(std::string* out) {
  if (!out) return false;
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // GetModuleFileNameA returns the buffer's size when the path was cut short, so the buffer is
    // doubled and the call repeated. Example: a 300-character path fills 260 and then fits on the
    // 520 retry.
    if (length == 0) return false;
    if (length < buffer.size()) {
      *out = ForwardSlashes(std::string(buffer.data(), length));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

bool Win32System::GetOsVersion(OsVersion* out) {
  OSVERSIONINFOEXW version{};
  if (!out || !TrueVersion(&version)) return false;
  // Any platform other than NT is reported as Win9x.
  out->name = version.dwPlatformId == VER_PLATFORM_WIN32_NT ? "WinNT" : "Win9x";
  out->major = static_cast<int>(version.dwMajorVersion);
  out->minor = static_cast<int>(version.dwMinorVersion);
  out->build = static_cast<int>(version.dwBuildNumber);
  char servicePack[256] = {};
  // A length of -1 converts through the terminator, so an empty service pack string gives an empty
  // extra.
  WideCharToMultiByte(CP_UTF8, 0, version.szCSDVersion, -1, servicePack, sizeof servicePack, nullptr, nullptr);
  out->extra = servicePack;
  return true;
}

bool Win32System::GetMemoryStatus(MemoryStatus* out) {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!out || !GlobalMemoryStatusEx(&status)) return false;
  out->memoryLoad = status.dwMemoryLoad;
  out->totalPhysical = status.ullTotalPhys;
  out->availablePhysical = status.ullAvailPhys;
  out->totalPageFile = status.ullTotalPageFile;
  out->availablePageFile = status.ullAvailPageFile;
  out->totalVirtual = status.ullTotalVirtual;
  out->availableVirtual = status.ullAvailVirtual;
  return true;
}

bool Win32System::HardwareReport(std::string* out) {
  if (!out) return false;
  out->clear();
  const std::string model = ProcessorName();
  if (!model.empty()) *out += "Processor: " + model + "\n";
  // hardware_concurrency gives 0 when the count is unknown, and then the line is left out.
  if (unsigned cores = std::thread::hardware_concurrency()) {
    *out += "Logical processors: " + std::to_string(cores) + "\n";
  }

  MemoryStatus memory;
  if (GetMemoryStatus(&memory)) {
    // The page file counts the physical memory in; what is left of it is the swap figure.
    const std::uint64_t swapTotal =
        memory.totalPageFile > memory.totalPhysical ? memory.totalPageFile - memory.totalPhysical : 0;
    // Example: a 24 GB page file on 16 GB of memory gives 8 GB of swap. A page file no larger than
    // memory gives 0 instead of wrapping around.
    const std::uint64_t swapFree = memory.availablePageFile > memory.availablePhysical
                                       ? memory.availablePageFile - memory.availablePhysical
                                       : 0;
    *out += "Memory: " + Megabytes(memory.availablePhysical) + " available of " + Megabytes(memory.totalPhysical) +
            ", swap " + Megabytes(swapFree) + " free of " + Megabytes(swapTotal) + "\n";
  }
  OSVERSIONINFOEXW version{};
  if (TrueVersion(&version)) {
    SYSTEM_INFO system{};
    GetNativeSystemInfo(&system);
    // Any architecture other than these two is reported as x86.
    const char* machine = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64   ? "x86_64"
                          : system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_ARM64 ? "aarch64"
                                                                                          : "x86";
    char line[128];
    std::snprintf(line, sizeof line, "Kernel: Windows NT %lu.%lu.%lu %s\n", version.dwMajorVersion,
                  version.dwMinorVersion, version.dwBuildNumber, machine);
    *out += line;
  }

  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  // GDI's current mode for the primary display.
  if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) {
    *out += "Display: " + std::to_string(mode.dmPelsWidth) + "x" + std::to_string(mode.dmPelsHeight) + " at " +
            std::to_string(mode.dmDisplayFrequency) + " Hz, " + std::to_string(mode.dmBitsPerPel) +
            " bits (GDI)\n";
  }
  *out += "Renderers: direct3d9\n";
  // Returns true once out is given, even when every query failed and the report holds only the
  // renderer line.
  return true;
}

bool Win32System::IsWritableDirectory(const std::string& path) {
  // Permissions live in access lists the attributes do not show; making a file is the answer.
  std::string probe = path + "\\sorvani-write-probe.tmp";
  // CREATE_NEW with no sharing makes a new file, and delete-on-close removes it when the handle
  // closes, so the probe leaves nothing behind.
  HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool Win32System::UserStateDirectory(std::string* out) {
  if (!out) return false;
  char base[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", base, sizeof base);
  // Zero means the variable is unset. A length of the buffer's size or more is the size needed, so
  // the value did not fit.
  if (length == 0 || length >= sizeof base) return false;
  std::string directory = std::string(base) + "\\sorvani";
  // An existing directory is accepted; only the last level is created.
  if (!CreateDirectoryA(directory.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  // A directory that exists but cannot take files is refused as well.
  if (!IsWritableDirectory(directory)) return false;
  *out = ForwardSlashes(directory);
  return true;
}

}  // namespace platform::win32
