// Fonts on Windows: the GDI fonts the game creates, behind small handles, and the device fonts
// made from them, which draw text through the sprite from textures GDI rendered.
#pragma once

// The boundary's headers come first: <windows.h> defines its result codes' names as macros.
#include "platform/graphics.h"

#include <d3d9.h>
#include <windows.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace platform::win32 {

class Win32Texture;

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
// GDI font as soon as it is converted. Its text textures are managed, so a reset keeps them.
class Win32Font final : public Font {
 public:
  // D3DERR_INVALIDCALL for no font, E_OUTOFMEMORY when GDI cannot make the copy.
  static HRESULT Create(IDirect3DDevice9* device, HFONT source, std::unique_ptr<Font>* out);
  Win32Font(const Win32Font&) = delete;
  Win32Font& operator=(const Win32Font&) = delete;
  ~Win32Font() override;
  HRESULT OnLostDevice() override { return D3D_OK; }
  HRESULT OnResetDevice() override { return D3D_OK; }
  const LOGFONTW& Description() const { return description; }

  // One line of UTF-8 text, its top-left corner at the position, in the colour (alpha in the
  // top byte), drawn through a begun sprite. Each text is rendered once and kept while it is
  // among the most recently drawn, so text drawn every frame costs one sprite draw.
  HRESULT DrawText(Sprite* sprite, const char* text, float x, float y, std::uint32_t colour);

 private:
  struct CachedText {
    std::string text;
    std::unique_ptr<Win32Texture> texture;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t lastUse = 0;
  };
  static constexpr std::size_t kCachedTexts = 16;

  Win32Font(IDirect3DDevice9* device, const LOGFONTW& description, HFONT font, HDC context);
  HRESULT Render(const char* text, CachedText* entry);

  IDirect3DDevice9* device;
  LOGFONTW description;
  HFONT font;
  HDC context;  // a memory context with the font selected
  std::array<CachedText, kCachedTexts> cache;
  std::uint32_t uses = 0;
};

}  // namespace platform::win32
