// The Windows backend: one object per platform service, over the system's own interfaces.
#pragma once

// The boundary's headers come first: <windows.h> defines many of their names as macros.
#include "platform/backend.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_graphics.h"
#include "platform/win32/win32_input.h"
#include "platform/win32/win32_instance.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_sound.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_window.h"

namespace platform::win32 {

class Win32Backend final : public Backend {
 public:
  Win32Backend();

  WindowSystem& Windows() override { return windows; }
  Clock& Time() override { return clock; }
  Graphics& Gfx() override { return graphics; }
  Sound& Audio() override { return sound; }
  Input& Controls() override { return input; }
  Registry& Settings() override { return registry; }
  Dialogs& Boxes() override { return dialogs; }
  Instance& SingleInstance() override { return instance; }
  System& Machine() override { return system; }

 private:
  // First in, last out: the devices below hold the windows' handles.
  Win32WindowSystem windows;
  Win32Clock clock;
  Win32Graphics graphics;
  Win32Sound sound;
  Win32Input input;
  Win32Registry registry;
  Win32Dialogs dialogs;
  Win32Instance instance;
  Win32System system;
};

}  // namespace platform::win32
