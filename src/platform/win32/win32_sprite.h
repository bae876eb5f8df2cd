// Sprite batch on Windows: textured quads in pretransformed screen coordinates, gathered in a
// fixed array and drawn through one dynamic vertex buffer per texture run.
#pragma once

// The boundary's headers come first: <windows.h> defines its result codes' names as macros.
#include "platform/graphics.h"

#include <d3d9.h>
#include <windows.h>
#include <wrl/client.h>

#include <array>
#include <cstdint>
#include <memory>

namespace platform::win32 {

class Win32Sprite final : public Sprite {
 public:
  // The vertex buffer's own result when it cannot be made.
  static HRESULT Create(IDirect3DDevice9* device, std::unique_ptr<Sprite>* out);

  HRESULT Begin(std::uint32_t flags) override;
  HRESULT Draw(Texture* texture, const Rect* source, const Vector2* scaling, const Vector2* rotationCentre,
               float rotation, const Vector2* translation, std::uint32_t colour) override;
  HRESULT End() override;
  // The vertex buffer lives in the default pool: let go before a reset, made again after it.
  HRESULT OnLostDevice() override;
  HRESULT OnResetDevice() override;

 private:
  struct Vertex {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
  };
  static constexpr std::size_t kQuadsPerBatch = 256;
  static constexpr std::size_t kVerticesPerQuad = 6;
  // Batches are appended to the buffer and the driver asked to rename it only when it is full,
  // so a frame of many short texture runs does not make it wait on the buffer it is drawing.
  static constexpr std::size_t kBufferedBatches = 8;

  explicit Win32Sprite(IDirect3DDevice9* device);
  HRESULT MakeVertexBuffer();
  HRESULT Flush();

  IDirect3DDevice9* device;
  Microsoft::WRL::ComPtr<IDirect3DVertexBuffer9> vertexBuffer;
  std::array<Vertex, kQuadsPerBatch * kVerticesPerQuad> vertices{};
  std::size_t quads = 0;
  std::size_t bufferQuads = 0;  // where the next batch goes in the vertex buffer
  // Held, since a scene entered mid-frame can release a picture set with draws still queued.
  Microsoft::WRL::ComPtr<IDirect3DTexture9> batchTexture;
  bool begun = false;
};

}  // namespace platform::win32
