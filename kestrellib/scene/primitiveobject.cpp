/*
 * Reads a block's texture name, size and position, judges them once the block is read, and makes
 * from them an object that holds one triangle, an effect and a bump texture. ReadMember fills the
 * two lists, AfterRead decides whether they are long enough, and CreateInstance makes nothing for
 * a type that fails. The type's own texture reference is separate: Load takes it, and Unload or
 * the destructor gives it back, with m_TextureHeld keeping the two in step. The object releases
 * its bump texture and effect itself.
 */
#include "scene/primitiveobject.h"

#include "core/log.h"
#include "gfx/effect.h"
#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "gfx/vectormath.h"
#include "scene/graphics.h"
#include "scene/strip.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"

namespace
{
// The registry's indices of textures it holds.
constexpr int32_t LAST_TEXTURE_INDEX = 9999;

IDirect3DBaseTexture9* TextureOf(const TextureHandler* textures, int32_t index)
{
  // A failed lookup leaves a negative index, which becomes a null texture here instead of reaching
  // the registry.
  return textures != nullptr && index >= 0 && index <= LAST_TEXTURE_INDEX ? textures->GetTexture(index) : nullptr;
}
} // namespace

void ReadFloatList(ScriptReader& reader, std::vector<float>& list)
{
  ReadListElements(reader, [&list](ScriptReader& in, int32_t)
  {
    // The value starts at 0 for each element, so a failed read still fills its place and later
    // numbers keep their positions: a bad second token of three gives 1, 0, 3.
    float value = 0.0f;
    in.ReadFloat(value);
    list.push_back(value);
  });
}

// --- The type ---

CPrimitiveType::~CPrimitiveType()
{
  // Unload clears the flag, so a reference it has given back is not released a second time here.
  if (m_TextureHeld && m_Graphics != nullptr)
    m_Graphics->GetTextureHandler().ReleaseByName(m_TextureFile);
}

void CPrimitiveType::ReadMember(ScriptReader& reader, int32_t key)
{
  // Each list is cleared before it is read, so a repeated member replaces the earlier numbers
  // instead of adding to them.
  switch (key)
  {
  case KEYWORD_TEXTUREFILE: reader.ReadString(m_TextureFile); break;
  case KEYWORD_SIZE:
    m_Size.clear();
    ReadFloatList(reader, m_Size);
    break;
  case KEYWORD_POSITION:
    m_Position.clear();
    ReadFloatList(reader, m_Position);
    break;
  default: C3dObjectType::ReadMember(reader, key); return;
  }
  // Only the three members above get here, so the place that AfterRead reports is that of the last
  // of them.
  m_ReadFile = reader.GetFileName();
  m_ReadLine = reader.GetLine();
}

void CPrimitiveType::AfterRead()
{
  // Extra numbers are accepted and ignored: three of size and three of position pass, two of
  // position do not.
  m_Refused = m_Size.size() < 2 || m_Position.size() < 3;
  if (m_Refused)
    KLOG(LOG_KESTREL_ERROR) << "The primitive type " << GetName() << " needs two numbers of size and three of position, in "
                            << m_ReadFile << " # " << m_ReadLine << std::endl;
}

void CPrimitiveType::Load(CGraphics* graphics)
{
  if (graphics != nullptr)
    m_Graphics = graphics;
  // A second Load while the reference is held must not take another, since only one is given back.
  if (m_Graphics == nullptr || m_TextureHeld || m_TextureFile.IsEmpty())
    return;
  // A negative index means the texture was not found; the flag then stays false and a later Load
  // tries again.
  m_TextureHeld = m_Graphics->GetTextureHandler().Find(m_TextureFile, true, false) >= 0;
}

void CPrimitiveType::Unload(CGraphics*)
{
  if (!m_TextureHeld || m_Graphics == nullptr)
    return;
  m_Graphics->GetTextureHandler().ReleaseByName(m_TextureFile);
  m_TextureHeld = false;
}

C3dObject* CPrimitiveType::CreateInstance()
{
  // The lengths are tested beside the flag because the flag starts false, and the indexing below
  // needs them even if AfterRead has not run.
  if (m_Refused || m_Size.size() < 2 || m_Position.size() < 3)
    return nullptr;
  return new CPrimitiveObject(this, m_Graphics, m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr, m_TextureFile,
                              m_Graphics != nullptr ? &m_Graphics->GetTextureHandler() : nullptr, m_Position[0],
                              m_Position[1], m_Position[2], m_Size[0], m_Size[1]);
}

// --- The object ---

CPrimitiveObject::CPrimitiveObject(CPrimitiveType* type, CGraphics* graphics, IDirect3DDevice9* device,
                                   const CString& textureFile, TextureHandler* textures, float x, float y, float z,
                                   float width, float height)
    : C3dVisibleObject(type), m_Graphics(graphics), m_Textures(textures), m_Width(width), m_Height(height), m_X(x),
      m_Y(y), m_Z(z), m_TextureFile(textureFile)
{
  // The corners are fixed, 1.25 wide and 1 high about the origin; only z comes from the block.
  const std::vector<Vector3> points = {{-0.625f, 0.5f, z}, {0.625f, 0.5f, z}, {-0.625f, -0.5f, z}};
  const std::vector<Vector3> normals(3, Vector3{0.0f, 1.0f, 0.0f});
  // Two sets for each corner, then three zero entries.
  const std::vector<std::vector<float>> coordinates = {{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f, 0.0f},
                                                       {0.0f, 0.75f, 0.0f, 0.75f}, {0.0f, 0.0f, 0.0f, 0.0f},
                                                       {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
  Matrix4 world;
  world.InitDiagonal(0.0f);
  if (m_Graphics != nullptr)
    m_Record = m_Graphics->CreateTexturedStrip(points, normals, coordinates, 0xFFFFFFFF, textureFile, CString(), world);
  // Its own effect, outside the graphics object's registry.
  if (m_Graphics != nullptr && device != nullptr)
    m_Effect = m_Graphics->GetEffectHandler().LoadEffect(EFFECT_FILE, device);
  if (m_Textures != nullptr)
    m_BumpTexture = m_Textures->Find(BUMP_TEXTURE, true, false);
  // The bump texture is taken before this return, so the destructor has a reference to give back
  // even without an effect.
  if (m_Effect == nullptr)
    return;
  if (m_Effect->GetParameterByName(nullptr, "tex1") != nullptr)
    m_Effect->SetTexture("tex1", TextureOf(m_Textures, m_BumpTexture));
  if (m_Effect->GetParameterByName(nullptr, "tex0") != nullptr)
    m_Effect->SetTexture("tex0", m_Textures != nullptr ? m_Textures->FindLoaded(textureFile) : nullptr);
}

CPrimitiveObject::~CPrimitiveObject()
{
  // The index is tested by the same range as in TextureOf, so a bump texture that was not found is
  // not released.
  if (m_Textures != nullptr && m_BumpTexture >= 0 && m_BumpTexture <= LAST_TEXTURE_INDEX)
    m_Textures->Release(m_BumpTexture);
  if (m_Effect != nullptr)
    m_Effect->Release();
}
