// CAnimatedType: the type of an "animatedType" block, a vertex-animated mesh played back as a flip-book. Every
// frame sits in one vertex buffer built while the type has users, so drawing a frame only moves the stream
// offset. Drawn lit by the light of the light type "MapSetLight" through "gfx/FX/specular.fx", or with
// fixed-function texture stages without the effect. The instances set its time and world matrix right
// before it draws them: it holds one current frame for all of them.
#pragma once

#include "core/random.h"
#include "core/string.h"
#include "scene/animatedmeshasset.h"
#include "scene/objecttype.h"

#include <cstdint>

class CLight;
class EffectHandler;
class IDirect3DIndexBuffer9;
class IDirect3DVertexBuffer9;
class IDirect3DBaseTexture9;

class CAnimatedType : public C3dObjectType
{
public:
  // Position, normal and one texture set; 32 bytes.
  static constexpr uint32_t VERTEX_FORMAT = 0x112;
  static constexpr uint32_t VERTEX_SIZE = 32;

  // The light comes from the light type "MapSetLight", which must be read before; without it the type logs
  // one Error line and draws unlit. Neither argument is owned.
  CAnimatedType(CGraphics* graphics, EffectHandler* effects);
  ~CAnimatedType() override;

  // "xFile"; the rest goes to the object-type base.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Reads the asset from its cache (xFile + "b") when the cache is newer than the asset, else from the text
  // form, writing the cache afterwards; then the effect. An asset without frames is refused with one Error line
  // and draws nothing.
  void Load(CGraphics* graphics) override;
  // The frames go; the buffers stay until the last user releases the type.
  void Unload(CGraphics* graphics) override;
  // The current frame with the technique "spec", the stored world matrix (the argument is not used) and the
  // texture of that registry index (-1: none).
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t texture) override;
  // Geometry of the current frame only: no state but the stream, format and indices.
  void Draw(CGraphics* graphics, int32_t pass) override;
  // The first user builds the buffers, the last one releases them.
  void AddRef() override;
  void Release() override;
  void OnLostDevice() override;
  void OnResetDevice() override;
  // 1.0 when the ray meets the bounding box, else -1.0.
  float PickDistance(const Vector3& origin, const Vector3& direction, SPickRecord* record, bool probe) override;
  float GetHeightAt(float, float) override { return -1.0f; }
  // Frame := the whole part of speed × seconds, looping over the frames; frame 0 below the first whole frame.
  void SetTime(float seconds) override;
  bool IsInFrustum(const Matrix4*, const CRenderView*) override { return true; }
  // A new animated object of the type, hidden; the caller owns it.
  C3dObject* CreateInstance() override;
  bool IsAnimated() const override { return true; }

  // The current frame with the technique "spec_color": tex0, the colour mask tex1, and colours (three of four
  // floats) as "Color1" to "Color3". Nothing without the effect.
  void RenderColored(const float* colors, IDirect3DBaseTexture9* texture0, IDirect3DBaseTexture9* texture1);
  // The asset's cache at xFile + "b" in the write folder; false when none was written.
  bool WriteCache() const;
  bool IsLastFrame() const { return m_CurrentFrame + 1 == m_FrameCount; }
  int32_t GetCurrentFrame() const { return m_CurrentFrame; }
  CString GetTextureFile() const { return m_Asset.GetTextureFile(); }
  bool HasLocator(const CString& name) const;
  // The current frame's locator, or the identity when the frame lacks it.
  const Matrix4& GetLocatorMatrix(const CString& name) const;
  // The locator in that frame (an absent name is kept as the identity); the identity for a frame not held.
  const Matrix4& GetLocatorOfFrame(const CString& name, int32_t frame);
  int32_t GetEffectStartFrame() const { return m_Asset.GetEffectStartFrame(); }
  uint8_t GetPartFlag() const { return m_PartFlag; }
  void SetPartFlag(uint8_t flag) { m_PartFlag = flag; }
  // The instance being drawn stores its matrix here.
  void SetWorldMatrix(const Matrix4& world) { m_World = world; }
  const Matrix4& GetWorldMatrix() const { return m_World; }
  CSimpleRandom& GetRandom() { return m_Random; }
  const CAnimatedMeshAsset& GetAsset() const { return m_Asset; }
  const CString& GetXFile() const { return m_XFile; }
  CLight* GetLight() const { return m_Light; }
  ID3DXEffect* GetSpecularEffect() const { return m_SpecularEffect; }
  IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_VertexBuffer; }
  IDirect3DIndexBuffer9* GetIndexBuffer() const { return m_IndexBuffer; }
  int32_t GetVertexCount() const { return static_cast<int32_t>(m_VertexCount); }
  int32_t GetTriangleCount() const { return static_cast<int32_t>(m_TriangleCount); }

private:
  // Needs frames; a device that makes or locks no buffer leaves the type without buffers (nothing drawn).
  void BuildBuffers();
  void ReleaseBuffers();
  // Stream, format and indices of the current frame.
  void BindFrame(IDirect3DDevice9* device) const;
  void DrawFrame(IDirect3DDevice9* device) const;
  // Matrices, light and camera of the effect for the current render view.
  void SetEffectParameters(CGraphics* graphics) const;

  Vector3 m_BoxMax{-10000.0f, -10000.0f, -1000.0f};
  Vector3 m_BoxMin{10000.0f, 10000.0f, 1000.0f};
  Matrix4 m_Identity;
  CGraphics* m_Graphics;
  IDirect3DDevice9* m_Device = nullptr;
  EffectHandler* m_Effects;
  uint8_t m_PartFlag = 0;
  CAnimatedMeshAsset m_Asset;
  CString m_XFile;
  IDirect3DVertexBuffer9* m_VertexBuffer = nullptr;
  IDirect3DIndexBuffer9* m_IndexBuffer = nullptr;
  float m_Position = 0.0f;
  int32_t m_CurrentFrame = 0;
  float m_TriangleCount = 0.0f;
  float m_VertexCount = 0.0f;
  int32_t m_FrameCount = 0;
  ID3DXEffect* m_SpecularEffect = nullptr;
  Matrix4 m_World;
  CLight* m_Light = nullptr;
  CSimpleRandom m_Random;
};
