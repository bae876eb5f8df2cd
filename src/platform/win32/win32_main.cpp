// The program's entry on Windows: COM around the run, the backend installed, the game run with
// the command line as Windows hands it over.
#include "app/program.h"
#include "platform/backend.h"
#include "platform/win32/win32_backend.h"

#include <objbase.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  const HRESULT com = CoInitialize(nullptr);
  int exitCode = 0;
  {
    // The backend lets its windows and devices go before COM does.
    platform::win32::Win32Backend backend;
    platform::InstallBackend(&backend);
    exitCode = RunProgram(commandLine);
    platform::InstallBackend(nullptr);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return exitCode;
}
