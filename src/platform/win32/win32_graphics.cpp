// Graphics service on Windows: hands out Direct3D 9, reads picture sizes, keeps GDI fonts.
#include "platform/win32/win32_graphics.h"

#include <cstdio>

#include "platform/win32/win32_device.h"
#include "platform/win32/win32_text.h"

namespace platform::win32 {

using Microsoft::WRL::ComPtr;

namespace {

// The adapter's strings are in the system's code page; the game's texts are UTF-8.
void CopyAnsiText(const char* text, char* out, std::size_t outSize) {
  wchar_t wide[MAX_DEVICE_IDENTIFIER_STRING];
  // The -1 length converts up to and including the terminator. A string that does not fit in the
  // buffer, or any other failure, gives 0 and becomes empty text.
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, wide, MAX_DEVICE_IDENTIFIER_STRING);
  if (length == 0) wide[0] = L'\0';
  // Termination is forced so WideToUtf8 always sees an ending within the buffer.
  wide[MAX_DEVICE_IDENTIFIER_STRING - 1] = L'\0';
  WideToUtf8(wide, out, outSize);
}

}  // namespace

Win32Direct3D::Win32Direct3D(ComPtr<IDirect3D9> nativeDirect3D, const NativeWindows& windowSystem,
                             Win32ImageDecoder& decoder, const Win32GdiFonts& fontTable)
    : direct3d(std::move(nativeDirect3D)), windows(windowSystem), images(decoder), fonts(fontTable) {}

HRESULT Win32Direct3D::GetAdapterIdentifier(std::uint32_t adapter, std::uint32_t flags, AdapterIdentifier* out) {
  if (!out) return D3DERR_INVALIDCALL;
  D3DADAPTER_IDENTIFIER9 native{};
  const HRESULT hr = direct3d->GetAdapterIdentifier(adapter, flags, &native);
  if (FAILED(hr)) return hr;
  *out = AdapterIdentifier{};
  CopyAnsiText(native.Driver, out->driver, sizeof out->driver);
  CopyAnsiText(native.Description, out->description, sizeof out->description);
  CopyAnsiText(native.DeviceName, out->deviceName, sizeof out->deviceName);
  // The high and low driver version words are passed on as one 64-bit value.
  out->driverVersion = static_cast<std::uint64_t>(native.DriverVersion.QuadPart);
  out->vendorId = native.VendorId;
  out->deviceId = native.DeviceId;
  out->subSysId = native.SubSysId;
  out->revision = native.Revision;
  return D3D_OK;
}

HRESULT Win32Direct3D::CreateDevice(std::uint32_t adapter, DeviceType type, WindowHandle focusWindow,
                                    std::uint32_t behaviourFlags, PresentParameters* parameters,
                                    std::unique_ptr<Device>* out) {
  if (!parameters || !out) return D3DERR_INVALIDCALL;
  out->reset();
  D3DPRESENT_PARAMETERS native = NativePresentParameters(*parameters, windows.NativeWindow(parameters->deviceWindow));
  D3DCAPS9 caps{};
  // If the capabilities cannot be read, the interval stays as NativePresentParameters set it.
  if (SUCCEEDED(direct3d->GetDeviceCaps(adapter, static_cast<D3DDEVTYPE>(type), &caps))) {
    KeepPresentationIntervalSupported(caps, parameters->presentationInterval, &native);
  }
  ComPtr<IDirect3DDevice9> device;
  const HRESULT hr = direct3d->CreateDevice(adapter, static_cast<D3DDEVTYPE>(type), windows.NativeWindow(focusWindow),
                                            behaviourFlags, &native, device.GetAddressOf());
  if (FAILED(hr)) return hr;
  // Direct3D fills in what was left to it, as the original's kept parameters then show.
  parameters->backBufferWidth = native.BackBufferWidth;
  parameters->backBufferHeight = native.BackBufferHeight;
  parameters->backBufferFormat = static_cast<Format>(native.BackBufferFormat);
  parameters->backBufferCount = native.BackBufferCount;
  *out = std::make_unique<Win32Device>(std::move(device), windows, images, fonts);
  return D3D_OK;
}

Win32Graphics::Win32Graphics(const NativeWindows& windowSystem) : windows(windowSystem) {}

std::unique_ptr<Direct3D> Win32Graphics::CreateDirect3D(std::uint32_t sdkVersion) {
  // Any version other than the one the game declares is refused before Direct3D is asked.
  if (sdkVersion != kDirect3DSdkVersion) return nullptr;
  ComPtr<IDirect3D9> direct3d;
  direct3d.Attach(Direct3DCreate9(sdkVersion));
  // The game names the version of its own day; a runtime that holds to its headers' number
  // gets that one instead.
  if (!direct3d) direct3d.Attach(Direct3DCreate9(D3D_SDK_VERSION));
  if (!direct3d) return nullptr;
  return std::make_unique<Win32Direct3D>(std::move(direct3d), windows, images, fonts);
}

HRESULT Win32Graphics::GetImageInfoFromMemory(const void* data, std::size_t size, ImageInfo* out) {
  return images.ReadInfo(data, size, out);
}

GdiFont Win32Graphics::CreateGdiFont(const FontDesc& desc) { return fonts.Create(desc); }

void Win32Graphics::DeleteGdiFont(GdiFont font) { fonts.Delete(font); }

// This is the calling thread's last error, so it must be read straight after the failing call,
// such as a CreateGdiFont that returned 0, before another system call can overwrite it.
std::uint32_t Win32Graphics::LastError() { return GetLastError(); }

bool Win32Graphics::FormatErrorMessage(std::uint32_t error, char* out, std::size_t outSize) {
  if (!out || outSize == 0) return false;
  wchar_t text[1024];
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                                      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, 1024, nullptr);
  // A code the system has no message for gives false and leaves out unwritten.
  if (length == 0) return false;
  WideToUtf8(text, out, outSize);
  return true;
}

}  // namespace platform::win32
