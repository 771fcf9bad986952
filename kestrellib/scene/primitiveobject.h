// CPrimitiveType and CPrimitiveObject: a "primitiveType" block of the graphics description files (a texture file,
// a size and a position, the two last as number lists) and the object it makes: one textured triangle held as a
// strip record, with the water effect and the ocean bump texture bound to it. The object draws nothing itself.
#pragma once

#include "core/string.h"
#include "scene/3dobject.h"
#include "scene/objecttype.h"

#include <cstdint>
#include <memory>
#include <vector>

class CGraphics;
class CStrip;
class IDirect3DDevice9;
class ScriptReader;
class TextureHandler;
class ID3DXEffect;

// The numbers of the current member's braced list appended to the list; a token that is no number is reported
// Malformed by the reader and appended as 0. An empty block gives no number.
void ReadFloatList(ScriptReader& reader, std::vector<float>& list);

class CPrimitiveType : public C3dObjectType
{
public:
  explicit CPrimitiveType(CGraphics* graphics) : m_Graphics(graphics) {}
  ~CPrimitiveType() override;
  CPrimitiveType(const CPrimitiveType&) = delete;
  CPrimitiveType& operator=(const CPrimitiveType&) = delete;

  // "textureFile", "size" and "position"; the rest goes to the object-type base.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // A size of fewer than two numbers or a position of fewer than three is one Error line with the block's file
  // and line; such a type makes no object.
  void AfterRead() override;
  // One reference of the texture, found or loaded; Unload gives it back (once, and only one taken).
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override;
  // A primitive object with the type's texture, position and size; null for a refused type.
  C3dObject* CreateInstance() override;

  const CString& GetTextureFile() const { return m_TextureFile; }
  const std::vector<float>& GetSize() const { return m_Size; }
  const std::vector<float>& GetPosition() const { return m_Position; }
  bool IsRefused() const { return m_Refused; }

private:
  CGraphics* m_Graphics;
  CString m_TextureFile;
  std::vector<float> m_Size;
  std::vector<float> m_Position;
  CString m_ReadFile;
  int32_t m_ReadLine = 0;
  bool m_Refused = false;
  bool m_TextureHeld = false;
};

class CPrimitiveObject : public C3dVisibleObject
{
public:
  static constexpr const char* EFFECT_FILE = "gfx/fx/water.fx";
  static constexpr const char* BUMP_TEXTURE = "c:/oceanBump.tga";

  // The triangle (its plane at the height z; x, y and the size are kept only) built through the graphics object;
  // the effect compiled for the object alone; the bump texture found or loaded, one reference.
  CPrimitiveObject(CPrimitiveType* type, CGraphics* graphics, IDirect3DDevice9* device, const CString& textureFile,
                   TextureHandler* textures, float x, float y, float z, float width, float height);
  // Gives back the bump texture's reference, the record and the effect.
  ~CPrimitiveObject() override;
  CPrimitiveObject(const CPrimitiveObject&) = delete;
  CPrimitiveObject& operator=(const CPrimitiveObject&) = delete;

  float PickDistance(float, float, const Matrix4*, float, float, float, SPickRecord*, bool) override { return -1.0f; }
  void SetTime(float) override {}
  float GetTime() const override { return 0.0f; }
  void PrepareRender() override {}
  const CString& GetTextureName() const override { return m_TextureFile; }

  const CStrip* GetRecord() const { return m_Record.get(); }
  ID3DXEffect* GetEffect() const { return m_Effect; }
  int32_t GetBumpTexture() const { return m_BumpTexture; }
  float GetWidth() const { return m_Width; }
  float GetHeight() const { return m_Height; }
  float GetX() const { return m_X; }
  float GetY() const { return m_Y; }
  float GetZ() const { return m_Z; }

private:
  std::unique_ptr<CStrip> m_Record;
  CGraphics* m_Graphics;
  TextureHandler* m_Textures;
  float m_Width;
  float m_Height;
  float m_X;
  float m_Y;
  float m_Z;
  CString m_TextureFile;
  ID3DXEffect* m_Effect = nullptr;
  int32_t m_BumpTexture = -1;
};
