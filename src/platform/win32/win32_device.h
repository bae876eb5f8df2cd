// Drawing device on Windows: a Direct3D 9 device on the main window, textures decoded from
// image files, the back buffer read back for screenshots.
#pragma once

// The boundary's headers come first: <windows.h> defines its result codes' names as macros.
#include "platform/graphics.h"
#include "platform/win32/win32_fonts.h"
#include "platform/win32/win32_image.h"
#include "platform/win32/win32_native_window.h"

#include <d3d9.h>
#include <windows.h>
#include <wrl/client.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::win32 {

// The game's screen; a device made with no back-buffer size draws at this size.
constexpr std::uint32_t kScreenWidth = 640;
constexpr std::uint32_t kScreenHeight = 480;

// In the managed pool, so it outlives a reset. Its size may be larger than the image it holds
// (padded to powers of two for a device that needs them), the image at the top left.
class Win32Texture final : public Texture {
 public:
  Win32Texture(Microsoft::WRL::ComPtr<IDirect3DTexture9> texture, IDirect3DDevice9* device, std::uint32_t width,
               std::uint32_t height);
  IDirect3DTexture9* Get() const { return texture.Get(); }
  IDirect3DDevice9* Device() const { return device; }
  std::uint32_t Width() const { return width; }
  std::uint32_t Height() const { return height; }

 private:
  Microsoft::WRL::ComPtr<IDirect3DTexture9> texture;
  IDirect3DDevice9* device;
  std::uint32_t width;
  std::uint32_t height;
};

// What the game's present parameters become for Direct3D.
D3DPRESENT_PARAMETERS NativePresentParameters(const PresentParameters& parameters, HWND deviceWindow);
// The texture size an image of this size gets on a device with these capabilities.
void TextureSizeFor(const D3DCAPS9& caps, std::uint32_t* width, std::uint32_t* height);
// Back to the game's own interval where the device cannot present without waiting.
void KeepPresentationIntervalSupported(const D3DCAPS9& caps, std::uint32_t wanted, D3DPRESENT_PARAMETERS* native);

class Win32Device final : public Device {
 public:
  Win32Device(Microsoft::WRL::ComPtr<IDirect3DDevice9> device, const NativeWindows& windows, Win32ImageDecoder& images,
              const Win32GdiFonts& fonts);

  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(std::uint32_t flags, std::uint32_t colour, float z, std::uint32_t stencil) override;
  HRESULT Present() override;
  HRESULT TestCooperativeLevel() override;
  HRESULT Reset(const PresentParameters& parameters) override;
  std::uint32_t GetAvailableTextureMem() override;
  HRESULT SaveRenderTargetToBmp(const char* path) override;
  HRESULT CreateSprite(std::unique_ptr<Sprite>* out) override;
  HRESULT CreateTextureFromMemory(const void* data, std::size_t size, std::uint32_t colourKey,
                                  std::unique_ptr<Texture>* out) override;
  HRESULT CreateFontFromGdi(GdiFont font, std::unique_ptr<Font>* out) override;

  IDirect3DDevice9* Native() const { return device.Get(); }
  // Render target 0 as drawn so far, as ARGB words, top row first.
  HRESULT ReadRenderTarget(DecodedImage* out);

 private:
  Microsoft::WRL::ComPtr<IDirect3DDevice9> device;
  const NativeWindows& windows;
  Win32ImageDecoder& images;
  const Win32GdiFonts& fonts;
  D3DCAPS9 caps{};
  Microsoft::WRL::ComPtr<IDirect3DSurface9> readBack;
  DecodedImage shot;                   // the last screenshot's pixels
  std::vector<unsigned char> shotRow;  // and one of its rows as stored
};

}  // namespace platform::win32
