// Fonts on Windows: the GDI fonts the game creates, behind small handles, and the device fonts
// made from them.
#pragma once

// The boundary's headers come first: <windows.h> defines its result codes' names as macros.
#include "platform/graphics.h"

#include <windows.h>

#include <map>

namespace platform::win32 {

class Win32GdiFonts {
 public:
  Win32GdiFonts() = default;
  Win32GdiFonts(const Win32GdiFonts&) = delete;
  Win32GdiFonts& operator=(const Win32GdiFonts&) = delete;
  ~Win32GdiFonts();
  // 0 when GDI refuses; its reason is then the thread's last error.
  GdiFont Create(const FontDesc& desc);
  void Delete(GdiFont font);
  // Null for a handle that was never made or is already deleted.
  HFONT Find(GdiFont font) const;

 private:
  std::map<GdiFont, HFONT> fonts;
  GdiFont nextHandle = 1;
};

// Keeps a font of its own, made from the GDI font's description, since the game deletes the
// GDI font as soon as it is converted. No scene draws text, so nothing of it lives on the device.
class Win32Font final : public Font {
 public:
  // D3DERR_INVALIDCALL for no font, E_OUTOFMEMORY when GDI cannot make the copy.
  static HRESULT Create(HFONT source, std::unique_ptr<Font>* out);
  Win32Font(const Win32Font&) = delete;
  Win32Font& operator=(const Win32Font&) = delete;
  ~Win32Font() override;
  HRESULT OnLostDevice() override { return D3D_OK; }
  HRESULT OnResetDevice() override { return D3D_OK; }
  const LOGFONTW& Description() const { return description; }
  HFONT Handle() const { return font; }

 private:
  Win32Font(const LOGFONTW& description, HFONT font);
  LOGFONTW description;
  HFONT font;
};

}  // namespace platform::win32
