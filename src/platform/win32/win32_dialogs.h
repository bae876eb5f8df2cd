// Dialog service on Win32: modal dialogs from the program's dialog resources, their controls,
// tooltips and message boxes, all shown through the W calls.
#pragma once

#include "platform/dialogs.h"
#include "platform/win32/win32_native_window.h"

// The Win32 name the service's own operation shares.
#undef MessageBox

namespace platform::win32 {

class Win32Dialogs final : public Dialogs {
 public:
  // Owners that are not dialogs are found through the windows; dialog resources in the module.
  explicit Win32Dialogs(const NativeWindows& windows, HINSTANCE instance = GetModuleHandleW(nullptr));

  // The template names the resource; -1 when the program carries no such dialog.
  int RunModal(const DialogTemplate& dialogTemplate, WindowHandle owner, DialogProc procedure,
               void* context) override;
  void EndDialog(WindowHandle dialog, int result) override;

  void SetCaption(WindowHandle dialog, const char* text) override;
  void SetControlText(WindowHandle dialog, int controlId, const char* text) override;
  void EnableControl(WindowHandle dialog, int controlId, bool enabled) override;
  void SetCheck(WindowHandle dialog, int controlId, bool checked) override;
  bool IsChecked(WindowHandle dialog, int controlId) override;
  int AddListEntry(WindowHandle dialog, int controlId, const char* text) override;
  int ListEntryCount(WindowHandle dialog, int controlId) override;
  void SelectListEntry(WindowHandle dialog, int controlId, int index) override;
  int SelectedListEntry(WindowHandle dialog, int controlId) override;
  bool AddTooltip(WindowHandle dialog, int controlId, const char* text) override;

  int MessageBox(WindowHandle owner, const char* text, const char* caption, std::uint32_t flags) override;

 private:
  HWND Owner(WindowHandle owner) const;

  const NativeWindows& windows_;
  HINSTANCE instance_;
};

}  // namespace platform::win32
