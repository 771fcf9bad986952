// Test helper: objects that draw plain coloured shapes for frame pictures and timings: a 2D rectangle
// (fixed-function, or through its effect's "WorldViewProjectionMatrix" and "QuadColor") and a simple 3D
// triangle drawn unlit.
#pragma once

#include "gfx/device.h"
#include "gfx/effect.h"
#include "gfx/vectormath.h"
#include "scene/2dobject.h"
#include "scene/3dobject.h"

#include <cstdint>

struct SColouredVertex
{
  float x, y, z;
  D3DCOLOR colour;
};

// The effect of rectangles drawn through effects, with two techniques that differ only in their name.
inline const char* const QUAD_EFFECT = R"(
uniform mat4 WorldViewProjectionMatrix;
uniform vec4 QuadColor = vec4(1.0, 1.0, 1.0, 1.0);
#ifdef VERTEX_STAGE
vec4 QuadVS() { return WorldViewProjectionMatrix * a_Position; }
#endif
#ifdef PIXEL_STAGE
vec4 QuadPS() { return QuadColor; }
#endif
technique first
{
  pass p0 { vertex = QuadVS; pixel = QuadPS; }
}
technique second
{
  pass p0 { vertex = QuadVS; pixel = QuadPS; }
}
)";

inline void SelectDiffuseColour(IDirect3DDevice9* device)
{
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
}

class CTestRectangle : public C2dObject
{
public:
  // Screen size packed as the 2D objects take it; the top-left pixel, the size and the colour (A8R8G8B8).
  CTestRectangle(uint32_t packedScreen, int32_t x, int32_t y, int32_t width, int32_t height, D3DCOLOR colour,
                 ID3DXEffect* effect = nullptr, const char* technique = "")
      : C2dObject(packedScreen), m_Width(static_cast<float>(width)), m_Height(static_cast<float>(height)),
        m_Colour(colour)
  {
    Show();
    SetFallbackSize(static_cast<int16_t>(width), static_cast<int16_t>(height));
    SetPosition(x, y);
    SetEffect(effect);
    SetTechnique(technique);
  }

  // The placement takes the height from here: the translation names the lower-left corner.
  void GetSize(uint16_t& width, uint16_t& height) const override
  {
    width = static_cast<uint16_t>(m_Width);
    height = static_cast<uint16_t>(m_Height);
  }

  void Render(CGraphics*, IDirect3DDevice9* device, const Matrix4* world, float, uint16_t, int32_t) override
  {
    const SColouredVertex vertices[4] = {{0.0f, 0.0f, 0.0f, m_Colour},
                                         {0.0f, m_Height, 0.0f, m_Colour},
                                         {m_Width, 0.0f, 0.0f, m_Colour},
                                         {m_Width, m_Height, 0.0f, m_Colour}};
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    if (ID3DXEffect* effect = GetEffectiveEffect(); effect != nullptr)
    {
      Matrix4 projection;
      D3DXMatrixOrthoRH(&projection, static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight()),
                        0.0f, 1.0f);
      const Matrix4 transform = *world * projection;
      // The handles are looked up once per effect, as the engine's materials do, not by name each draw.
      if (effect != m_HandlesOf)
      {
        m_Transform = effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
        m_QuadColour = effect->GetParameterByName(nullptr, "QuadColor");
        m_HandlesOf = effect;
      }
      effect->SetMatrix(m_Transform, &transform);
      const Vector4 colour{static_cast<float>((m_Colour >> 16) & 0xFF) / 255.0f,
                           static_cast<float>((m_Colour >> 8) & 0xFF) / 255.0f,
                           static_cast<float>(m_Colour & 0xFF) / 255.0f, 1.0f};
      effect->SetVector(m_QuadColour, &colour);
      effect->CommitChanges();
    }
    else
      SelectDiffuseColour(device);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(SColouredVertex));
  }

private:
  float m_Width;
  float m_Height;
  D3DCOLOR m_Colour;
  ID3DXEffect* m_HandlesOf = nullptr;
  D3DXHANDLE m_Transform = nullptr;
  D3DXHANDLE m_QuadColour = nullptr;
};

// A simple 3D object (no parts): one triangle of a colour in its own x-y plane, size 1, unlit.
class CTestTriangle : public C3dObject
{
public:
  explicit CTestTriangle(D3DCOLOR colour) : m_Colour(colour) { Show(); }

  void Render(CGraphics*, IDirect3DDevice9* device, const Matrix4*, float, uint16_t, int32_t) override
  {
    const SColouredVertex vertices[3] = {
        {-0.5f, -0.5f, 0.0f, m_Colour}, {0.0f, 0.5f, 0.0f, m_Colour}, {0.5f, -0.5f, 0.0f, m_Colour}};
    DWORD lighting = FALSE;
    device->GetRenderState(D3DRS_LIGHTING, &lighting);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    SelectDiffuseColour(device);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices, sizeof(SColouredVertex));
    device->SetRenderState(D3DRS_LIGHTING, lighting);
  }

private:
  D3DCOLOR m_Colour;
};
