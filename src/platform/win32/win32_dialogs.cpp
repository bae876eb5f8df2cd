// Dialog service on Win32: the game's dialog procedure hears init, clicks and list changes;
// everything else is the dialog manager's.
#include "platform/win32/win32_dialogs.h"

#include <commctrl.h>

#include "platform/win32/win32_wide.h"

namespace platform::win32 {

namespace {

struct OpenDialog {
  DialogProc procedure = nullptr;
  void* context = nullptr;
};

constexpr const wchar_t* kTooltipProperty = L"SorvaniTooltip";

// Comes before the game's procedure sees anything: the OpenDialog address from DialogBoxParamW's
// last argument is kept in DWLP_USER so later messages can find the procedure and context. It
// points at RunModal's stack, which is still live because DialogBoxParamW does not return until
// the dialog ends.
INT_PTR CALLBACK DialogRouter(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    const auto* open = reinterpret_cast<const OpenDialog*>(lParam);
    open->procedure(HandleOf(dialog), DialogEvent::kInit, 0, open->context);
    // Focus goes where the dialog manager puts it, the default button.
    return TRUE;
  }
  // Messages sent before WM_INITDIALOG find DWLP_USER still 0 and are left to the dialog manager.
  const auto* open = reinterpret_cast<const OpenDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (!open) return FALSE;
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const UINT notification = HIWORD(wParam);
      HWND control = reinterpret_cast<HWND>(lParam);
      // Sixteen characters hold the combo box class name. A WM_COMMAND with no control leaves the
      // name empty, so it never counts as a list.
      wchar_t className[16] = {};
      if (control) GetClassNameW(control, className, 16);
      const bool list = lstrcmpiW(className, WC_COMBOBOXW) == 0;
      if (list && notification == CBN_SELCHANGE) {
        return open->procedure(HandleOf(dialog), DialogEvent::kSelectionChange, id, open->context);
      }
      // Buttons and check boxes click; Escape and the close box come with no control at all.
      if (!list && notification == BN_CLICKED) {
        return open->procedure(HandleOf(dialog), DialogEvent::kCommand, id, open->context);
      }
      return FALSE;
    }
    case WM_DESTROY:
      // Taking the property off as well leaves no stale tooltip handle on the window.
      if (HWND tooltip = static_cast<HWND>(RemovePropW(dialog, kTooltipProperty))) DestroyWindow(tooltip);
      return FALSE;
    default:
      return FALSE;
  }
}

// Null for kNoWindow or for a handle whose window is already gone, so each operation below does
// nothing on a closed dialog.
HWND DialogOf(WindowHandle dialog) {
  HWND native = WindowOf(dialog);
  return dialog != kNoWindow && IsWindow(native) ? native : nullptr;
}

HWND ControlOf(WindowHandle dialog, int controlId) {
  HWND native = DialogOf(dialog);
  return native ? GetDlgItem(native, controlId) : nullptr;
}

// CB_ERR (-1) stands for a missing control, so the list operations can read a missing control the
// same way as a refused request.
LRESULT SendToControl(WindowHandle dialog, int controlId, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = ControlOf(dialog, controlId);
  return control ? SendMessageW(control, message, wParam, lParam) : CB_ERR;
}

}  // namespace

Win32Dialogs::Win32Dialogs(const NativeWindows& windows, HINSTANCE instance) : windows_(windows), instance_(instance) {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  // This set includes the tooltip class, which must be registered before AddTooltip can create a
  // TOOLTIPS_CLASSW window.
  controls.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);
}

int Win32Dialogs::RunModal(const DialogTemplate& dialogTemplate, WindowHandle owner, DialogProc procedure,
                           void* context) {
  if (!procedure) return -1;
  const wchar_t* resource = MAKEINTRESOURCEW(dialogTemplate.resourceId);
  // Checked up front so a missing template gives -1 without a dialog being attempted.
  // DialogBoxParamW itself also returns -1 when it fails.
  if (!FindResourceW(instance_, resource, reinterpret_cast<LPCWSTR>(RT_DIALOG))) return -1;
  OpenDialog open{procedure, context};
  const INT_PTR result =
      DialogBoxParamW(instance_, resource, Owner(owner), DialogRouter, reinterpret_cast<LPARAM>(&open));
  // Otherwise this is the value the procedure passed to EndDialog.
  return static_cast<int>(result);
}

void Win32Dialogs::EndDialog(WindowHandle dialog, int result) {
  if (HWND native = DialogOf(dialog)) ::EndDialog(native, result);
}

void Win32Dialogs::SetCaption(WindowHandle dialog, const char* text) {
  if (HWND native = DialogOf(dialog)) SetWindowTextW(native, Widen(text).c_str());
}

void Win32Dialogs::SetControlText(WindowHandle dialog, int controlId, const char* text) {
  if (HWND control = ControlOf(dialog, controlId)) SetWindowTextW(control, Widen(text).c_str());
}

void Win32Dialogs::EnableControl(WindowHandle dialog, int controlId, bool enabled) {
  if (HWND control = ControlOf(dialog, controlId)) EnableWindow(control, enabled ? TRUE : FALSE);
}

void Win32Dialogs::SetCheck(WindowHandle dialog, int controlId, bool checked) {
  // The result is dropped. A missing control simply leaves nothing checked.
  SendToControl(dialog, controlId, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Win32Dialogs::IsChecked(WindowHandle dialog, int controlId) {
  HWND control = ControlOf(dialog, controlId);
  // Indeterminate, unchecked and missing controls all read as false.
  return control && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int Win32Dialogs::AddListEntry(WindowHandle dialog, int controlId, const char* text) {
  const std::wstring entry = Widen(text);
  // This is the new entry's index, or a negative value when the control is missing or the combo
  // box refuses the string.
  return static_cast<int>(SendToControl(dialog, controlId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str())));
}

int Win32Dialogs::ListEntryCount(WindowHandle dialog, int controlId) {
  const LRESULT count = SendToControl(dialog, controlId, CB_GETCOUNT, 0, 0);
  // A missing control reads as an empty list.
  return count < 0 ? 0 : static_cast<int>(count);
}

void Win32Dialogs::SelectListEntry(WindowHandle dialog, int controlId, int index) {
  SendToControl(dialog, controlId, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int Win32Dialogs::SelectedListEntry(WindowHandle dialog, int controlId) {
  const LRESULT index = SendToControl(dialog, controlId, CB_GETCURSEL, 0, 0);
  // This is -1 both when nothing is selected and when the control is missing.
  return index < 0 ? -1 : static_cast<int>(index);
}

bool Win32Dialogs::AddTooltip(WindowHandle dialog, int controlId, const char* text) {
  HWND native = DialogOf(dialog);
  HWND control = ControlOf(dialog, controlId);
  if (!native || !control || !text) return false;
  // One tooltip window per dialog, owned by it, made with the first tool.
  auto tooltip = static_cast<HWND>(GetPropW(native, kTooltipProperty));
  if (!tooltip) {
    // The tooltip is created owned by the dialog, and the WM_DESTROY case in DialogRouter destroys
    // it with the dialog.
    tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, L"", TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, native, nullptr, instance_, nullptr);
    if (!tooltip) return false;
    SetPropW(native, kTooltipProperty, tooltip);
  }
  std::wstring wide = Widen(text);
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // TTF_IDISHWND makes uId the control's own handle, so the whole control is the tool.
  // TTF_SUBCLASS lets the tooltip see the control's mouse messages without any relaying by the
  // dialog.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = native;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = wide.data();
  return SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE;
}

int Win32Dialogs::MessageBox(WindowHandle owner, const char* text, const char* caption, std::uint32_t flags) {
  // The flags go to MessageBoxW unchanged, so the result is the pressed button's ID, or 0 when the
  // box could not be shown.
  return MessageBoxW(Owner(owner), Widen(text).c_str(), Widen(caption).c_str(), flags);
}

HWND Win32Dialogs::Owner(WindowHandle owner) const {
  if (owner == kNoWindow) return nullptr;
  // The windows service is tried first. A live dialog is tried next, so a nested dialog can own
  // another. Anything else gives no owner.
  if (HWND window = windows_.NativeWindow(owner)) return window;
  return DialogOf(owner);
}

}  // namespace platform::win32
