// Drawing device on Windows: Direct3D 9's own results throughout, so the game's recovery from a
// lost device runs on the real D3DERR_DEVICELOST and D3DERR_DEVICENOTRESET.
#include "platform/win32/win32_device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/win32/win32_sprite.h"
#include "platform/win32/win32_text.h"

namespace platform::win32 {

using Microsoft::WRL::ComPtr;

namespace {

// Returns 1 for 0 or 1; 300 gives 512.
std::uint32_t NextPowerOfTwo(std::uint32_t value) {
  std::uint32_t power = 1;
  while (power < value) power <<= 1;
  return power;
}

// One row of a surface in a format the back buffer can have, as ARGB.
bool ReadSurfaceRow(D3DFORMAT format, const unsigned char* row, std::uint32_t width, std::uint32_t* out) {
  // 32-bit rows are copied as they are. 16-bit rows are read as little-endian words and widened by
  // repeating each channel's top bits, with alpha always opaque, so the A1 bit is ignored. Any
  // other format returns false.
  switch (format) {
    case ::D3DFMT_A8R8G8B8:
    case ::D3DFMT_X8R8G8B8:
      std::memcpy(out, row, width * 4u);
      return true;
    case ::D3DFMT_R5G6B5:
    case ::D3DFMT_X1R5G5B5:
    case ::D3DFMT_A1R5G5B5:
      for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint32_t packed = std::uint32_t(row[2 * x]) | std::uint32_t(row[2 * x + 1]) << 8;
        std::uint32_t r, g, b;
        if (format == ::D3DFMT_R5G6B5) {
          r = packed >> 11 & 31;
          g = packed >> 5 & 63;
          b = packed & 31;
          // Six-bit green: 63 becomes 252 | 3 = 255, and 32 becomes 128 | 2 = 130.
          g = g << 2 | g >> 4;
        } else {
          r = packed >> 10 & 31;
          g = packed >> 5 & 31;
          b = packed & 31;
          g = g << 3 | g >> 2;
        }
        // Five-bit channels: 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
        out[x] = 0xFF000000u | (r << 3 | r >> 2) << 16 | g << 8 | (b << 3 | b >> 2);
      }
      return true;
    default:
      return false;
  }
}

// Little-endian, as the bitmap header fields are stored.
void PutWord(unsigned char* at, std::uint32_t value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

void PutDword(unsigned char* at, std::uint32_t value) {
  PutWord(at, value & 0xFFFF);
  PutWord(at + 2, value >> 16);
}

}  // namespace

// The size kept is the texture's padded size. The device pointer is not owned here.
Win32Texture::Win32Texture(ComPtr<IDirect3DTexture9> nativeTexture, IDirect3DDevice9* owner, std::uint32_t textureWidth,
                           std::uint32_t textureHeight)
    : texture(std::move(nativeTexture)), device(owner), width(textureWidth), height(textureHeight) {}

D3DPRESENT_PARAMETERS NativePresentParameters(const PresentParameters& parameters, HWND deviceWindow) {
  D3DPRESENT_PARAMETERS native{};
  // A width or height of 0 means the game's screen size.
  native.BackBufferWidth = parameters.backBufferWidth ? parameters.backBufferWidth : kScreenWidth;
  native.BackBufferHeight = parameters.backBufferHeight ? parameters.backBufferHeight : kScreenHeight;
  native.BackBufferFormat = static_cast<D3DFORMAT>(parameters.backBufferFormat);
  native.BackBufferCount = parameters.backBufferCount;
  native.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(parameters.multiSampleType);
  // A discarded back buffer may hold anything after Present, and the screenshot of a frame is
  // taken after it is presented: a copying swap keeps the frame for the price of one blit.
  native.SwapEffect = parameters.swapEffect == platform::D3DSWAPEFFECT_DISCARD
                          ? D3DSWAPEFFECT_COPY
                          : static_cast<D3DSWAPEFFECT>(parameters.swapEffect);
  native.hDeviceWindow = deviceWindow;
  native.Windowed = parameters.windowed ? TRUE : FALSE;
  native.EnableAutoDepthStencil = parameters.enableAutoDepthStencil ? TRUE : FALSE;
  native.Flags = parameters.flags;
  native.FullScreen_RefreshRateInHz = parameters.fullScreenRefreshRate;
  // Never tied to the display's refresh: a present that waits for a 60 Hz screen would make the
  // frame loop's 17 ms rule miss every other refresh and halve the game's speed.
  native.PresentationInterval = parameters.presentationInterval == D3DPRESENT_INTERVAL_DEFAULT
                                    ? D3DPRESENT_INTERVAL_IMMEDIATE
                                    : parameters.presentationInterval;
  return native;
}

// A device that needs powers of two (and makes no exception for unwrapped, unmipped textures)
// gets the image padded with transparent texels, which a source rectangle past the image then
// shows as nothing.
void TextureSizeFor(const D3DCAPS9& caps, std::uint32_t* width, std::uint32_t* height) {
  // Example: 300×100 is padded to 512×128 when powers of two are required, and then to 512×512 on
  // a device that takes only square textures.
  if ((caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0 && (caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) == 0) {
    *width = NextPowerOfTwo(*width);
    *height = NextPowerOfTwo(*height);
  }
  if ((caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0) *width = *height = std::max(*width, *height);
}

// When the device cannot present immediately, the caller's own interval is used instead.
void KeepPresentationIntervalSupported(const D3DCAPS9& caps, std::uint32_t wanted, D3DPRESENT_PARAMETERS* native) {
  if (native->PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE &&
      (caps.PresentationIntervals & D3DPRESENT_INTERVAL_IMMEDIATE) == 0) {
    native->PresentationInterval = wanted;
  }
}

Win32Device::Win32Device(ComPtr<IDirect3DDevice9> nativeDevice, const NativeWindows& windowSystem,
                         Win32ImageDecoder& decoder, const Win32GdiFonts& fontTable)
    : device(std::move(nativeDevice)), windows(windowSystem), images(decoder), fonts(fontTable) {
  // Caps are read once, here, and used again for every texture size and Reset.
  device->GetDeviceCaps(&caps);
}

HRESULT Win32Device::BeginScene() { return device->BeginScene(); }

HRESULT Win32Device::EndScene() { return device->EndScene(); }

HRESULT Win32Device::Clear(std::uint32_t flags, std::uint32_t colour, float z, std::uint32_t stencil) {
  return device->Clear(0, nullptr, flags, colour, z, stencil);
}

HRESULT Win32Device::Present() { return device->Present(nullptr, nullptr, nullptr, nullptr); }

HRESULT Win32Device::TestCooperativeLevel() { return device->TestCooperativeLevel(); }

// The native parameters are rebuilt the same way as at creation, so a reset keeps the copying swap
// and the immediate present.
HRESULT Win32Device::Reset(const PresentParameters& parameters) {
  D3DPRESENT_PARAMETERS native = NativePresentParameters(parameters, windows.NativeWindow(parameters.deviceWindow));
  KeepPresentationIntervalSupported(caps, parameters.presentationInterval, &native);
  return device->Reset(&native);
}

std::uint32_t Win32Device::GetAvailableTextureMem() { return device->GetAvailableTextureMem(); }

HRESULT Win32Device::ReadRenderTarget(DecodedImage* out) {
  if (!out) return D3DERR_INVALIDCALL;
  ComPtr<IDirect3DSurface9> target;
  HRESULT hr = device->GetRenderTarget(0, target.GetAddressOf());
  if (FAILED(hr)) return hr;
  D3DSURFACE_DESC desc{};
  hr = target->GetDesc(&desc);
  if (FAILED(hr)) return hr;
  // The system-memory copy is kept for the next shot; it survives a reset.
  D3DSURFACE_DESC kept{};
  // GetRenderTargetData needs a system-memory surface that matches the target's width, height and
  // format. The surface is made again only when one of them has changed, for example after a reset
  // to another mode.
  if (!readBack || FAILED(readBack->GetDesc(&kept)) || kept.Width != desc.Width || kept.Height != desc.Height ||
      kept.Format != desc.Format) {
    readBack.Reset();
    hr = device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                             readBack.GetAddressOf(), nullptr);
    if (FAILED(hr)) return hr;
  }
  IDirect3DSurface9* copy = readBack.Get();
  hr = device->GetRenderTargetData(target.Get(), copy);
  if (FAILED(hr)) return hr;
  try {
    out->pixels.resize(static_cast<std::size_t>(desc.Width) * desc.Height);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  out->width = desc.Width;
  out->height = desc.Height;
  D3DLOCKED_RECT locked{};
  hr = copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
  if (FAILED(hr)) return hr;
  bool known = true;
  // The loop stops at a row in an unknown format, and the call then fails. Width and height have
  // already been set by then.
  for (std::uint32_t y = 0; y < desc.Height && known; ++y) {
    const auto* row = static_cast<const unsigned char*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch;
    known = ReadSurfaceRow(desc.Format, row, desc.Width, out->pixels.data() + static_cast<std::size_t>(y) * desc.Width);
  }
  // The surface is unlocked whether or not all rows were read.
  copy->UnlockRect();
  return known ? D3D_OK : D3DERR_INVALIDCALL;
}

// 24 bits, bottom row first: the plain layout every reader knows; the back buffer's alpha
// means nothing.
HRESULT Win32Device::SaveRenderTargetToBmp(const char* path) {
  if (!path) return D3DERR_INVALIDCALL;
  wchar_t widePath[MAX_PATH];
  if (!Utf8ToWide(path, widePath, MAX_PATH)) return D3DERR_INVALIDCALL;
  // Kept between shots: with screenshots on, every drawn frame comes here.
  HRESULT hr = ReadRenderTarget(&shot);
  if (FAILED(hr)) return hr;

  // Each row is padded to a multiple of 4 bytes: a width of 641 gives 1923 bytes, rounded up to
  // 1924.
  const std::uint32_t rowBytes = (shot.width * 3 + 3) & ~3u;
  const std::uint32_t imageBytes = rowBytes * shot.height;
  // The header's other fields stay zero, including the compression field, which means uncompressed
  // RGB. A positive height means the rows are stored bottom row first.
  unsigned char header[54] = {'B', 'M'};
  PutDword(header + 2, 54 + imageBytes);
  PutDword(header + 10, 54);
  PutDword(header + 14, 40);
  PutDword(header + 18, shot.width);
  PutDword(header + 22, shot.height);
  PutWord(header + 26, 1);
  PutWord(header + 28, 24);
  PutDword(header + 34, imageBytes);
  PutDword(header + 38, 2835);  // 72 dots per inch
  PutDword(header + 42, 2835);
  try {
    shotRow.resize(rowBytes);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }

  FILE* file = _wfopen(widePath, L"wb");
  if (!file) return E_FAIL;
  bool written = std::fwrite(header, sizeof header, 1, file) == 1;
  // `y-- > 0` visits rows height-1 down to 0, and it stops after the first write that fails.
  for (std::uint32_t y = shot.height; written && y-- > 0;) {
    const std::uint32_t* pixels = shot.pixels.data() + static_cast<std::size_t>(y) * shot.width;
    for (std::uint32_t x = 0; x < shot.width; ++x) {
      // Bytes are written blue, green, red; the alpha byte is dropped.
      shotRow[3 * x] = static_cast<unsigned char>(pixels[x]);
      shotRow[3 * x + 1] = static_cast<unsigned char>(pixels[x] >> 8);
      shotRow[3 * x + 2] = static_cast<unsigned char>(pixels[x] >> 16);
    }
    written = std::fwrite(shotRow.data(), rowBytes, 1, file) == 1;
  }
  // Data still buffered is written on close, so a failed close also counts as a failed save.
  if (std::fclose(file) != 0) written = false;
  return written ? D3D_OK : E_FAIL;
}

HRESULT Win32Device::CreateSprite(std::unique_ptr<Sprite>* out) {
  if (!out) return D3DERR_INVALIDCALL;
  return Win32Sprite::Create(device.Get(), out);
}

HRESULT Win32Device::CreateTextureFromMemory(const void* data, std::size_t size, std::uint32_t colourKey,
                                             std::unique_ptr<Texture>* out) {
  if (!out) return D3DERR_INVALIDCALL;
  // The output is cleared first, so every failure leaves it null.
  out->reset();
  DecodedImage image;
  HRESULT hr = images.Decode(data, size, &image);
  if (FAILED(hr)) return hr;
  ApplyColourKey(colourKey, &image);

  std::uint32_t width = image.width;
  std::uint32_t height = image.height;
  TextureSizeFor(caps, &width, &height);

  // One level: pictures are drawn 1:1, and the few scaled draws want the picture's own texels.
  ComPtr<IDirect3DTexture9> texture;
  // A managed texture is restored by Direct3D itself, so it survives a device Reset.
  hr = device->CreateTexture(width, height, 1, 0, ::D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.GetAddressOf(), nullptr);
  if (FAILED(hr)) return hr;
  D3DLOCKED_RECT locked{};
  hr = texture->LockRect(0, &locked, nullptr, 0);
  if (FAILED(hr)) return hr;
  for (std::uint32_t y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(locked.pBits) +
                                                 static_cast<std::ptrdiff_t>(y) * locked.Pitch);
    std::uint32_t x = 0;
    // Image rows are copied as they are. The padding to the right and the rows below are zeroed,
    // which is fully transparent.
    if (y < image.height) {
      std::memcpy(row, image.pixels.data() + static_cast<std::size_t>(y) * image.width, image.width * 4u);
      x = image.width;
    }
    for (; x < width; ++x) row[x] = 0;
  }
  texture->UnlockRect(0);
  // An allocation that fails gives a null pointer here, which is returned as E_OUTOFMEMORY.
  out->reset(new (std::nothrow) Win32Texture(std::move(texture), device.Get(), width, height));
  return *out ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT Win32Device::CreateFontFromGdi(GdiFont font, std::unique_ptr<Font>* out) {
  // The platform's font id is looked up in the shared GDI font table before the font is made on
  // this device.
  return Win32Font::Create(device.Get(), fonts.Find(font), out);
}

}  // namespace platform::win32
