// The launcher and settings dialogs made from the program's dialog resources carry every
// control of the templates the other builds show, with its id, kind, text and rectangle; the
// dialog procedure hears clicks and list changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "resources/dialog_templates.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_wide.h"

#include <commctrl.h>

namespace {

using platform::ControlKind;
using platform::DialogEvent;
using platform::DialogTemplate;
using platform::WindowHandle;
using platform::win32::Win32Dialogs;

// Maps every handle to no native window, so the dialogs run without an owner.
class NoWindows final : public platform::win32::NativeWindows {
 public:
  HWND NativeWindow(WindowHandle) const override { return nullptr; }
};

// Reads up to 511 characters and narrows them from UTF-16; the zeroed buffer gives "" when the
// window has no text.
std::string TextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return platform::win32::Narrow(text);
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// The control's rectangle in the dialog's client pixels.
RECT PlaceOf(HWND dialog, HWND control) {
  RECT place;
  GetWindowRect(control, &place);
  // The RECT is passed as its two corner POINTs and converted from screen coordinates (null
  // source) into the dialog's client area.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

// Checks the window class and the style's type bits that each kind must be created with.
void ExpectKind(HWND control, ControlKind kind) {
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  const std::string name = ClassOf(control);
  switch (kind) {
    case ControlKind::kPicture:
      EXPECT_EQ(name, "Static");
      EXPECT_EQ(style & SS_TYPEMASK, SS_BITMAP);
      break;
    case ControlKind::kPushButton:
      EXPECT_EQ(name, "Button");
      EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON);
      break;
    case ControlKind::kDefaultButton:
      EXPECT_EQ(name, "Button");
      EXPECT_EQ(style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
      break;
    case ControlKind::kCheckBox:
      EXPECT_EQ(name, "Button");
      EXPECT_EQ(style & BS_TYPEMASK, BS_AUTOCHECKBOX);
      break;
    case ControlKind::kGroupBox:
      EXPECT_EQ(name, "Button");
      EXPECT_EQ(style & BS_TYPEMASK, BS_GROUPBOX);
      break;
    case ControlKind::kDropDownList:
      EXPECT_EQ(name, "ComboBox");
      // The combo box type sits in the two low style bits.
      EXPECT_EQ(style & 3, CBS_DROPDOWNLIST);
      break;
    case ControlKind::kLabel:
      EXPECT_EQ(name, "Static");
      EXPECT_EQ(style & SS_TYPEMASK, SS_LEFT);
      // The plain label must not be sunken; kSunkenLabel below checks only that bit.
      EXPECT_EQ(style & SS_SUNKEN, 0);
      break;
    case ControlKind::kSunkenLabel:
      EXPECT_EQ(name, "Static");
      EXPECT_NE(style & SS_SUNKEN, 0);
      break;
  }
}

// Compares the shown dialog with its template, child window by child window in creation order.
void ExpectMatchesTemplate(HWND dialog, const DialogTemplate& expected) {
  EXPECT_EQ(TextOf(dialog), expected.caption);
  // The template size is in dialog units; MapDialogRect turns it into pixels for the dialog's
  // font, and the client area must match exactly.
  RECT size{0, 0, expected.width, expected.height};
  MapDialogRect(dialog, &size);
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);

  LOGFONTW font{};
  // The face name comes from the font the dialog returns for WM_GETFONT.
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
  EXPECT_EQ(platform::win32::Narrow(font.lfFaceName), expected.fontName);

  std::vector<HWND> children;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  // ASSERT ends the check on a count mismatch, so children[i] below stays in range.
  ASSERT_EQ(children.size(), expected.controlCount);
  for (std::size_t i = 0; i < expected.controlCount; ++i) {
    const platform::ControlTemplate& control = expected.controls[i];
    HWND child = children[i];
    SCOPED_TRACE("control " + std::to_string(i) + " (id " + std::to_string(control.id) + ")");
    // Unaddressed controls carry the resource compiler's -1.
    EXPECT_EQ(GetDlgCtrlID(child), control.id == 0 ? -1 : control.id);
    ExpectKind(child, control.kind);
    if (control.kind == ControlKind::kPicture) {
      auto bitmap = reinterpret_cast<HBITMAP>(SendMessageW(child, STM_GETIMAGE, IMAGE_BITMAP, 0));
      BITMAP info{};
      ASSERT_NE(GetObjectW(bitmap, sizeof info, &info), 0) << "no bitmap " << control.text;
      // Each picture control must hold a 200 by 200 pixel bitmap.
      EXPECT_EQ(info.bmWidth, 200);
      EXPECT_EQ(info.bmHeight, 200);
    } else {
      // A null template text is compared as an empty string.
      EXPECT_EQ(TextOf(child), control.text ? control.text : "");
    }
    // The dialog manager scales the position and the size each on its own.
    RECT want{control.x, control.y, control.width, control.height};
    // After mapping, the scaled width and height are added to the scaled left and top to give the
    // right and bottom edges.
    MapDialogRect(dialog, &want);
    want.right += want.left;
    want.bottom += want.top;
    const RECT got = PlaceOf(dialog, child);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    // A picture takes its bitmap's size, and a closed list the height of one line.
    if (control.kind != ControlKind::kPicture) {
      EXPECT_EQ(got.right, want.right);
      if (control.kind != ControlKind::kDropDownList) {
        EXPECT_EQ(got.bottom, want.bottom);
      }
    }
  }
}

// The context passed through RunModal to the procedure: the dialogs to end with, the template to
// check, and the events seen, in order.
struct Visit {
  Win32Dialogs* dialogs = nullptr;
  const DialogTemplate* expected = nullptr;
  std::vector<std::pair<DialogEvent, int>> events;
};

// Checks the dialog on init and ends it with 7 at once, so RunModal returning 7 shows that the
// init call came and the check ran.
bool CheckingProc(WindowHandle dialog, DialogEvent event, int controlId, void* context) {
  auto* visit = static_cast<Visit*>(context);
  visit->events.emplace_back(event, controlId);
  if (event == DialogEvent::kInit) {
    ExpectMatchesTemplate(platform::win32::WindowOf(dialog), *visit->expected);
    visit->dialogs->EndDialog(dialog, 7);
  }
  return true;
}

// windows is declared before dialogs, so it is constructed first and outlives dialogs, which is
// given it.
class Win32DialogsTest : public ::testing::Test {
 protected:
  NoWindows windows;
  Win32Dialogs dialogs{windows};
};

TEST_F(Win32DialogsTest, TheResourcesCarryEveryControlOfTheTemplates) {
  for (const DialogTemplate* expected : {&kLauncherTemplate, &kSettingsTemplate}) {
    SCOPED_TRACE("dialog " + std::to_string(expected->resourceId));
    Visit visit{&dialogs, expected, {}};
    EXPECT_EQ(dialogs.RunModal(*expected, platform::kNoWindow, CheckingProc, &visit), 7);
    ASSERT_FALSE(visit.events.empty());
    EXPECT_EQ(visit.events.front().first, DialogEvent::kInit);
  }
}

TEST_F(Win32DialogsTest, ADialogTheProgramDoesNotCarryCannotBeShown) {
  DialogTemplate missing = kLauncherTemplate;
  missing.resourceId = 4242;
  Visit visit{&dialogs, &missing, {}};
  // An unknown resource makes RunModal return -1 without ever calling the procedure.
  EXPECT_EQ(dialogs.RunModal(missing, platform::kNoWindow, CheckingProc, &visit), -1);
  EXPECT_TRUE(visit.events.empty());
}

// Works the settings dialog's controls from its init, then clicks and changes a list the way a
// player would, and ends on the close box.
bool WorkingProc(WindowHandle dialog, DialogEvent event, int controlId, void* context) {
  auto* visit = static_cast<Visit*>(context);
  Win32Dialogs& dialogs = *visit->dialogs;
  visit->events.emplace_back(event, controlId);
  HWND native = platform::win32::WindowOf(dialog);
  if (event == DialogEvent::kInit) {
    // The list starts with nothing selected (-1), and AddListEntry returns each new entry's index,
    // 0 then 1.
    dialogs.SetCheck(dialog, IDC_WINDOWED, true);
    EXPECT_TRUE(dialogs.IsChecked(dialog, IDC_WINDOWED));
    EXPECT_FALSE(dialogs.IsChecked(dialog, IDC_NO_SE));
    EXPECT_EQ(dialogs.SelectedListEntry(dialog, IDC_BUTTON1), -1);
    EXPECT_EQ(dialogs.AddListEntry(dialog, IDC_BUTTON1, "割り当てなし"), 0);
    EXPECT_EQ(dialogs.AddListEntry(dialog, IDC_BUTTON1, "ショット/決定"), 1);
    EXPECT_EQ(dialogs.ListEntryCount(dialog, IDC_BUTTON1), 2);
    dialogs.SelectListEntry(dialog, IDC_BUTTON1, 1);
    EXPECT_EQ(dialogs.SelectedListEntry(dialog, IDC_BUTTON1), 1);
    dialogs.SetControlText(dialog, IDCANCEL, "閉じる");
    EXPECT_EQ(TextOf(GetDlgItem(native, IDCANCEL)), "閉じる");
    dialogs.SetCaption(dialog, "Sorvani ver.1.02.02");
    EXPECT_EQ(TextOf(native), "Sorvani ver.1.02.02");
    dialogs.EnableControl(dialog, IDOK, false);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(native, IDOK)));
    EXPECT_TRUE(dialogs.AddTooltip(dialog, IDC_WINDOWED, "ウィンドウモードで起動します。"));
    EXPECT_TRUE(dialogs.AddTooltip(dialog, IDCANCEL, "上記の設定内容を保存せずに、このダイアログを閉じます"));
    // A tooltip for a missing control is refused, so the tooltip window below holds two tools.
    EXPECT_FALSE(dialogs.AddTooltip(dialog, 4242, "no such control"));
    HWND tooltip = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr);
    while (tooltip && GetWindow(tooltip, GW_OWNER) != native) tooltip = FindWindowExW(nullptr, tooltip, TOOLTIPS_CLASSW, nullptr);
    EXPECT_NE(tooltip, nullptr);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 2);

    // Posted rather than sent, so they are handled after the init call returns and in this order:
    // the check box click, the selection change, then the close box.
    PostMessageW(GetDlgItem(native, IDC_NO_SE), BM_CLICK, 0, 0);
    PostMessageW(native, WM_COMMAND, MAKEWPARAM(IDC_BUTTON1, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(native, IDC_BUTTON1)));
    PostMessageW(native, WM_CLOSE, 0, 0);
  }
  // The close box arrives as a command from IDCANCEL; by then the posted click has checked
  // IDC_NO_SE.
  if (event == DialogEvent::kCommand && controlId == IDCANCEL) {
    EXPECT_TRUE(dialogs.IsChecked(dialog, IDC_NO_SE));
    dialogs.EndDialog(dialog, IDCANCEL);
  }
  return true;
}

TEST_F(Win32DialogsTest, TheProcedureHearsClicksListChangesAndTheCloseBox) {
  Visit visit{&dialogs, &kSettingsTemplate, {}};
  EXPECT_EQ(dialogs.RunModal(kSettingsTemplate, platform::kNoWindow, WorkingProc, &visit), IDCANCEL);
  // kInit carries control id 0, and the close box shows up as kCommand with IDCANCEL.
  const std::vector<std::pair<DialogEvent, int>> expected = {
      {DialogEvent::kInit, 0},
      {DialogEvent::kCommand, IDC_NO_SE},
      {DialogEvent::kSelectionChange, IDC_BUTTON1},
      {DialogEvent::kCommand, IDCANCEL},
  };
  EXPECT_EQ(visit.events, expected);
}

}  // namespace
