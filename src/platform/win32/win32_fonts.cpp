// Fonts on Windows: CreateFontW from the game's description, copies for the device.
#include "platform/win32/win32_fonts.h"

#include <algorithm>
#include <cwchar>
#include <new>

#include "platform/win32/win32_device.h"
#include "platform/win32/win32_text.h"

namespace platform::win32 {

Win32GdiFonts::~Win32GdiFonts() {
  // Any fonts the game never deleted are released with the table.
  for (const auto& [handle, font] : fonts) DeleteObject(font);
}

GdiFont Win32GdiFonts::Create(const FontDesc& desc) {
  wchar_t face[LF_FACESIZE] = {};
  // With no face name the face stays empty, and GDI picks a face from the other fields.
  if (desc.faceName) Utf8ToWide(desc.faceName, face, LF_FACESIZE);
  const HFONT font = CreateFontW(desc.height, desc.width, 0, 0, desc.weight, desc.italic, desc.underline,
                                 desc.strikeOut, desc.charSet, desc.outputPrecision, desc.clipPrecision,
                                 desc.quality, desc.pitchAndFamily, face);
  if (!font) return 0;
  // Handles start at 1 and only grow, so 0 can signal failure and a deleted handle is never given
  // out again.
  const GdiFont handle = nextHandle++;
  fonts[handle] = font;
  return handle;
}

void Win32GdiFonts::Delete(GdiFont font) {
  auto found = fonts.find(font);
  // An unknown or already deleted handle is ignored.
  if (found == fonts.end()) return;
  DeleteObject(found->second);
  fonts.erase(found);
}

HFONT Win32GdiFonts::Find(GdiFont font) const {
  auto found = fonts.find(font);
  return found == fonts.end() ? nullptr : found->second;
}

HRESULT Win32Font::Create(IDirect3DDevice9* device, HFONT source, std::unique_ptr<Font>* out) {
  if (!out) return D3DERR_INVALIDCALL;
  out->reset();
  LOGFONTW description{};
  // Any size but a full LOGFONTW means the handle is not a usable font.
  if (!device || !source || GetObjectW(source, sizeof description, &description) != sizeof description) {
    return D3DERR_INVALIDCALL;
  }
  const HFONT copy = CreateFontIndirectW(&description);
  // This is a memory context compatible with the screen. The font stays selected in it for the
  // font object's whole life, so Render needs no font selection of its own.
  const HDC context = copy ? CreateCompatibleDC(nullptr) : nullptr;
  if (!context) {
    if (copy) DeleteObject(copy);
    return E_OUTOFMEMORY;
  }
  SelectObject(context, copy);
  out->reset(new Win32Font(device, description, copy, context));
  return D3D_OK;
}

Win32Font::Win32Font(IDirect3DDevice9* owner, const LOGFONTW& fontDescription, HFONT ownFont, HDC memoryContext)
    : device(owner), description(fontDescription), font(ownFont), context(memoryContext) {}

Win32Font::~Win32Font() {
  // The context goes first, so the font is no longer selected anywhere when it is deleted.
  DeleteDC(context);
  DeleteObject(font);
}

HRESULT Win32Font::DrawText(Sprite* sprite, const char* text, float x, float y, std::uint32_t colour) {
  if (!sprite || !text) return D3DERR_INVALIDCALL;
  // Empty text draws nothing and succeeds. Render would refuse it because its extent is zero.
  if (*text == '\0') return D3D_OK;
  CachedText* entry = nullptr;
  for (CachedText& cached : cache) {
    // Render clears an entry's texture before it renders, so a failed entry never matches here.
    if (cached.texture && cached.text == text) {
      entry = &cached;
      break;
    }
  }
  if (!entry) {
    // This evicts the entry with the smallest lastUse, and the first such entry on ties. While the
    // entries are still unused, all at 0, cache[0] is taken first.
    entry = &cache[0];
    for (CachedText& cached : cache) {
      if (cached.lastUse < entry->lastUse) entry = &cached;
    }
    const HRESULT rendered = Render(text, entry);
    if (FAILED(rendered)) return rendered;
  }
  entry->lastUse = ++uses;
  // The source is the text's own extent, not the padded texture size, so the transparent padding
  // is never drawn.
  const Rect source{0, 0, entry->width, entry->height};
  const Vector2 at{x, y};
  return sprite->Draw(entry->texture.get(), &source, nullptr, nullptr, 0.0f, &at, colour);
}

// White text on black, read back as coverage: the texels are white, their alpha the ink.
HRESULT Win32Font::Render(const char* text, CachedText* entry) {
  entry->texture.reset();
  wchar_t wide[512];
  Utf8ToWide(text, wide, 512);
  const int length = static_cast<int>(std::wcslen(wide));
  SIZE extent{};
  if (!GetTextExtentPoint32W(context, wide, length, &extent) || extent.cx <= 0 || extent.cy <= 0) {
    return D3DERR_INVALIDCALL;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = extent.cx;
  info.bmiHeader.biHeight = -extent.cy;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(context, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return E_OUTOFMEMORY;
  const HGDIOBJ previous = SelectObject(context, bitmap);
  SetTextColor(context, RGB(255, 255, 255));
  SetBkColor(context, RGB(0, 0, 0));
  SetBkMode(context, OPAQUE);
  TextOutW(context, 0, 0, wide, length);
  // GDI may batch drawing, and the flush makes the DIB bits complete before they are read.
  GdiFlush();

  std::uint32_t width = 1;
  std::uint32_t height = 1;
  while (width < static_cast<std::uint32_t>(extent.cx)) width <<= 1;
  while (height < static_cast<std::uint32_t>(extent.cy)) height <<= 1;
  Microsoft::WRL::ComPtr<IDirect3DTexture9> texture;
  HRESULT hr =
      device->CreateTexture(width, height, 1, 0, ::D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.GetAddressOf(), nullptr);
  D3DLOCKED_RECT locked{};
  if (SUCCEEDED(hr)) hr = texture->LockRect(0, &locked, nullptr, 0);
  if (SUCCEEDED(hr)) {
    const auto* source = static_cast<const std::uint32_t*>(bits);
    for (std::uint32_t row = 0; row < height; ++row) {
      auto* texels = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(locked.pBits) +
                                                      static_cast<std::ptrdiff_t>(row) * locked.Pitch);
      for (std::uint32_t column = 0; column < width; ++column) {
        std::uint32_t ink = 0;
        if (row < static_cast<std::uint32_t>(extent.cy) && column < static_cast<std::uint32_t>(extent.cx)) {
          // At 32 bits a DIB row is exactly extent.cx pixels, with no padding, so this flat index
          // is exact.
          const std::uint32_t pixel = source[row * static_cast<std::uint32_t>(extent.cx) + column];
          // Sub-pixel smoothing colours the edges; the brightest channel is the ink.
          ink = std::max({pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF});
        }
        // For example, a pixel 0x00C08040 gives an ink of 0xC0 and a texel 0xC0FFFFFF. Texels
        // outside the extent get an ink of 0, making them transparent white.
        texels[column] = ink << 24 | 0xFFFFFFu;
      }
    }
    texture->UnlockRect(0);
  }
  // The bitmap is swapped out before it is deleted, because GDI will not delete a bitmap that is
  // selected into a context.
  SelectObject(context, previous);
  DeleteObject(bitmap);
  if (FAILED(hr)) return hr;
  entry->texture.reset(new (std::nothrow) Win32Texture(std::move(texture), device, width, height));
  if (!entry->texture) return E_OUTOFMEMORY;
  // The text is recorded only after success, so a failed render leaves an entry that no lookup
  // matches.
  entry->text = text;
  entry->width = extent.cx;
  entry->height = extent.cy;
  return D3D_OK;
}

}  // namespace platform::win32
