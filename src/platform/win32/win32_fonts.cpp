// Fonts on Windows: CreateFontW from the game's description, copies for the device.
#include "platform/win32/win32_fonts.h"

#include "platform/win32/win32_text.h"

namespace platform::win32 {

Win32GdiFonts::~Win32GdiFonts() {
  for (const auto& [handle, font] : fonts) DeleteObject(font);
}

GdiFont Win32GdiFonts::Create(const FontDesc& desc) {
  wchar_t face[LF_FACESIZE] = {};
  if (desc.faceName) Utf8ToWide(desc.faceName, face, LF_FACESIZE);
  const HFONT font = CreateFontW(desc.height, desc.width, 0, 0, desc.weight, desc.italic, desc.underline,
                                 desc.strikeOut, desc.charSet, desc.outputPrecision, desc.clipPrecision,
                                 desc.quality, desc.pitchAndFamily, face);
  if (!font) return 0;
  const GdiFont handle = nextHandle++;
  fonts[handle] = font;
  return handle;
}

void Win32GdiFonts::Delete(GdiFont font) {
  auto found = fonts.find(font);
  if (found == fonts.end()) return;
  DeleteObject(found->second);
  fonts.erase(found);
}

HFONT Win32GdiFonts::Find(GdiFont font) const {
  auto found = fonts.find(font);
  return found == fonts.end() ? nullptr : found->second;
}

HRESULT Win32Font::Create(HFONT source, std::unique_ptr<Font>* out) {
  if (!out) return D3DERR_INVALIDCALL;
  out->reset();
  LOGFONTW description{};
  if (!source || GetObjectW(source, sizeof description, &description) != sizeof description) {
    return D3DERR_INVALIDCALL;
  }
  const HFONT copy = CreateFontIndirectW(&description);
  if (!copy) return E_OUTOFMEMORY;
  out->reset(new Win32Font(description, copy));
  return D3D_OK;
}

Win32Font::Win32Font(const LOGFONTW& fontDescription, HFONT ownFont) : description(fontDescription), font(ownFont) {}

Win32Font::~Win32Font() { DeleteObject(font); }

}  // namespace platform::win32
