// Sprite drawing on Windows. The transform is the original sprite's: scale about the sprite's
// origin, rotate about the centre (given in scaled units), then translate.
#include "platform/win32/win32_sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/win32/win32_device.h"

namespace platform::win32 {

namespace {
// Pretransformed screen positions with a colour and one texture coordinate, matching the order of
// Vertex's fields.
constexpr DWORD kVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
}  // namespace

Win32Sprite::Win32Sprite(IDirect3DDevice9* owner) : device(owner) {}

HRESULT Win32Sprite::Create(IDirect3DDevice9* device, std::unique_ptr<Sprite>* out) {
  if (!device || !out) return D3DERR_INVALIDCALL;
  out->reset();
  // nothrow turns an allocation failure into E_OUTOFMEMORY instead of an exception.
  std::unique_ptr<Win32Sprite> sprite(new (std::nothrow) Win32Sprite(device));
  if (!sprite) return E_OUTOFMEMORY;
  // The sprite is handed out only once its vertex buffer exists.
  const HRESULT hr = sprite->MakeVertexBuffer();
  if (FAILED(hr)) return hr;
  *out = std::move(sprite);
  return D3D_OK;
}

HRESULT Win32Sprite::MakeVertexBuffer() {
  // Does nothing when the buffer exists, so a reset with no loss before it keeps the current
  // buffer.
  if (vertexBuffer) return D3D_OK;
  // A new buffer is filled from its start.
  bufferQuads = 0;
  // Holds kBufferedBatches full batches: 8 of 256 quads, which is 2048 quads or 12288 vertices.
  return device->CreateVertexBuffer(static_cast<UINT>(sizeof vertices * kBufferedBatches),
                                    D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kVertexFormat, D3DPOOL_DEFAULT,
                                    vertexBuffer.GetAddressOf(), nullptr);
}

HRESULT Win32Sprite::Begin(std::uint32_t flags) {
  // Refused while a batch is open, and between OnLostDevice and OnResetDevice, when there is no
  // buffer.
  if (begun || !vertexBuffer) return D3DERR_INVALIDCALL;
  // Whatever the scene set before, a sprite draws flat, unlit and in painter's order.
  device->SetVertexShader(nullptr);
  device->SetPixelShader(nullptr);
  device->SetFVF(kVertexFormat);
  device->SetStreamSource(0, vertexBuffer.Get(), 0, sizeof(Vertex));
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, (flags & D3DXSPRITE_ALPHABLEND) != 0 ? TRUE : FALSE);
  // The blend factors are set either way, so they apply whenever blending is on.
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // Stage 0 multiplies the texel by the vertex colour in both colour and alpha, so colour tints
  // and fades the sprite. Stage 1 is switched off so nothing after it changes the result.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  // Texel for pixel: the pictures are pixel art drawn at whole positions.
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  begun = true;
  // The batch starts empty and with no texture, so the first Draw binds its own picture.
  quads = 0;
  batchTexture.Reset();
  return D3D_OK;
}

HRESULT Win32Sprite::Draw(Texture* texture, const Rect* source, const Vector2* scaling, const Vector2* rotationCentre,
                          float rotation, const Vector2* translation, std::uint32_t colour) {
  auto* picture = dynamic_cast<Win32Texture*>(texture);
  // A picture from another device cannot be bound here.
  if (!begun || !picture || picture->Device() != device) return D3DERR_INVALIDCALL;
  const float textureWidth = static_cast<float>(picture->Width());
  const float textureHeight = static_cast<float>(picture->Height());
  Rect wanted{0, 0, static_cast<std::int32_t>(picture->Width()), static_cast<std::int32_t>(picture->Height())};
  if (source) wanted = *source;
  const float scaleX = scaling ? scaling->x : 1.0f;
  const float scaleY = scaling ? scaling->y : 1.0f;
  const Vector2 centre = rotationCentre ? *rotationCentre : Vector2{};
  const Vector2 offset = translation ? *translation : Vector2{};

  // A source rectangle reaching past the texture draws only the part inside it.
  const std::int32_t left = std::max<std::int32_t>(wanted.left, 0);
  const std::int32_t top = std::max<std::int32_t>(wanted.top, 0);
  const std::int32_t right = std::min<std::int32_t>(wanted.right, static_cast<std::int32_t>(picture->Width()));
  const std::int32_t bottom = std::min<std::int32_t>(wanted.bottom, static_cast<std::int32_t>(picture->Height()));
  // A source with nothing inside the texture draws nothing, and this is not an error.
  if (right <= left || bottom <= top) return D3D_OK;

  // A batch draws with one texture, so a new picture or a full array sends the queued quads first.
  // Example: drawing A, A, B flushes two quads of A before B is queued.
  if (picture->Get() != batchTexture.Get() || quads == kQuadsPerBatch) {
    const HRESULT flushed = Flush();
    if (FAILED(flushed)) return flushed;
    batchTexture = picture->Get();
  }

  const float cosine = std::cos(rotation);
  const float sine = std::sin(rotation);
  // Corner of the clipped texels, relative to the source rectangle, to a screen position. The
  // half pixel lines texel centres up with pixel centres under Direct3D 9's rules.
  auto corner = [&](std::int32_t texelX, std::int32_t texelY) {
    // Positions are measured from the unclipped source corner, so clipping moves no texel on
    // screen. Example: left -4 clipped to 0 gives dx = 4 × scaleX, which is where texel 0 would
    // have gone anyway.
    const float dx = static_cast<float>(texelX - wanted.left) * scaleX - centre.x;
    const float dy = static_cast<float>(texelY - wanted.top) * scaleY - centre.y;
    Vertex vertex{};
    // Example: with no rotation, scale 1 and translation (10, 20), the corner at the source's left
    // and top lands at (9.5, 19.5).
    vertex.x = dx * cosine - dy * sine + centre.x + offset.x - 0.5f;
    vertex.y = dx * sine + dy * cosine + centre.y + offset.y - 0.5f;
    vertex.rhw = 1.0f;
    vertex.colour = colour;
    // The texture coordinates are the clipped texel edges divided by the texture's size.
    vertex.u = static_cast<float>(texelX) / textureWidth;
    vertex.v = static_cast<float>(texelY) / textureHeight;
    return vertex;
  };
  // Two triangles share the right-top and left-bottom corners: left-top, right-top, left-bottom,
  // then right-top, right-bottom, left-bottom.
  Vertex* quad = vertices.data() + quads * kVerticesPerQuad;
  quad[0] = corner(left, top);
  quad[1] = corner(right, top);
  quad[2] = corner(left, bottom);
  quad[3] = quad[1];
  quad[4] = corner(right, bottom);
  quad[5] = quad[2];
  ++quads;
  return D3D_OK;
}

HRESULT Win32Sprite::Flush() {
  if (quads == 0) return D3D_OK;
  // NOOVERWRITE appends after what earlier batches wrote, which may still be drawing. When the
  // batch no longer fits, DISCARD gets a fresh buffer and writing starts at 0. Example: 2000 quads
  // used and 100 queued exceed 2048, so this batch goes at the start of a discarded buffer.
  DWORD lockFlags = D3DLOCK_NOOVERWRITE;
  if (bufferQuads + quads > kQuadsPerBatch * kBufferedBatches) {
    bufferQuads = 0;
    lockFlags = D3DLOCK_DISCARD;
  }
  const UINT vertexSize = sizeof(Vertex);
  const UINT offset = static_cast<UINT>(bufferQuads * kVerticesPerQuad) * vertexSize;
  const UINT bytes = static_cast<UINT>(quads * kVerticesPerQuad) * vertexSize;
  void* locked = nullptr;
  HRESULT hr = vertexBuffer->Lock(offset, bytes, &locked, lockFlags);
  if (FAILED(hr)) return hr;
  std::memcpy(locked, vertices.data(), bytes);
  vertexBuffer->Unlock();
  device->SetTexture(0, batchTexture.Get());
  // The start vertex is where this batch was copied, and each quad is two triangles.
  hr = device->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<UINT>(bufferQuads * kVerticesPerQuad),
                             static_cast<UINT>(quads * 2));
  bufferQuads += quads;
  quads = 0;
  return hr;
}

HRESULT Win32Sprite::End() {
  if (!begun) return D3DERR_INVALIDCALL;
  const HRESULT hr = Flush();
  // Unbinding lets the device drop its reference to the last picture.
  device->SetTexture(0, nullptr);
  begun = false;
  batchTexture.Reset();
  return hr;
}

HRESULT Win32Sprite::OnLostDevice() {
  // An open batch is drawn and closed, so nothing queued still refers to the buffer being
  // released.
  if (begun) End();
  // The device holds the buffer too while it is the stream source.
  device->SetStreamSource(0, nullptr, 0, 0);
  vertexBuffer.Reset();
  return D3D_OK;
}

// Begin refuses to start until this has succeeded.
HRESULT Win32Sprite::OnResetDevice() { return MakeVertexBuffer(); }

}  // namespace platform::win32
