// Image files held in memory, decoded by Windows Imaging Component (PNG, BMP, JPEG) or by our
// own reader (TGA, for which Windows has no codec): what picture info and textures start from.
#pragma once

// The boundary's headers come first: <windows.h> defines its result codes' names as macros.
#include "platform/graphics.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::win32 {

// A decoded picture: ARGB words, top row first, which is the memory layout of D3DFMT_A8R8G8B8.
struct DecodedImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> pixels;
};

// The imaging factory is made on first use, so the caller's thread must have COM initialised
// by then (the program does it around the run).
class Win32ImageDecoder {
 public:
  // Size and format from the file's header, without decoding the pixels.
  HRESULT ReadInfo(const void* data, std::size_t size, ImageInfo* out);
  // D3DXERR_INVALIDDATA for bytes no decoder accepts, E_OUTOFMEMORY when memory ran out,
  // D3DERR_INVALIDCALL for no bytes at all.
  HRESULT Decode(const void* data, std::size_t size, DecodedImage* out);

 private:
  HRESULT OpenFrame(const void* data, std::size_t size, Microsoft::WRL::ComPtr<IWICBitmapFrameDecode>* out);
  Microsoft::WRL::ComPtr<IWICImagingFactory> factory;
};

// Every pixel equal to the opaque colour key (ARGB, 0 for none) becomes transparent black.
void ApplyColourKey(std::uint32_t colourKey, DecodedImage* image);

// TGA: colour-mapped, true-colour and grey images, plain or run-length, 8 to 32 bits.
bool ReadTgaInfo(const void* data, std::size_t size, ImageInfo* out);
HRESULT DecodeTga(const void* data, std::size_t size, DecodedImage* out);

}  // namespace platform::win32
