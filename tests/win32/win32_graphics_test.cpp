// The Direct3D 9 drawing device on a plain window: clear and present, pictures of every format
// through WIC with their colour keys, the sprite's transform, screenshots, reset after the
// sprite let go of the device, fonts and the system's error texts.
#include <gtest/gtest.h>

// The boundary's headers come first: <windows.h> defines its result codes' names as macros.
#include "platform/win32/win32_device.h"
#include "platform/win32/win32_graphics.h"

#include <objbase.h>
#include <wincodec.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Not the whole namespace: its HRESULT would clash with the system's in the system's macros.
using platform::AdapterIdentifier;
using platform::D3DXERR_INVALIDDATA;
using platform::Device;
using platform::Direct3D;
using platform::Failed;
using platform::Font;
using platform::FontDesc;
using platform::Format;
using platform::GdiFont;
using platform::ImageInfo;
using platform::kDirect3DSdkVersion;
using platform::kNoWindow;
using platform::PresentParameters;
using platform::Rect;
using platform::Sprite;
using platform::Texture;
using platform::Vector2;
using platform::WindowHandle;
namespace win32 = platform::win32;
using platform::win32::DecodedImage;
using platform::win32::Win32Device;
using platform::win32::Win32Graphics;

// Colours here are 0xRRGGBB with no alpha, the form At() returns. Pixels fed to the image builders
// get 0xFF000000 OR'd on, so they are opaque.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0x000000;
// The only handle TestWindows maps to the real HWND. Every device in these tests is created for
// it.
constexpr WindowHandle kWindow = 1;

// Pads to at least six upper-case hex digits, so a failing comparison reads as a colour: 0x336699
// gives "336699". A value that still has alpha, such as 0xFF404040, prints all eight digits.
// Comparing these strings instead of the numbers only changes how failures are shown.
std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", value);
  return text;
}

// One plain window behind handle 1, as the window system would hand it out.
class TestWindows final : public win32::NativeWindows {
 public:
  // Any other handle gives nullptr, so a device asked for an unknown window has no native window
  // to draw on.
  HWND NativeWindow(WindowHandle window) const override { return window == kWindow ? hwnd : nullptr; }
  HWND hwnd = nullptr;
};

// Pixels are ARGB words, top row first.
std::vector<std::uint8_t> MakeBmp(int width, int height, const std::vector<std::uint32_t>& pixels) {
  // BMP rows are padded to a multiple of 4 bytes. Width 2 gives 6 bytes, rounded up to 8. Width 8
  // gives 24 bytes, which stays 24.
  const int rowBytes = (width * 3 + 3) & ~3;
  // 54 is the 14-byte file header plus the 40-byte info header. The zero fill also supplies the
  // row padding and the zero compression field at offset 30.
  std::vector<std::uint8_t> file(54 + static_cast<std::size_t>(rowBytes) * height, 0);
  // Writes value little-endian in the given number of bytes. With 3 bytes of an ARGB word it
  // stores B, G, R and drops alpha, which is BMP's 24-bit pixel order.
  auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  // Offset 2 holds the file size, offset 10 where the pixels start, and offset 14 the info
  // header's size.
  put(2, static_cast<std::uint32_t>(file.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  // A positive height marks the rows as stored bottom-up. That is why the loop below writes
  // picture row y at file row height-1-y.
  put(22, static_cast<std::uint32_t>(height), 4);
  // One plane, 24 bits per pixel.
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Example for the 2x2 picture: top row y=0 lands in file row 1, so its first pixel starts at
      // 54+8 = 62.
      put(54 + static_cast<std::size_t>(height - 1 - y) * rowBytes + 3 * x, pixels[y * width + x], 3);
    }
  }
  return file;
}

// Uncompressed true colour, bottom row first as most writers store it.
std::vector<std::uint8_t> MakeTga(int width, int height, const std::vector<std::uint32_t>& pixels, int depth) {
  // An 18-byte header with no ID field and no colour map. Every field not set below stays zero.
  std::vector<std::uint8_t> file(18, 0);
  // Image type 2 is uncompressed true colour.
  file[2] = 2;
  // Width and height are 16-bit fields at 12 and 14. Only their low bytes are written, so this
  // builder handles sides up to 255.
  file[12] = static_cast<std::uint8_t>(width);
  file[14] = static_cast<std::uint8_t>(height);
  file[16] = static_cast<std::uint8_t>(depth);
  // For 32-bit pixels the descriptor declares 8 alpha bits. Its origin bits stay clear, meaning
  // bottom-left origin, which matches the bottom-up loop below.
  file[17] = depth == 32 ? 8 : 0;
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t argb = pixels[y * width + x];
      // Emits depth/8 bytes starting from the low byte: B, G, R, then A for 32 bits.
      for (int i = 0; i < depth / 8; ++i) file.push_back(static_cast<std::uint8_t>(argb >> (8 * i)));
    }
  }
  return file;
}

// Encoded by WIC itself, so the decoders are fed what a Windows tool would write.
std::vector<std::uint8_t> Encode(const GUID& container, const GUID& pixelFormat, int width, int height,
                                 const std::vector<std::uint32_t>& pixels) {
  using Microsoft::WRL::ComPtr;
  // Any failure returns this vector still empty. Callers assert it is not empty, so a missing
  // codec shows up as a failed test.
  std::vector<std::uint8_t> file;
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IStream> stream;
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  // The || chain stops at the first failing call, so no later call goes through a pointer that was
  // never filled. The stream is created with fDeleteOnRelease TRUE and owns its HGLOBAL.
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(factory.GetAddressOf()))) ||
      FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf())) ||
      FAILED(factory->CreateEncoder(container, nullptr, encoder.GetAddressOf())) ||
      FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(frame.GetAddressOf(), nullptr)) || FAILED(frame->Initialize(nullptr)) ||
      FAILED(frame->SetSize(width, height))) {
    // Returning here releases every ComPtr that was already filled.
    return file;
  }
  // SetPixelFormat may replace the requested format with the nearest one the encoder supports. It
  // therefore needs a writable copy of the const argument.
  WICPixelFormatGUID format = pixelFormat;
  // If the encoder refuses the format outright, the result is the empty file.
  if (FAILED(frame->SetPixelFormat(&format))) return file;
  // Whatever layout the encoder settled on, the pixels go in as 32-bit BGRA through a bitmap.
  ComPtr<IWICBitmap> bitmap;
  // Stride is width*4 and the size is width*height*4. Each 0xAARRGGBB word sits in memory
  // little-endian as B, G, R, A, which is exactly the 32bppBGRA layout. The const_cast only
  // satisfies the non-const parameter. WriteSource then converts to whatever format the frame
  // settled on.
  if (FAILED(factory->CreateBitmapFromMemory(width, height, GUID_WICPixelFormat32bppBGRA, width * 4,
                                             width * height * 4,
                                             reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(pixels.data())),
                                             bitmap.GetAddressOf())) ||
      FAILED(frame->WriteSource(bitmap.Get(), nullptr)) || FAILED(frame->Commit()) || FAILED(encoder->Commit())) {
    // Both commits are needed before the stream holds a complete file.
    return file;
  }
  HGLOBAL memory = nullptr;
  // Encoding is done, so the stream's HGLOBAL now holds the encoded bytes.
  if (FAILED(GetHGlobalFromStream(stream.Get(), &memory))) return file;
  STATSTG stat{};
  // The byte count is taken from the stream's size, not from the memory block. Stat's result is
  // not checked: if it fails, cbSize stays zero from the initialiser and an empty file comes back.
  stream->Stat(&stat, STATFLAG_NONAME);
  // The locked pointer is only valid until GlobalUnlock, so the bytes are copied out first.
  const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(memory));
  file.assign(bytes, bytes + stat.cbSize.QuadPart);
  GlobalUnlock(memory);
  return file;
}

// A 2x2 picture, one colour per corner.
const std::vector<std::uint8_t>& Corners() {
  static const std::vector<std::uint8_t> file =
      MakeBmp(2, 2, {0xFF000000 | kRed, 0xFF000000 | kGreen, 0xFF000000 | kBlue, 0xFF000000 | kWhite});
  return file;
}

// Each test gets a fresh COM apartment, a window whose client area is 640x480, a Direct3D object,
// a windowed device and one sprite. TearDown releases them in reverse order.
class Win32GraphicsTest : public ::testing::Test {
 protected:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  void SetUp() override {
    // COM must be up before Encode's CoCreateInstance of the WIC factory.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"sorvani-graphics-test";
    // The result is ignored. From the second test on the class already exists and registration
    // fails, but CreateWindowW still finds the class by name.
    RegisterClassW(&windowClass);
    RECT frame{0, 0, 640, 480};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    windows.hwnd = CreateWindowW(L"sorvani-graphics-test", L"graphics test", WS_OVERLAPPEDWINDOW, 0, 0,
                                 frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(windows.hwnd, nullptr);
    ShowWindow(windows.hwnd, SW_SHOW);
    direct3d = graphics.CreateDirect3D(kDirect3DSdkVersion);
    ASSERT_NE(direct3d, nullptr);
    // The device is made before the sprite, which is created from it.
    ASSERT_EQ(CreateDevice(&device), D3D_OK);
    ASSERT_EQ(device->CreateSprite(&sprite), D3D_OK);
  }

  void TearDown() override {
    // The sprite goes before the device, and the device before Direct3D and the window it presents
    // to. CoUninitialize comes last, after every COM object is gone.
    sprite.reset();
    device.reset();
    direct3d.reset();
    if (windows.hwnd) DestroyWindow(windows.hwnd);
    CoUninitialize();
  }

  // As the game fills them for a window: the size and format left to the device.
  platform::HRESULT CreateDevice(std::unique_ptr<Device>* out) {
    // Reset to defaults on every call, because CreateDevice writes the chosen size and format back
    // into parameters. The later Reset calls reuse those filled-in values.
    parameters = PresentParameters{};
    parameters.backBufferCount = 1;
    parameters.swapEffect = platform::D3DSWAPEFFECT_DISCARD;
    parameters.windowed = true;
    // Adapter 0, hardware device, software vertex processing. The parameters go by pointer so the
    // device can fill them in.
    return direct3d->CreateDevice(0, platform::D3DDEVTYPE_HAL, kWindow, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                  &parameters, out);
  }

  // Relies on every device from Win32Graphics being a Win32Device, which gives access to
  // ReadRenderTarget and the underlying Direct3D interface.
  Win32Device& Native() { return static_cast<Win32Device&>(*device); }

  // Render target 0 as drawn so far, read back once per check.
  DecodedImage Frame() {
    DecodedImage frame;
    // EXPECT, not ASSERT, because ASSERT cannot return a value. On failure the frame comes back
    // empty, and every At() on it then reports a missing pixel.
    EXPECT_EQ(Native().ReadRenderTarget(&frame), D3D_OK);
    return frame;
  }

  static std::uint32_t At(const DecodedImage& frame, int x, int y) {
    // Out-of-range reads add a failure and return 0 instead of reading past the vector. This
    // covers an empty frame from a failed readback. The casts come only after the negative check.
    if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= frame.width || static_cast<std::uint32_t>(y) >= frame.height) {
      ADD_FAILURE() << "no pixel " << x << "," << y;
      return 0;
    }
    // Masking drops alpha, so results compare with kRed and the other constants whatever alpha the
    // back buffer holds.
    return frame.pixels[static_cast<std::size_t>(y) * frame.width + x] & 0xFFFFFF;
  }

  std::unique_ptr<Texture> Picture(const std::vector<std::uint8_t>& file, std::uint32_t colourKey = 0) {
    std::unique_ptr<Texture> texture;
    // A failed creation is recorded here and a null pointer returned. That is why callers assert
    // non-null before drawing.
    EXPECT_EQ(device->CreateTextureFromMemory(file.data(), file.size(), colourKey, &texture), D3D_OK);
    return texture;
  }

  // One sprite batch inside one scene, over a cleared target.
  void DrawOver(std::uint32_t background, Texture* texture, const Rect* source, const Vector2* scaling,
                const Vector2* centre, float rotation, const Vector2* at, std::uint32_t colour) {
    // An ASSERT failing in this void helper only leaves the helper. The calling test continues,
    // and its later checks fail on the frame.
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->Clear(D3DCLEAR_TARGET, background, 1.0f, 0), D3D_OK);
    ASSERT_EQ(sprite->Begin(platform::D3DXSPRITE_ALPHABLEND), D3D_OK);
    EXPECT_EQ(sprite->Draw(texture, source, scaling, centre, rotation, at, colour), D3D_OK);
    ASSERT_EQ(sprite->End(), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
  }

  TestWindows windows;
  Win32Graphics graphics{windows};
  std::unique_ptr<Direct3D> direct3d;
  PresentParameters parameters;
  std::unique_ptr<Device> device;
  std::unique_ptr<Sprite> sprite;
};

TEST_F(Win32GraphicsTest, DeviceOnAPlainWindowClearsPresentsAndKeepsTheFrame) {
  // No size was given to CreateDevice, so these values were filled in from the window's client
  // area.
  EXPECT_EQ(parameters.backBufferWidth, 640u);
  EXPECT_EQ(parameters.backBufferHeight, 480u);
  EXPECT_NE(parameters.backBufferFormat, platform::D3DFMT_UNKNOWN) << "filled in by the device";
  AdapterIdentifier adapter;
  EXPECT_EQ(direct3d->GetAdapterIdentifier(0, 0, &adapter), D3D_OK);
  EXPECT_NE(adapter.description[0], '\0');
  EXPECT_GT(device->GetAvailableTextureMem(), 0u);

  ASSERT_EQ(device->BeginScene(), D3D_OK);
  // A nested BeginScene is refused while the first scene is still open.
  EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->Clear(D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0), D3D_OK);
  // Clearing depth as well as the target is rejected because the parameters asked for no depth
  // buffer.
  EXPECT_EQ(device->Clear(D3DCLEAR_TARGET | 2, 0xFF000000, 1.0f, 0), D3DERR_INVALIDCALL) << "no depth buffer";
  ASSERT_EQ(device->EndScene(), D3D_OK);
  ASSERT_EQ(device->Present(), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  // The screenshot is taken after Present: the frame must still be there.
  const DecodedImage frame = Frame();
  ASSERT_EQ(frame.width, 640u);
  ASSERT_EQ(frame.height, 480u);
  // Checking opposite corners shows the clear covered the whole 640x480 target.
  EXPECT_EQ(Hex(At(frame, 0, 0)), Hex(0x336699));
  EXPECT_EQ(Hex(At(frame, 639, 479)), Hex(0x336699));
}

// Failures are Direct3D's own results and leave no device behind. (Wine takes far more than
// Windows does, the reference device and odd formats included; an adapter that is not there
// it refuses as well.)
// A present that waited for a 60 Hz display would halve the game's 58.8 steps per second, and
// a discarding swap could leave the screenshot, taken after Present, anything at all.
TEST_F(Win32GraphicsTest, PresentNeitherWaitsForTheDisplayNorDiscardsTheFrame) {
  Microsoft::WRL::ComPtr<IDirect3DSwapChain9> swapChain;
  ASSERT_EQ(Native().Native()->GetSwapChain(0, swapChain.GetAddressOf()), D3D_OK);
  D3DPRESENT_PARAMETERS used{};
  ASSERT_EQ(swapChain->GetPresentParameters(&used), D3D_OK);
  EXPECT_EQ(used.PresentationInterval, static_cast<UINT>(D3DPRESENT_INTERVAL_IMMEDIATE));
  // DISCARD was requested, yet COPY is in use: the wrapper chose it on its own.
  EXPECT_EQ(used.SwapEffect, D3DSWAPEFFECT_COPY);
  EXPECT_EQ(used.BackBufferCount, 1u);
}

TEST_F(Win32GraphicsTest, CreationFailuresAreDirect3DsOwnAndLeaveNoDevice) {
  std::unique_ptr<Device> other;
  PresentParameters windowed = parameters;
  // An index far past any adapter on the machine.
  constexpr std::uint32_t kNoSuchAdapter = 64;
  EXPECT_EQ(direct3d->CreateDevice(kNoSuchAdapter, platform::D3DDEVTYPE_HAL, kWindow,
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &windowed, &other),
            D3DERR_INVALIDCALL);
  // A failed creation leaves the out-pointer null.
  EXPECT_EQ(other, nullptr);
  AdapterIdentifier adapter;
  EXPECT_EQ(direct3d->GetAdapterIdentifier(kNoSuchAdapter, 0, &adapter), D3DERR_INVALIDCALL);
  EXPECT_EQ(graphics.CreateDirect3D(32), nullptr) << "only the version the game asks for";
}

TEST_F(Win32GraphicsTest, ColourKeyMakesOnlyMatchingOpaquePixelsTransparent) {
  // A single row: opaque red, then opaque green.
  const std::vector<std::uint32_t> pixels = {0xFF000000 | kRed, 0xFF000000 | kGreen};
  const std::vector<std::uint8_t> png = Encode(GUID_ContainerFormatPng, GUID_WICPixelFormat32bppBGRA, 2, 1, pixels);
  ASSERT_FALSE(png.empty());
  struct Case {
    std::uint32_t colourKey;
    std::uint32_t secondPixel;
  };
  // Tracing the cases: key 0 matches nothing, so green stays. 0xFF00FF00 equals the opaque green
  // texel exactly, so it turns transparent and the blue clear shows. 0xFF00FF01 differs in the
  // blue byte and 0x8000FF00 in alpha, so neither matches and green stays.
  const Case cases[] = {{0, kGreen}, {0xFF00FF00, kBlue}, {0xFF00FF01, kGreen}, {0x8000FF00, kGreen}};
  for (const Case& test : cases) {
    SCOPED_TRACE("key " + Hex(test.colourKey));
    std::unique_ptr<Texture> texture = Picture(png, test.colourKey);
    ASSERT_NE(texture, nullptr);
    const Vector2 at{5, 5};
    // Placed at (5,5), the picture covers x = 5 and 6, so x = 7 must still be the blue clear.
    DrawOver(0xFF0000FF, texture.get(), nullptr, nullptr, nullptr, 0, &at, 0xFFFFFFFF);
    const DecodedImage frame = Frame();
    EXPECT_EQ(Hex(At(frame, 5, 5)), Hex(kRed));
    EXPECT_EQ(Hex(At(frame, 6, 5)), Hex(test.secondPixel));
    EXPECT_EQ(Hex(At(frame, 7, 5)), Hex(kBlue)) << "nothing drawn past the picture";
  }
}

// Scale about the origin, rotate about the centre, translate: the 2x2 corners picture drawn
// each way, checked at the centre of every texel's landing place.
TEST_F(Win32GraphicsTest, SpriteDrawFollowsTheSpriteTransform) {
  std::unique_ptr<Texture> texture = Picture(Corners());
  ASSERT_NE(texture, nullptr);
  // Pi in radians. Half of it is the quarter turn used below.
  const float kHalfTurn = 3.14159265f;
  struct Probe {
    int x, y;
    std::uint32_t rgb;
  };
  struct Case {
    const char* what;
    Rect source;
    bool wholeTexture;
    Vector2 scaling;
    Vector2 centre;
    float rotation;
    Vector2 translation;
    std::vector<Probe> probes;
  };
  // Worked traces, in which texel centres are scaled, then turned about the centre, then
  // translated. For the quarter turn (x,y) becomes (-y,x): red (0.5,0.5) goes to (-0.5,0.5), plus
  // (20,10) gives pixel (19,10), and green (1.5,0.5) lands at (19,11). For the last case, scaling
  // makes red's centre (1,1); a half turn about (2,2) takes it to (3,3), plus 10 gives (13,13).
  // The centre is therefore in scaled units. Source rects are left, top, right, bottom, and one
  // reaching past the picture yields only the white texel.
  const Case cases[] = {
      {"plain", {}, true, {1, 1}, {0, 0}, 0, {10, 10},
       {{10, 10, kRed}, {11, 10, kGreen}, {10, 11, kBlue}, {11, 11, kWhite}, {12, 10, kBlack}, {9, 10, kBlack}}},
      {"scaled twice", {}, true, {2, 2}, {0, 0}, 0, {10, 10},
       {{11, 11, kRed}, {12, 10, kGreen}, {13, 11, kGreen}, {10, 12, kBlue}, {13, 13, kWhite}, {14, 10, kBlack}}},
      {"right column", {1, 0, 2, 2}, false, {1, 1}, {0, 0}, 0, {10, 10},
       {{10, 10, kGreen}, {10, 11, kWhite}, {11, 10, kBlack}}},
      {"source past the picture", {1, 1, 4, 4}, false, {1, 1}, {0, 0}, 0, {10, 10},
       {{10, 10, kWhite}, {11, 10, kBlack}, {10, 11, kBlack}}},
      {"quarter turn about the origin", {}, true, {1, 1}, {0, 0}, kHalfTurn / 2, {20, 10},
       {{19, 10, kRed}, {19, 11, kGreen}, {18, 10, kBlue}, {18, 11, kWhite}, {20, 10, kBlack}}},
      {"half turn about the middle", {}, true, {1, 1}, {1, 1}, kHalfTurn, {10, 10},
       {{11, 11, kRed}, {10, 11, kGreen}, {11, 10, kBlue}, {10, 10, kWhite}}},
      {"mirrored", {}, true, {-1, 1}, {0, 0}, 0, {20, 10},
       {{19, 10, kRed}, {18, 10, kGreen}, {19, 11, kBlue}, {18, 11, kWhite}, {20, 10, kBlack}}},
      {"scaled and turned about a scaled centre", {}, true, {2, 2}, {2, 2}, kHalfTurn, {10, 10},
       {{13, 13, kRed}, {10, 13, kGreen}, {13, 10, kBlue}, {10, 10, kWhite}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // When wholeTexture is set, a null source rect draws the whole picture and the case's Rect is
    // ignored.
    DrawOver(0xFF000000, texture.get(), test.wholeTexture ? nullptr : &test.source, &test.scaling, &test.centre,
             test.rotation, &test.translation, 0xFFFFFFFF);
    const DecodedImage frame = Frame();
    for (const Probe& probe : test.probes) {
      EXPECT_EQ(Hex(At(frame, probe.x, probe.y)), Hex(probe.rgb)) << "at " << probe.x << "," << probe.y;
    }
  }
}

TEST_F(Win32GraphicsTest, SpriteColourMultipliesTheTexels) {
  std::unique_ptr<Texture> texture = Picture(Corners());
  ASSERT_NE(texture, nullptr);
  const Vector2 at{10, 10};
  // A draw colour of 0xFF00FF00 multiplies each texel's red and blue by zero. The red texel
  // becomes black and the white texel becomes green.
  DrawOver(0xFF000000, texture.get(), nullptr, nullptr, nullptr, 0, &at, 0xFF00FF00);
  DecodedImage frame = Frame();
  EXPECT_EQ(Hex(At(frame, 10, 10)), Hex(kBlack));
  EXPECT_EQ(Hex(At(frame, 11, 11)), Hex(kGreen));

  // Half alpha over blue: half the texel, half the blue (within rounding).
  DrawOver(0xFF0000FF, texture.get(), nullptr, nullptr, nullptr, 0, &at, 0x80FFFFFF);
  frame = Frame();
  // Traced: texel 0xFF0000 at alpha 0x80 (about one half) over blue 0x0000FF gives red 0xFF*0.5,
  // about 0x80, and blue 0xFF*0.5, about 0x7F. The tolerance of 2 covers rounding.
  const std::uint32_t blended = At(frame, 10, 10);
  EXPECT_NEAR(static_cast<int>(blended >> 16), 0x80, 2) << Hex(blended);
  EXPECT_NEAR(static_cast<int>(blended >> 8 & 0xFF), 0, 2) << Hex(blended);
  EXPECT_NEAR(static_cast<int>(blended & 0xFF), 0x7F, 2) << Hex(blended);
}

TEST_F(Win32GraphicsTest, DrawingNeedsABegunBatchAndATextureOfThisDevice) {
  std::unique_ptr<Texture> texture = Picture(Corners());
  ASSERT_NE(texture, nullptr);
  const Vector2 at{0, 0};
  // Draw and End are refused before any Begin.
  EXPECT_EQ(sprite->Draw(texture.get(), nullptr, nullptr, nullptr, 0, &at, 0xFFFFFFFF), D3DERR_INVALIDCALL);
  EXPECT_EQ(sprite->End(), D3DERR_INVALIDCALL);
  ASSERT_EQ(sprite->Begin(platform::D3DXSPRITE_ALPHABLEND), D3D_OK);
  EXPECT_EQ(sprite->Begin(platform::D3DXSPRITE_ALPHABLEND), D3DERR_INVALIDCALL);
  // A null texture is refused even inside a begun batch. End then still succeeds, so the refused
  // calls left the batch usable.
  EXPECT_EQ(sprite->Draw(nullptr, nullptr, nullptr, nullptr, 0, &at, 0xFFFFFFFF), D3DERR_INVALIDCALL);
  EXPECT_EQ(sprite->End(), D3D_OK);
}

// More draws than the batch and the vertex buffer hold, in short texture runs: every one lands.
TEST_F(Win32GraphicsTest, ManyDrawsAcrossTextureRunsAllLand) {
  std::unique_ptr<Texture> red = Picture(MakeBmp(1, 1, {0xFF000000 | kRed}));
  std::unique_ptr<Texture> green = Picture(MakeBmp(1, 1, {0xFF000000 | kGreen}));
  ASSERT_NE(red, nullptr);
  ASSERT_NE(green, nullptr);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  ASSERT_EQ(sprite->Begin(platform::D3DXSPRITE_ALPHABLEND), D3D_OK);
  // Each draw places one 1x1 picture at (i%100, i/100), so 5000 draws fill rows 0 to 49. Example:
  // draw 1234 lands at (34,12); 1234/3 = 411 is odd, so it is green.
  constexpr int kDraws = 5000;
  for (int i = 0; i < kDraws; ++i) {
    // Runs of three draws per texture.
    Texture* texture = i / 3 % 2 == 0 ? red.get() : green.get();
    const Vector2 at{static_cast<float>(i % 100), static_cast<float>(i / 100)};
    // Stops at the first refused draw and reports its index.
    ASSERT_EQ(sprite->Draw(texture, nullptr, nullptr, nullptr, 0, &at, 0xFFFFFFFF), D3D_OK) << i;
  }
  ASSERT_EQ(sprite->End(), D3D_OK);
  ASSERT_EQ(device->EndScene(), D3D_OK);
  const DecodedImage frame = Frame();
  int wrong = 0;
  for (int i = 0; i < kDraws; ++i) {
    const std::uint32_t wanted = i / 3 % 2 == 0 ? kRed : kGreen;
    // Only the first five wrong pixels are reported one by one, but wrong counts all of them. The
    // increment runs only when the pixel is wrong.
    if (At(frame, i % 100, i / 100) != wanted && ++wrong <= 5) ADD_FAILURE() << "draw " << i;
  }
  EXPECT_EQ(wrong, 0);
}

// A scene entered mid-frame releases the old picture set with its draws still in the batch.
TEST_F(Win32GraphicsTest, TextureReleasedWhileBatchedStillDraws) {
  std::unique_ptr<Texture> texture = Picture(Corners());
  ASSERT_NE(texture, nullptr);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  ASSERT_EQ(sprite->Begin(platform::D3DXSPRITE_ALPHABLEND), D3D_OK);
  const Vector2 at{3, 3};
  ASSERT_EQ(sprite->Draw(texture.get(), nullptr, nullptr, nullptr, 0, &at, 0xFFFFFFFF), D3D_OK);
  // The texture is destroyed while its draw is still queued in the batch. End must still put that
  // draw on screen.
  texture.reset();
  ASSERT_EQ(sprite->End(), D3D_OK);
  ASSERT_EQ(device->EndScene(), D3D_OK);
  // (4,4) is the bottom-right texel of the picture placed at (3,3), which is white.
  EXPECT_EQ(Hex(At(Frame(), 4, 4)), Hex(kWhite));
}

TEST_F(Win32GraphicsTest, PicturesComeInEveryFormatTheLinuxBuildReads) {
  std::vector<std::uint32_t> halves(32);
  // An 8x4 picture: columns 0 to 3 are red and columns 4 to 7 are blue.
  for (int i = 0; i < 32; ++i) halves[static_cast<std::size_t>(i)] = i % 8 < 4 ? 0xFF000000 | kRed : 0xFF000000 | kBlue;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    Format format;
    int tolerance;  // JPEG is lossy
  };
  // Pictures without an alpha channel report R8G8B8 and those with one report A8R8G8B8, whatever
  // their container.
  const Case cases[] = {
      {"BMP", MakeBmp(8, 4, halves), platform::D3DFMT_R8G8B8, 0},
      {"PNG with alpha", Encode(GUID_ContainerFormatPng, GUID_WICPixelFormat32bppBGRA, 8, 4, halves),
       platform::D3DFMT_A8R8G8B8, 0},
      {"PNG without alpha", Encode(GUID_ContainerFormatPng, GUID_WICPixelFormat24bppBGR, 8, 4, halves),
       platform::D3DFMT_R8G8B8, 0},
      {"JPEG", Encode(GUID_ContainerFormatJpeg, GUID_WICPixelFormat24bppBGR, 8, 4, halves), platform::D3DFMT_R8G8B8,
       40},
      {"TGA, 24 bits", MakeTga(8, 4, halves, 24), platform::D3DFMT_R8G8B8, 0},
      {"TGA, 32 bits", MakeTga(8, 4, halves, 32), platform::D3DFMT_A8R8G8B8, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    ASSERT_FALSE(test.file.empty());
    ImageInfo info;
    ASSERT_EQ(graphics.GetImageInfoFromMemory(test.file.data(), test.file.size(), &info), D3D_OK);
    EXPECT_EQ(info.width, 8u);
    EXPECT_EQ(info.height, 4u);
    EXPECT_EQ(info.format, test.format);
    std::unique_ptr<Texture> texture = Picture(test.file);
    ASSERT_NE(texture, nullptr);
    const Vector2 at{0, 0};
    DrawOver(0xFF000000, texture.get(), nullptr, nullptr, nullptr, 0, &at, 0xFFFFFFFF);
    const DecodedImage frame = Frame();
    // Probes at x = 1 and 6 stay away from the red/blue edge between columns 3 and 4, where JPEG
    // blurs. x = 8 lies past the 8-wide picture and must be the black clear.
    for (const auto& [x, y, rgb] : {std::tuple<int, int, std::uint32_t>{1, 0, kRed}, {6, 0, kBlue}, {1, 3, kRed},
                                    {6, 3, kBlue}, {8, 0, kBlack}}) {
      const std::uint32_t got = At(frame, x, y);
      // Each channel is compared on its own, so JPEG's tolerance of 40 applies per channel, not to
      // the packed value.
      for (int shift : {16, 8, 0}) {
        EXPECT_NEAR(static_cast<int>(got >> shift & 0xFF), static_cast<int>(rgb >> shift & 0xFF), test.tolerance)
            << "at " << x << "," << y << ": " << Hex(got);
      }
    }
  }
}

// Windows has no TGA codec, so this reader is ours: every layout of the format on a 3x2 picture
// whose rows are red-green-blue over white-black-grey.
TEST(Win32TgaTest, EveryLayoutReadsTheSamePicture) {
  // The expected decode: opaque ARGB words, top row first, left to right.
  const std::vector<std::uint32_t> wanted = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080};
  // Width 3 and height 2 are fixed. A non-zero mapEntries sets colour-map type 1, the map length
  // at offset 5 and 24-bit entries at offset 7. The descriptor at offset 17 carries the origin
  // bits.
  auto header = [](std::uint8_t type, std::uint8_t depth, std::uint8_t descriptor, std::uint8_t mapEntries = 0) {
    std::vector<std::uint8_t> file(18, 0);
    file[1] = mapEntries ? 1 : 0;
    file[2] = type;
    file[5] = mapEntries;
    file[7] = mapEntries ? 24 : 0;
    file[12] = 3;
    file[14] = 2;
    file[16] = depth;
    file[17] = descriptor;
    return file;
  };
  // Appends one pixel in TGA's blue, green, red byte order, dropping alpha.
  auto bgr = [](std::vector<std::uint8_t>* file, std::uint32_t argb) {
    file->push_back(static_cast<std::uint8_t>(argb));
    file->push_back(static_cast<std::uint8_t>(argb >> 8));
    file->push_back(static_cast<std::uint8_t>(argb >> 16));
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
  };
  std::vector<Case> cases;
  {  // top row first
    // Descriptor bit 0x20 puts the origin at the top, so pixels are stored in the same order as
    // wanted.
    Case test{"true colour, top down", header(2, 24, 0x20)};
    for (std::uint32_t pixel : wanted) bgr(&test.file, pixel);
    cases.push_back(test);
  }
  {  // bottom row first and right to left: the last pixel is stored first
    // Bit 0x10 means right to left, and with 0x20 clear the rows run bottom-up. The whole stream
    // is therefore wanted in reverse: wanted[5] first, wanted[0] last.
    Case test{"true colour, bottom up, right to left", header(2, 24, 0x10)};
    for (int i = 5; i >= 0; --i) bgr(&test.file, wanted[static_cast<std::size_t>(i)]);
    cases.push_back(test);
  }
  {  // run-length: a raw packet of four, then a run of two that crosses into nothing else
    // Type 10 is run-length true colour. Header 0x03 has its high bit clear, a raw packet of 3+1 =
    // 4 pixels. Each 0x80 is a run packet with count bits 0, repeating its single pixel once.
    // Together: 4 + 1 + 1 = 6 pixels.
    Case test{"run-length true colour", header(10, 24, 0x20)};
    test.file.push_back(0x03);
    for (int i = 0; i < 4; ++i) bgr(&test.file, wanted[static_cast<std::size_t>(i)]);
    test.file.push_back(0x80);
    bgr(&test.file, wanted[4]);
    test.file.push_back(0x80);
    bgr(&test.file, wanted[5]);
    cases.push_back(test);
  }
  {  // colour-mapped: six map entries, indices in order
    // Type 1 with 8-bit indices. The six 24-bit map entries follow the header directly, since
    // there is no ID field, and then the six index bytes.
    Case test{"colour-mapped", header(1, 8, 0x20, 6)};
    for (std::uint32_t pixel : wanted) bgr(&test.file, pixel);
    for (std::uint8_t index = 0; index < 6; ++index) test.file.push_back(index);
    cases.push_back(test);
  }
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    ImageInfo info;
    // ReadTgaInfo reports a bool, while DecodeTga returns an HRESULT.
    ASSERT_TRUE(win32::ReadTgaInfo(test.file.data(), test.file.size(), &info));
    EXPECT_EQ(info.width, 3u);
    EXPECT_EQ(info.height, 2u);
    DecodedImage image;
    ASSERT_EQ(win32::DecodeTga(test.file.data(), test.file.size(), &image), D3D_OK);
    ASSERT_EQ(image.pixels.size(), wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) EXPECT_EQ(Hex(image.pixels[i]), Hex(wanted[i])) << "pixel " << i;
  }
  // Grey: one byte a pixel.
  std::vector<std::uint8_t> grey = header(3, 8, 0x20);
  // Type 3 grey, one byte a pixel. Each level fills all three channels with opaque alpha, so 0x40
  // decodes to 0xFF404040.
  for (std::uint8_t level : {0x00, 0x40, 0x80, 0xC0, 0xFF, 0x10}) grey.push_back(level);
  DecodedImage image;
  ASSERT_EQ(win32::DecodeTga(grey.data(), grey.size(), &image), D3D_OK);
  EXPECT_EQ(Hex(image.pixels[1]), Hex(0xFF404040));
  // A run-length stream that ends early is damaged, not padded out.
  std::vector<std::uint8_t> cut = cases[2].file;
  cut.resize(cut.size() - 4);
  EXPECT_EQ(win32::DecodeTga(cut.data(), cut.size(), &image), D3DXERR_INVALIDDATA);
}

TEST(Win32TextureSizeTest, PaddedOnlyWhereTheDeviceNeedsIt) {
  struct Case {
    DWORD textureCaps;
    std::uint32_t width, height, wantedWidth, wantedHeight;
  };
  // Traced: with no caps the size is kept. POW2 alone rounds each side up, 320 to 512 and 120 to
  // 128, while 256 and 1 are already powers of two. Adding NONPOW2CONDITIONAL keeps 320x120.
  // SQUAREONLY also makes both sides the larger one, 512x512.
  const Case cases[] = {
      {0, 320, 120, 320, 120},
      {D3DPTEXTURECAPS_POW2, 320, 120, 512, 128},
      {D3DPTEXTURECAPS_POW2, 256, 1, 256, 1},
      {D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL, 320, 120, 320, 120},
      {D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY, 320, 120, 512, 512},
  };
  for (const Case& test : cases) {
    // Zero-initialised, so only TextureCaps differs between cases.
    D3DCAPS9 caps{};
    caps.TextureCaps = test.textureCaps;
    std::uint32_t width = test.width, height = test.height;
    win32::TextureSizeFor(caps, &width, &height);
    EXPECT_EQ(width, test.wantedWidth) << "caps " << std::hex << test.textureCaps;
    EXPECT_EQ(height, test.wantedHeight) << "caps " << std::hex << test.textureCaps;
  }
}

TEST_F(Win32GraphicsTest, BadPictureBytesAreInvalidData) {
  const std::uint8_t garbage[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e', 0, 1, 2, 3};
  std::unique_ptr<Texture> texture;
  ImageInfo info;
  // Garbage fails both creation and the info query with INVALIDDATA, and no texture is handed out.
  EXPECT_EQ(device->CreateTextureFromMemory(garbage, sizeof garbage, 0, &texture), D3DXERR_INVALIDDATA);
  EXPECT_EQ(graphics.GetImageInfoFromMemory(garbage, sizeof garbage, &info), D3DXERR_INVALIDDATA);
  EXPECT_EQ(texture, nullptr);
  std::vector<std::uint8_t> truncated = Corners();
  // 30 bytes ends inside the 54-byte BMP headers.
  truncated.resize(30);
  EXPECT_EQ(device->CreateTextureFromMemory(truncated.data(), truncated.size(), 0, &texture), D3DXERR_INVALIDDATA);
  std::vector<std::uint8_t> png = Encode(GUID_ContainerFormatPng, GUID_WICPixelFormat32bppBGRA, 2, 1,
                                         {0xFF000000 | kRed, 0xFF000000 | kGreen});
  ASSERT_FALSE(png.empty());
  // Half a PNG loses the end of its data.
  png.resize(png.size() / 2);
  EXPECT_EQ(device->CreateTextureFromMemory(png.data(), png.size(), 0, &texture), D3DXERR_INVALIDDATA);
  // A null pointer with a non-zero size is a bad call, a different result from bad data.
  EXPECT_EQ(device->CreateTextureFromMemory(nullptr, 10, 0, &texture), D3DERR_INVALIDCALL);
  // A TGA header claiming far more pixels than follow is refused before anything is allocated.
  std::vector<std::uint8_t> tga = MakeTga(2, 2, {0, 0, 0, 0}, 24);
  // Width and height both become 0xFFFF. At 24 bits that is 65535 x 65535 x 3, about 12.9 GB,
  // against the 12 pixel bytes that follow.
  tga[12] = tga[13] = tga[14] = tga[15] = 0xFF;
  EXPECT_EQ(device->CreateTextureFromMemory(tga.data(), tga.size(), 0, &texture), D3DXERR_INVALIDDATA);
  EXPECT_EQ(graphics.GetImageInfoFromMemory(tga.data(), tga.size(), &info), D3DXERR_INVALIDDATA);
}

TEST_F(Win32GraphicsTest, ScreenshotIsAnUncompressedBmpOfTheFrame) {
  std::unique_ptr<Texture> texture = Picture(Corners());
  ASSERT_NE(texture, nullptr);
  const Vector2 at{0, 0};
  DrawOver(0xFF204080, texture.get(), nullptr, nullptr, nullptr, 0, &at, 0xFFFFFFFF);
  // As in the game, the shot is taken after Present, so the back buffer must still hold the drawn
  // frame.
  ASSERT_EQ(device->Present(), D3D_OK);
  char folder[MAX_PATH];
  ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
  // The process id keeps the file name apart from other test runs.
  const std::string path = std::string(folder) + "sorvani-wingfx-shot-" + std::to_string(GetCurrentProcessId()) + ".bmp";
  ASSERT_EQ(device->SaveRenderTargetToBmp(path.c_str()), D3D_OK);

  std::vector<std::uint8_t> file;
  // If the file cannot be opened, file stays empty and the size check below fails.
  if (FILE* in = std::fopen(path.c_str(), "rb")) {
    int c;
    while ((c = std::fgetc(in)) != EOF) file.push_back(static_cast<std::uint8_t>(c));
    std::fclose(in);
  }
  // Removed before the checks, so a failing assertion leaves no file behind.
  std::remove(path.c_str());
  // A row is 640 x 3 = 1920 bytes, already a multiple of 4 and so unpadded. 1920 x 480 + 54 =
  // 921654 bytes.
  ASSERT_EQ(file.size(), 54u + 640u * 3u * 480u);
  auto word = [&](std::size_t offset) { return std::uint32_t(file[offset]) | std::uint32_t(file[offset + 1]) << 8; };
  auto dword = [&](std::size_t offset) { return word(offset) | word(offset + 2) << 16; };
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(dword(2), file.size());
  EXPECT_EQ(dword(10), 54u);
  EXPECT_EQ(dword(18), 640u);
  EXPECT_EQ(dword(22), 480u) << "bottom row first";
  EXPECT_EQ(word(28), 24u);
  EXPECT_EQ(dword(30), 0u) << "uncompressed";
  auto pixel = [&](int x, int y) {
    // Frame row y is file row 479-y because the file is bottom-up. Its bytes are B, G, R,
    // reassembled here into 0xRRGGBB.
    const std::size_t offset = 54 + static_cast<std::size_t>(479 - y) * 640 * 3 + static_cast<std::size_t>(x) * 3;
    return std::uint32_t(file[offset + 2]) << 16 | std::uint32_t(file[offset + 1]) << 8 | file[offset];
  };
  EXPECT_EQ(Hex(pixel(0, 0)), Hex(kRed));
  EXPECT_EQ(Hex(pixel(1, 0)), Hex(kGreen));
  EXPECT_EQ(Hex(pixel(1, 1)), Hex(kWhite));
  EXPECT_EQ(Hex(pixel(639, 479)), Hex(0x204080));
  // A path into a folder that does not exist must fail. Failed() accepts any failure code.
  EXPECT_TRUE(Failed(device->SaveRenderTargetToBmp((std::string(folder) + "no-such-folder\\shot.bmp").c_str())));
}

// What the game's recovery does: the sprite lets go of the default pool, the device resets,
// the sprite makes its buffer again; managed textures live through it.
TEST_F(Win32GraphicsTest, ResetSucceedsOnlyOnceTheSpriteLetGoOfTheDevice) {
  std::unique_ptr<Texture> texture = Picture(Corners());
  ASSERT_NE(texture, nullptr);
  // While the sprite's default-pool vertex buffer lives, Reset is refused.
  EXPECT_EQ(device->Reset(parameters), D3DERR_INVALIDCALL) << "the sprite's vertex buffer is still alive";
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET) << "a failed reset leaves the device to reset";
  ASSERT_EQ(sprite->OnLostDevice(), D3D_OK);
  // After OnLostDevice the sprite has nothing to draw with, so Begin is refused until
  // OnResetDevice.
  EXPECT_EQ(sprite->Begin(platform::D3DXSPRITE_ALPHABLEND), D3DERR_INVALIDCALL) << "nothing to draw with";
  ASSERT_EQ(device->Reset(parameters), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  ASSERT_EQ(sprite->OnResetDevice(), D3D_OK);
  const Vector2 at{10, 10};
  DrawOver(0xFF000000, texture.get(), nullptr, nullptr, nullptr, 0, &at, 0xFFFFFFFF);
  // A texture made before the reset still draws: (11,11) is the white texel of the picture placed
  // at (10,10).
  EXPECT_EQ(Hex(At(Frame(), 11, 11)), Hex(kWhite));
  EXPECT_EQ(device->Present(), D3D_OK);
}

// The program's exit destroys the window and presents its last frame before the device goes:
// that present must not read as a loss the game would try to recover from.
TEST_F(Win32GraphicsTest, DeviceOutlivingItsWindowIsNotLost) {
  std::unique_ptr<Texture> texture = Picture(Corners());
  ASSERT_NE(texture, nullptr);
  // Nulled so TearDown does not destroy the window a second time.
  ASSERT_TRUE(DestroyWindow(windows.hwnd));
  windows.hwnd = nullptr;
  const Vector2 at{0, 0};
  DrawOver(0xFF000000, texture.get(), nullptr, nullptr, nullptr, 0, &at, 0xFFFFFFFF);
  const platform::HRESULT presented = device->Present();
  EXPECT_NE(presented, D3DERR_DEVICELOST) << std::hex << presented;
  const platform::HRESULT level = device->TestCooperativeLevel();
  EXPECT_NE(level, D3DERR_DEVICENOTRESET) << std::hex << level;
  // Released here in dependency order, while the window is gone. TearDown then finds only empty
  // pointers.
  texture.reset();
  sprite.reset();
  device.reset();
}

TEST_F(Win32GraphicsTest, DeviceFontKeepsTheGdiFontsDescriptionAfterItGoes) {
  FontDesc desc;
  desc.height = 16;
  desc.weight = 600;
  desc.charSet = 128;
  desc.outputPrecision = 4;
  desc.quality = 4;
  desc.pitchAndFamily = 1;
  desc.faceName = "ＭＳ ゴシック";
  // Zero means the GDI font was not made, and LastError says why.
  const GdiFont gdiFont = graphics.CreateGdiFont(desc);
  ASSERT_NE(gdiFont, 0u) << graphics.LastError();
  std::unique_ptr<Font> font;
  ASSERT_EQ(device->CreateFontFromGdi(gdiFont, &font), D3D_OK);
  // Deleted right after the device font is made. The device font must keep its own copy of the
  // description, and the deleted handle is refused afterwards.
  graphics.DeleteGdiFont(gdiFont);
  std::unique_ptr<Font> late;
  EXPECT_EQ(device->CreateFontFromGdi(gdiFont, &late), D3DERR_INVALIDCALL) << "already deleted";

  const auto& kept = static_cast<win32::Win32Font&>(*font).Description();
  EXPECT_EQ(kept.lfHeight, 16);
  EXPECT_EQ(kept.lfWeight, 600);
  EXPECT_EQ(kept.lfCharSet, 128);
  EXPECT_EQ(kept.lfQuality, 4);
  // The face name, given in UTF-8, must arrive as the same characters in the wide LOGFONT name.
  EXPECT_EQ(std::wstring(kept.lfFaceName), L"\xFF2D\xFF33 \x30B4\x30B7\x30C3\x30AF");
  EXPECT_EQ(font->OnLostDevice(), D3D_OK);
  EXPECT_EQ(font->OnResetDevice(), D3D_OK);
}

// Text goes through the sprite like any picture: ink in the colour asked for, inside the text's
// own box, and the same once the cache has turned over many times.
TEST_F(Win32GraphicsTest, DeviceFontDrawsTextInItsColour) {
  FontDesc desc;
  desc.height = 20;
  desc.weight = 600;
  desc.charSet = 128;
  desc.outputPrecision = 4;
  desc.quality = 4;
  desc.pitchAndFamily = 1;
  desc.faceName = "ＭＳ ゴシック";
  const GdiFont gdiFont = graphics.CreateGdiFont(desc);
  ASSERT_NE(gdiFont, 0u);
  std::unique_ptr<Font> font;
  ASSERT_EQ(device->CreateFontFromGdi(gdiFont, &font), D3D_OK);
  graphics.DeleteGdiFont(gdiFont);
  // The cast reaches DrawText, which takes the sprite and a position directly.
  auto& text = static_cast<win32::Win32Font&>(*font);

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(sprite->Begin(platform::D3DXSPRITE_ALPHABLEND), D3D_OK);
    // Enough other texts between rounds to push the first two out of the cache.
    for (int other = 0; other < 20 * round; ++other) {
      // Rounds 0, 1 and 2 draw 0, 20 and 40 extra number texts at (300,300), outside the 200x100
      // region checked below.
      ASSERT_EQ(text.DrawText(sprite.get(), std::to_string(other).c_str(), 300, 300, 0xFFFFFFFF), D3D_OK);
    }
    ASSERT_EQ(text.DrawText(sprite.get(), "HIT", 10, 10, 0xFFFF0000), D3D_OK);
    ASSERT_EQ(text.DrawText(sprite.get(), "時間", 10, 50, 0xFF00FF00), D3D_OK);
    ASSERT_EQ(sprite->End(), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    const DecodedImage frame = Frame();
    int redInk = 0, greenInk = 0, stray = 0;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 200; ++x) {
        const std::uint32_t pixel = At(frame, x, y);
        if (pixel == kBlack) continue;
        // Edges blended over black keep only the red channel, so they still count as red ink, but
        // only in rows 10 to 39, below text placed at y = 10. Green works the same way from y =
        // 50. Any other non-black pixel counts as stray.
        const bool red = (pixel & 0x00FFFF) == 0 && y >= 10 && y < 40;
        const bool green = (pixel & 0xFF00FF) == 0 && y >= 50 && y < 80;
        redInk += red;
        greenInk += green;
        stray += !red && !green;
      }
    }
    // More than 20 ink pixels a string shows that each text really drew.
    EXPECT_GT(redInk, 20);
    EXPECT_GT(greenInk, 20);
    EXPECT_EQ(stray, 0);
  }
  // A null sprite is refused.
  EXPECT_EQ(text.DrawText(nullptr, "HIT", 0, 0, 0xFFFFFFFF), D3DERR_INVALIDCALL);
}

TEST_F(Win32GraphicsTest, ErrorTextsComeFromTheSystemInUtf8) {
  char text[256];
  // A known error code gives a non-empty text.
  ASSERT_TRUE(graphics.FormatErrorMessage(ERROR_FILE_NOT_FOUND, text, sizeof text));
  EXPECT_GT(std::strlen(text), 3u);
  EXPECT_FALSE(graphics.FormatErrorMessage(0x2FFFFFFF, text, sizeof text)) << "no such error";
  char small[4];
  // Four bytes hold three characters and the terminator. The text is cut short and the call still
  // succeeds.
  ASSERT_TRUE(graphics.FormatErrorMessage(ERROR_FILE_NOT_FOUND, small, sizeof small));
  EXPECT_EQ(std::strlen(small), 3u) << "cut to the room given";
  // LastError reads the thread's last error just as it was set.
  SetLastError(ERROR_ACCESS_DENIED);
  EXPECT_EQ(graphics.LastError(), static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
}

}  // namespace

namespace {

// A full-screen device is lost when its application is switched away from, and can be reset
// once it is back: the results the frame loop and the recovery act on.
TEST_F(Win32GraphicsTest, FullScreenDeviceIsLostAwayAndResetWhenBack) {
  // The fixture's windowed device and sprite go first, so the full-screen device is the only one
  // on the window.
  sprite.reset();
  device.reset();
  parameters = PresentParameters{};
  // The desktop's own mode: a virtual X screen offers no other.
  parameters.backBufferWidth = static_cast<std::uint32_t>(GetSystemMetrics(SM_CXSCREEN));
  parameters.backBufferHeight = static_cast<std::uint32_t>(GetSystemMetrics(SM_CYSCREEN));
  // A full-screen device needs a concrete back buffer format, where the windowed device had its
  // format filled in.
  parameters.backBufferFormat = platform::D3DFMT_X8R8G8B8;
  parameters.backBufferCount = 1;
  parameters.swapEffect = platform::D3DSWAPEFFECT_DISCARD;
  const platform::HRESULT created = direct3d->CreateDevice(0, platform::D3DDEVTYPE_HAL, kWindow,
                                                           D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &device);
  ASSERT_EQ(created, D3D_OK) << std::hex << created;
  ASSERT_EQ(device->CreateSprite(&sprite), D3D_OK);
  EXPECT_EQ(device->Present(), D3D_OK);

  // Sending WM_ACTIVATEAPP FALSE tells the window its application was switched away from, with no
  // other window taking focus.
  SendMessageW(windows.hwnd, WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_EQ(device->Present(), D3DERR_DEVICELOST);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST) << "not to be reset while away";
  SendMessageW(windows.hwnd, WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  ASSERT_EQ(sprite->OnLostDevice(), D3D_OK);
  ASSERT_EQ(device->Reset(parameters), D3D_OK);
  ASSERT_EQ(sprite->OnResetDevice(), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(device->Present(), D3D_OK);
}

}  // namespace
