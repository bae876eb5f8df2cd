// Image decoding for pictures: the three formats with a signature through WIC's own decoder for
// each, TGA (which has none, so it is what is left) read here.
#include "platform/win32/win32_image.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace platform::win32 {

using Microsoft::WRL::ComPtr;

namespace {

// Larger than any texture a device takes; refused before a buffer the size of the claim is made.
constexpr std::uint32_t kLargestSide = 16384;

// Says which WIC decoder a buffer's leading bytes select; kNone sends the buffer to the TGA reader
// instead.
enum class Container { kNone, kPng, kBmp, kJpeg };

// Each length test comes before its comparison, so a short buffer is never read past its end, and
// anything under two bytes is kNone.
Container ContainerOf(const void* data, std::size_t size) {
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  static const unsigned char kJpeg[3] = {0xFF, 0xD8, 0xFF};
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (size >= 8 && std::memcmp(bytes, kPng, 8) == 0) return Container::kPng;
  if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return Container::kBmp;
  if (size >= 3 && std::memcmp(bytes, kJpeg, 3) == 0) return Container::kJpeg;
  return Container::kNone;
}

// A decoder's complaints about the bytes all mean the same to the game.
HRESULT ImageResult(HRESULT hr) {
  // Every success code, not only S_OK, becomes D3D_OK; running out of memory is passed on, and any
  // other failure counts as bad data.
  if (SUCCEEDED(hr)) return D3D_OK;
  if (hr == E_OUTOFMEMORY) return E_OUTOFMEMORY;
  return D3DXERR_INVALIDDATA;
}

// In the terms the game logs: with alpha, 24-bit colour, or anything else loaded as XRGB.
Format FormatOfPixels(const WICPixelFormatGUID& format) {
  // The premultiplied and 64-bit RGBA formats also count as having alpha.
  static const WICPixelFormatGUID kWithAlpha[] = {GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormat32bppRGBA,
                                                  GUID_WICPixelFormat32bppPBGRA, GUID_WICPixelFormat64bppRGBA};
  for (const WICPixelFormatGUID& alpha : kWithAlpha) {
    if (IsEqualGUID(format, alpha)) return D3DFMT_A8R8G8B8;
  }
  if (IsEqualGUID(format, GUID_WICPixelFormat24bppBGR) || IsEqualGUID(format, GUID_WICPixelFormat24bppRGB) ||
      IsEqualGUID(format, GUID_WICPixelFormat48bppRGB)) {
    return D3DFMT_R8G8B8;
  }
  // Palette, grey and every format not listed above end up here.
  return D3DFMT_X8R8G8B8;
}

// The side limit keeps the buffer at most 16384 × 16384 words (1 GiB). Width and height are
// written only after the zeroed buffer exists, so a refusal leaves them unchanged.
HRESULT SizeImage(std::uint32_t width, std::uint32_t height, DecodedImage* out) {
  if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) return D3DXERR_INVALIDDATA;
  try {
    out->pixels.assign(static_cast<std::size_t>(width) * height, 0);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  out->width = width;
  out->height = height;
  return D3D_OK;
}

}  // namespace

// Signature-less data and buffers over MAXDWORD bytes are refused because the memory stream takes
// a DWORD length. A CoCreateInstance failure is returned unchanged rather than turned into bad
// data.
HRESULT Win32ImageDecoder::OpenFrame(const void* data, std::size_t size, ComPtr<IWICBitmapFrameDecode>* out) {
  const Container container = ContainerOf(data, size);
  if (container == Container::kNone || size > MAXDWORD) return D3DXERR_INVALIDDATA;
  // A failed attempt leaves the factory empty, so the next call tries again.
  if (!factory) {
    const HRESULT made =
        CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory.GetAddressOf()));
    if (FAILED(made)) return made;
  }
  ComPtr<IWICStream> stream;
  HRESULT hr = factory->CreateStream(stream.GetAddressOf());
  if (FAILED(hr)) return ImageResult(hr);
  // The stream only reads; WIC's signature takes a mutable pointer all the same.
  hr = stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)), static_cast<DWORD>(size));
  if (FAILED(hr)) return ImageResult(hr);
  // The decoder is chosen by the signature, so no other codec installed on the system ever
  // sees a picture.
  const GUID& format = container == Container::kPng   ? GUID_ContainerFormatPng
                       : container == Container::kBmp ? GUID_ContainerFormatBmp
                                                      : GUID_ContainerFormatJpeg;
  ComPtr<IWICBitmapDecoder> decoder;
  hr = factory->CreateDecoder(format, nullptr, decoder.GetAddressOf());
  if (FAILED(hr)) return ImageResult(hr);
  hr = decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand);
  if (FAILED(hr)) return ImageResult(hr);
  // Only the first frame is read.
  return ImageResult(decoder->GetFrame(0, out->GetAddressOf()));
}

// Null data, zero size or a null out is a bad call. Bytes without a signature go to the TGA
// reader, and its false becomes invalid data.
HRESULT Win32ImageDecoder::ReadInfo(const void* data, std::size_t size, ImageInfo* out) {
  if (!data || size == 0 || !out) return D3DERR_INVALIDCALL;
  if (ContainerOf(data, size) == Container::kNone) {
    return ReadTgaInfo(data, size, out) ? D3D_OK : D3DXERR_INVALIDDATA;
  }
  ComPtr<IWICBitmapFrameDecode> frame;
  HRESULT hr = OpenFrame(data, size, &frame);
  if (Failed(hr)) return hr;
  UINT width = 0;
  UINT height = 0;
  WICPixelFormatGUID format{};
  // A zero side is refused even when the decoder reports no error.
  if (FAILED(frame->GetSize(&width, &height)) || FAILED(frame->GetPixelFormat(&format)) || width == 0 ||
      height == 0) {
    return D3DXERR_INVALIDDATA;
  }
  out->width = width;
  out->height = height;
  // Reports the frame's stored format, not the 32-bit BGRA that Decode converts every picture to.
  out->format = FormatOfPixels(format);
  return D3D_OK;
}

// WIC's 32bppBGRA is stored as B, G, R, A bytes, which read as little-endian words is the ARGB
// layout DecodedImage promises.
HRESULT Win32ImageDecoder::Decode(const void* data, std::size_t size, DecodedImage* out) {
  if (!data || size == 0 || !out) return D3DERR_INVALIDCALL;
  if (ContainerOf(data, size) == Container::kNone) return DecodeTga(data, size, out);
  ComPtr<IWICBitmapFrameDecode> frame;
  HRESULT hr = OpenFrame(data, size, &frame);
  if (Failed(hr)) return hr;
  ComPtr<IWICFormatConverter> converter;
  hr = factory->CreateFormatConverter(converter.GetAddressOf());
  if (FAILED(hr)) return ImageResult(hr);
  // No dithering, no palette and an alpha threshold of zero, so pixels are only widened and never
  // quantised.
  hr = converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                             WICBitmapPaletteTypeCustom);
  if (FAILED(hr)) return ImageResult(hr);
  UINT width = 0;
  UINT height = 0;
  if (FAILED(converter->GetSize(&width, &height))) return D3DXERR_INVALIDDATA;
  // The size limit also keeps the copy sizes inside UINT: at most 16384 × 4 = 65536 bytes per row,
  // and 65536 × 16384 = 2^30 in total.
  hr = SizeImage(width, height, out);
  if (Failed(hr)) return hr;
  // For example, a 640-pixel row is 2560 bytes, and 480 such rows need 1,228,800 bytes.
  const UINT stride = width * 4;
  return ImageResult(converter->CopyPixels(nullptr, stride, stride * height,
                                           reinterpret_cast<BYTE*>(out->pixels.data())));
}

// The comparison is made on the whole ARGB word, so the key must carry an FF alpha to match opaque
// pixels, as in 0xFFFF00FF for magenta.
void ApplyColourKey(std::uint32_t colourKey, DecodedImage* image) {
  if (colourKey == 0) return;
  for (std::uint32_t& pixel : image->pixels) {
    if (pixel == colourKey) pixel = 0;
  }
}

// ---- TGA ----

namespace {

// Fields of the fixed 18-byte header: byte 2 is the type, bytes 3–7 describe the colour map, 12–15
// give the size, 16 the depth and 17 the order bits.
struct TgaHeader {
  unsigned imageType = 0;
  bool hasMap = false;
  std::uint32_t mapFirst = 0;
  std::uint32_t mapLength = 0;
  unsigned mapDepth = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  unsigned depth = 0;
  bool rightToLeft = false;
  bool topToBottom = false;
  std::size_t pixelsAt = 0;  // after the id field and the colour map
};

bool ValidDepth(unsigned depth) { return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32; }

// Words are little-endian. The header is written to out only when every check, including the
// minimum data size, passes.
bool ReadTgaHeader(const unsigned char* bytes, std::size_t size, TgaHeader* out) {
  if (!bytes || size < 18) return false;
  auto word = [&](std::size_t at) { return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8; };
  TgaHeader header;
  header.imageType = bytes[2];
  header.hasMap = bytes[1] != 0;
  header.mapFirst = word(3);
  header.mapLength = word(5);
  header.mapDepth = bytes[7];
  header.width = word(12);
  header.height = word(14);
  header.depth = bytes[16];
  header.rightToLeft = (bytes[17] & 0x10) != 0;
  header.topToBottom = (bytes[17] & 0x20) != 0;
  const unsigned base = header.imageType & 7;
  // The colour-map flag may be only 0 or 1. Types 0 and 8 carry no image, and a low part above 3
  // is unknown. Type 10 (8 | 2), for example, is run-length true colour.
  if (bytes[1] > 1 || (header.imageType & ~8u) == 0 || base > 3) return false;
  if (header.width == 0 || header.height == 0 || !ValidDepth(header.depth)) return false;
  // A mapped image needs a non-empty map with a valid entry depth and 8-bit indices.
  if (base == 1 && (!header.hasMap || header.depth != 8 || !ValidDepth(header.mapDepth) || header.mapLength == 0)) {
    return false;
  }
  if (base == 3 && header.depth != 8) return false;
  // The map is skipped whenever the flag is set, even for types that do not use it. A 15-bit entry
  // takes (15 + 7) / 8 = 2 bytes.
  const std::size_t mapBytes = header.hasMap ? header.mapLength * ((header.mapDepth + 7) / 8) : 0;
  header.pixelsAt = 18 + bytes[0] + mapBytes;
  // The densest data there can be: a run-length packet is one count byte and one pixel for up
  // to 128 pixels. Without this, 34 bytes of noise could claim four billion pixels.
  const std::uint64_t pixels = std::uint64_t(header.width) * header.height;
  const std::uint64_t pixelBytes = (header.depth + 7) / 8;
  // For example, a 4096 × 4096 run-length 24-bit image needs at least 131072 packets × 4 = 524,288
  // bytes, and stored raw it needs 50,331,648 bytes.
  const std::uint64_t least =
      (header.imageType & 8) != 0 ? (pixels + 127) / 128 * (1 + pixelBytes) : pixels * pixelBytes;
  if (header.pixelsAt + least > size) return false;
  *out = header;
  return true;
}

// Repeats the top bits into the low ones, so 31 becomes 255, 16 becomes 132 and 0 stays 0.
std::uint32_t Expand5(std::uint32_t value) { return value << 3 | value >> 2; }

// One stored pixel or colour-map entry as ARGB; 16-bit entries are 5-5-5 with the top bit unused.
std::uint32_t ReadColour(const unsigned char* at, unsigned depth) {
  switch (depth) {
    case 15:
    case 16: {
      const std::uint32_t packed = std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8;
      // Red is in bits 10–14, green in 5–9 and blue in 0–4, and alpha is forced opaque; 0x7C00,
      // for example, gives 0xFFFF0000.
      return 0xFF000000u | Expand5(packed >> 10 & 31) << 16 | Expand5(packed >> 5 & 31) << 8 | Expand5(packed & 31);
    }
    case 24:
      // 24-bit pixels are stored as blue, green, red.
      return 0xFF000000u | std::uint32_t(at[2]) << 16 | std::uint32_t(at[1]) << 8 | at[0];
    case 32:
      return std::uint32_t(at[3]) << 24 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[1]) << 8 | at[0];
    default:
      // An 8-bit value v becomes opaque 0xFFvvvvvv; for example, 0x80 gives 0xFF808080.
      return 0xFF000000u | std::uint32_t(at[0]) * 0x010101u;  // grey
  }
}

}  // namespace

// A mapped image reports its map's entry depth. 32 bits means alpha and 24 means R8G8B8, and 8, 15
// and 16 bits load as XRGB.
bool ReadTgaInfo(const void* data, std::size_t size, ImageInfo* out) {
  TgaHeader header;
  if (!out || !ReadTgaHeader(static_cast<const unsigned char*>(data), size, &header)) return false;
  const unsigned shown = (header.imageType & 7) == 1 ? header.mapDepth : header.depth;
  out->width = header.width;
  out->height = header.height;
  out->format = shown == 32 ? D3DFMT_A8R8G8B8 : shown == 24 ? D3DFMT_R8G8B8 : D3DFMT_X8R8G8B8;
  return true;
}

HRESULT DecodeTga(const void* data, std::size_t size, DecodedImage* out) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  TgaHeader header;
  if (!bytes || !out) return D3DERR_INVALIDCALL;
  if (!ReadTgaHeader(bytes, size, &header)) return D3DXERR_INVALIDDATA;
  const HRESULT sized = SizeImage(header.width, header.height, out);
  if (Failed(sized)) return sized;

  const bool mapped = (header.imageType & 7) == 1;
  // The map starts right after the image-id field.
  const std::size_t mapAt = 18 + bytes[0];
  const std::size_t mapEntry = (header.mapDepth + 7) / 8;
  const std::size_t pixelBytes = (header.depth + 7) / 8;
  auto colourAt = [&](const unsigned char* at) -> std::uint32_t {
    if (!mapped) return ReadColour(at, header.depth);
    const std::uint32_t index = at[0];
    // An index outside the map becomes opaque black. The first test also keeps the unsigned
    // subtraction from wrapping; with mapFirst 16, index 5 is black and index 16 reads entry 0.
    // The map lies inside the buffer because the header check counted its bytes.
    if (index < header.mapFirst || index - header.mapFirst >= header.mapLength) return 0xFF000000u;
    return ReadColour(bytes + mapAt + (index - header.mapFirst) * mapEntry, header.mapDepth);
  };

  const std::size_t total = static_cast<std::size_t>(header.width) * header.height;
  std::size_t at = header.pixelsAt;
  std::size_t done = 0;
  // Stored order first; rows and columns are put the right way round afterwards.
  while (done < total) {
    // Raw data is one pass over every pixel. In a run-length packet, the top bit marks a repeat
    // and the low seven bits hold the count minus one, so 1 to 128 pixels.
    std::size_t count = 1;
    bool repeat = false;
    if ((header.imageType & 8) != 0) {
      if (at >= size) return D3DXERR_INVALIDDATA;
      repeat = (bytes[at] & 0x80) != 0;
      count = (bytes[at] & 0x7F) + 1u;
      ++at;
    } else {
      count = total;
    }
    // A packet that reaches past the last pixel is cut to what remains, and the loop then ends
    // without reading its leftover bytes.
    if (count > total - done) count = total - done;
    const std::size_t needed = repeat ? pixelBytes : count * pixelBytes;
    // The header check proves only the least data, so each packet's bytes are checked before they
    // are read.
    if (at + needed > size) return D3DXERR_INVALIDDATA;
    for (std::size_t i = 0; i < count; ++i) {
      out->pixels[done + i] = colourAt(bytes + at + (repeat ? 0 : i * pixelBytes));
    }
    at += needed;
    done += count;
  }

  const std::size_t width = header.width;
  // Bit 0x10 of the order byte means each row was stored right to left.
  if (header.rightToLeft) {
    for (std::size_t row = 0; row < header.height; ++row) {
      std::uint32_t* line = out->pixels.data() + row * width;
      for (std::size_t x = 0; x < width / 2; ++x) std::swap(line[x], line[width - 1 - x]);
    }
  }
  // Rows are stored bottom first unless bit 0x20 is set; they are swapped so the output is top row
  // first, and an odd middle row stays where it is.
  if (!header.topToBottom) {
    for (std::size_t row = 0; row < header.height / 2; ++row) {
      std::uint32_t* upper = out->pixels.data() + row * width;
      std::uint32_t* lower = out->pixels.data() + (header.height - 1 - row) * width;
      std::swap_ranges(upper, upper + width, lower);
    }
  }
  return D3D_OK;
}

}  // namespace platform::win32
