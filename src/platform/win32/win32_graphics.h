// Graphics service on Windows: Direct3D 9, picture info through WIC, GDI fonts and the
// system's error texts.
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

namespace platform::win32 {

// Keeps the IDirect3D9 interface counted through its ComPtr, but windows, images and fonts are
// only references, so the objects they name must outlive this one.
class Win32Direct3D final : public Direct3D {
 public:
  Win32Direct3D(Microsoft::WRL::ComPtr<IDirect3D9> direct3d, const NativeWindows& windows, Win32ImageDecoder& images,
                const Win32GdiFonts& fonts);
  HRESULT GetAdapterIdentifier(std::uint32_t adapter, std::uint32_t flags, AdapterIdentifier* out) override;
  HRESULT CreateDevice(std::uint32_t adapter, DeviceType type, WindowHandle focusWindow, std::uint32_t behaviourFlags,
                       PresentParameters* parameters, std::unique_ptr<Device>* out) override;

 private:
  Microsoft::WRL::ComPtr<IDirect3D9> direct3d;
  const NativeWindows& windows;
  Win32ImageDecoder& images;
  const Win32GdiFonts& fonts;
};

// Holds the window lookup by reference but owns its image decoder and its fonts by value, so both
// live exactly as long as this object.
class Win32Graphics final : public Graphics {
 public:
  explicit Win32Graphics(const NativeWindows& windows);
  std::unique_ptr<Direct3D> CreateDirect3D(std::uint32_t sdkVersion) override;
  HRESULT GetImageInfoFromMemory(const void* data, std::size_t size, ImageInfo* out) override;
  GdiFont CreateGdiFont(const FontDesc& desc) override;
  void DeleteGdiFont(GdiFont font) override;
  std::uint32_t LastError() override;
  bool FormatErrorMessage(std::uint32_t error, char* out, std::size_t outSize) override;

 private:
  const NativeWindows& windows;
  // One decoder serves every picture query; its imaging factory is made on first use and kept from
  // then on.
  Win32ImageDecoder images;
  Win32GdiFonts fonts;
};

}  // namespace platform::win32
