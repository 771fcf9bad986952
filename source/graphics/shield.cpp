/*
 * Draws country and organisation flags as shields, on the 2D screen and in the 3D scene. A 2D
 * shield picks a flag texture and its cell, hands both to its sprite type, which draws the flag
 * through a mask with an effect, and then draws the frame over it with the fixed pipeline. The
 * sprite type holds the textures, effect handles and mask quad that its shields share, so each
 * shield sets its own rotation there before it draws. A 3D shield instead keeps its own vertices,
 * filled when its tag is set, and draws straight from the flag atlas. Load must run before a 2D
 * shield can show its mask or frame.
 */
#include "graphics/shield.h"

#include "country/country.h"
#include "diplomacy/organisation.h"
#include "gfx/effect.h"
#include "gfx/effecthandler.h"
#include "gfx/graphicssettings.h"
#include "gfx/texturehandler.h"
#include "graphics/flagtexturemap.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace
{
// The order matters: RenderMasked turns a state into an index of this array, so state 2 takes
// "down", 3 "over", 4 "disable" and any other value "tec0".
constexpr const char* TECHNIQUES[4] = {"tec0", "down", "over", "disable"};

// The first coordinate pair spans the whole 0 to 1 range; the second covers just the part of a
// power-of-two texture that the mask fills.
struct SMaskedVertex
{
  float x, y, z;
  float s0, t0;
  float s1, t1;
};
// Seven floats without padding. The size is the vertex buffer's stride, and the field order must
// follow MASKED_FVF, or the device would read coordinates from the wrong bytes.
static_assert(sizeof(SMaskedVertex) == 28);
constexpr DWORD MASKED_FVF = D3DFVF_XYZ | D3DFVF_TEX2;

struct SFrameVertex
{
  float x, y, z;
  float u, v;
};
static_assert(sizeof(SFrameVertex) == 20);

// Packs the screen size into one number, width in the low 16 bits and height in the high 16: 1024
// by 768 gives 0x03000400. The mask keeps a width beyond 16 bits from spilling into the height.
uint32_t PackedScreen(CGraphics* graphics)
{
  CPoint<int32_t> size;
  graphics->GetScreenSize(size);
  return (static_cast<uint32_t>(size.x) & 0xFFFF) | (static_cast<uint32_t>(size.y) << 16);
}

// The alpha of a texel of level 0: DXT3's four bits (scaled to eight) or a 32-bit pixel's byte; 0 for any
// other format or a texel off the level.
uint32_t ReadAlpha(IDirect3DTexture9* texture, uint32_t x, uint32_t y)
{
  D3DSURFACE_DESC desc{};
  if (texture == nullptr || FAILED(texture->GetLevelDesc(0, &desc)) || x >= desc.Width || y >= desc.Height)
    return 0;
  const bool dxt3 = desc.Format == D3DFMT_DXT3;
  if (!dxt3 && desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_A8B8G8R8)
    return 0;
  // Once the lock succeeds, both format branches run on to UnlockRect; a return added between them
  // would leave the texture locked.
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
    return 0;
  const auto* bits = static_cast<const uint8_t*>(locked.pBits);
  const size_t pitch = static_cast<size_t>(locked.Pitch);
  uint32_t alpha = 0;
  if (dxt3)
  {
    // Blocks of 16 bytes per 4 × 4 texels, the rows of blocks a pitch apart; the first eight bytes hold the
    // sixteen alphas, the even texel in the low nibble.
    const uint8_t* block = bits + (y / 4) * pitch + (x / 4) * 16;
    // For x = 5, y = 2 the block is the second of the first row and the texel is 1 + 4 * 2 = 9, so
    // its alpha is the high nibble of byte 4. Multiplying by 17 maps 15 to 255 and 0 to 0.
    const uint32_t texel = (x % 4) + 4 * (y % 4);
    alpha = ((block[texel / 2] >> (texel % 2 == 0 ? 0 : 4)) & 0x0F) * 17;
  }
  else
    alpha = bits[y * pitch + x * 4 + 3];
  texture->UnlockRect(0);
  return alpha;
}

// The slot, not the returned pointer, is what must be released later. An empty file name or a
// failed search gives slot -1, size 0 and null. If the slot holds something other than a 2D
// texture the result is null too, but the slot stays set so that ReleaseTextures still gives it
// back.
IDirect3DTexture9* TakeSlot(TextureHandler& textures, const CString& file, int32_t& slot, uint32_t& width,
                            uint32_t& height)
{
  slot = file.IsEmpty() ? -1 : textures.Find(file, true);
  width = height = 0;
  if (slot < 0)
    return nullptr;
  textures.GetTextureSize(slot, width, height);
  return dynamic_cast<IDirect3DTexture9*>(textures.GetTexture(slot));
}
} // namespace

CMaskedSpriteType::CMaskedSpriteType(CGraphics* graphics, const CFlagTextureMap* flags)
    : CSpriteType(graphics), m_Flags(flags)
{
  CPoint<int32_t> size;
  graphics->GetScreenSize(size);
  // One unit is one pixel and the origin lies in the middle of the screen.
  D3DXMatrixOrthoRH(&m_Projection, static_cast<float>(size.x), static_cast<float>(size.y), 0.0f, 1.0f);
}

// Giving the slots back goes through the graphics object's texture handler, so the graphics object
// must outlive this type.
CMaskedSpriteType::~CMaskedSpriteType()
{
  ReleaseTextures();
  m_MaskedQuad.Release();
}

// Only the file names are stored here; Load opens them. The first texture is the frame and the
// second the mask, and keys not handled here go to the base class.
void CMaskedSpriteType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TEXTUREFILE1:
    reader.ReadString(m_FrameFile);
    break;
  case KEYWORD_TEXTUREFILE2:
    reader.ReadString(m_MaskFile);
    break;
  case KEYWORD_EFFECTFILE:
    reader.ReadString(m_MaskedEffectFile);
    break;
  default:
    CSpriteType::ReadMember(reader, key);
    break;
  }
}

// Setting each slot to -1 makes a second call harmless, which Load and the destructor rely on. The
// texture pointers are merely cleared, since the handler's slots stand for their ownership.
void CMaskedSpriteType::ReleaseTextures()
{
  TextureHandler& textures = GetGraphics()->GetTextureHandler();
  for (int32_t* slot : {&m_FrameSlot, &m_MaskSlot})
  {
    if (*slot >= 0)
      textures.Release(*slot);
    *slot = -1;
  }
  m_Frame = m_Mask = nullptr;
  m_FrameWidth = m_FrameHeight = m_MaskWidth = m_MaskHeight = 0;
}

void CMaskedSpriteType::Load(CGraphics* graphics)
{
  // Loading again first gives back the slots of the previous load; otherwise they would be
  // overwritten and never released.
  ReleaseTextures();
  TextureHandler& textures = GetGraphics()->GetTextureHandler();
  m_Mask = TakeSlot(textures, m_MaskFile, m_MaskSlot, m_MaskWidth, m_MaskHeight);
  m_Frame = TakeSlot(textures, m_FrameFile, m_FrameSlot, m_FrameWidth, m_FrameHeight);
  m_Effect = nullptr;
  if (!m_MaskedEffectFile.IsEmpty())
  {
    EffectHandler& effects = GetGraphics()->GetEffectHandler();
    m_Effect =
        effects.GetEffect(effects.Find(m_MaskedEffectFile, m_MaskedEffectFile, GetGraphics()->GetDevice()));
  }
  // Parameter and technique handles belong to one effect, so they are fetched anew whenever the
  // effect is. Without an effect they are left alone, and RenderMasked returns before using them.
  if (m_Effect != nullptr)
  {
    m_FlagParameter = m_Effect->GetParameterByName(nullptr, "tex0");
    m_MaskParameter = m_Effect->GetParameterByName(nullptr, "tex1");
    m_CoordsParameter = m_Effect->GetParameterByName(nullptr, "FlagCoords");
    m_MatrixParameter = m_Effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
    for (size_t i = 0; i < m_Techniques.size(); ++i)
      m_Techniques[i] = m_Effect->GetTechniqueByName(TECHNIQUES[i]);
  }
  // The 2D pass draws the shields with no effect begun: each begins the masked one itself.
  SetEffect(nullptr);
  // The quad's corners depend on the mask and frame sizes just read, so the old quad must not be
  // kept.
  m_BuiltAngle = -1.0f;
}

void CMaskedSpriteType::Unload(CGraphics* graphics) { ReleaseTextures(); }

// Both borders are exclusive: with left 10 and a frame width of 20, x from 11 to 29 hits. The
// 16-bit values widen to int before the comparison, so a negative left works for a shield partly
// off the screen.
bool CMaskedSpriteType::HitTest(uint16_t x, uint16_t y, int16_t left, int16_t top) const
{
  return left < x && x < left + static_cast<int32_t>(m_FrameWidth) && top < y &&
         y < top + static_cast<int32_t>(m_FrameHeight);
}

bool CMaskedSpriteType::IsInside(uint16_t x, uint16_t y, int16_t left, int16_t top, float) const
{
  return HitTest(x, y, left, top);
}

void CMaskedSpriteType::GetSize(uint32_t& width, uint32_t& height) const
{
  width = m_FrameWidth;
  height = m_FrameHeight;
}

bool CMaskedSpriteType::IsTransparent(int16_t x, int16_t y, int32_t) const
{
  if (IsAlwaysTransparent())
    return true;
  // Without both textures there is no alpha to ask, so the whole sprite counts as opaque.
  if (m_Mask == nullptr || m_Frame == nullptr)
    return false;
  // The mask is centred in the frame. With a frame 40 wide and a mask 32 wide the offset is 4, so
  // sprite x = 10 reads mask column 6.
  const int32_t offsetX = (static_cast<int32_t>(m_FrameWidth) - static_cast<int32_t>(m_MaskWidth)) / 2;
  const int32_t offsetY = (static_cast<int32_t>(m_FrameHeight) - static_cast<int32_t>(m_MaskHeight)) / 2;
  const int32_t maskX = x > offsetX ? x - offsetX : 0;
  const int32_t maskY = y > offsetY ? y - offsetY : 0;
  if (maskX > static_cast<int32_t>(m_MaskWidth) - 1 || maskY > static_cast<int32_t>(m_MaskHeight) - 1)
    return true;
  // Any mask alpha above zero settles the answer as opaque; the frame's texel is read only where
  // the mask has none.
  if (ReadAlpha(m_Mask, static_cast<uint32_t>(maskX), static_cast<uint32_t>(maskY)) != 0)
    return false;
  // A negative coordinate must not reach the cast to unsigned, which would turn it into a huge
  // one.
  if (x < 0 || y < 0)
    return true;
  return ReadAlpha(m_Frame, static_cast<uint32_t>(x), static_cast<uint32_t>(y)) == 0;
}

// The new shield keeps a pointer to this type and starts with a fixed country, which SetFlag can
// replace. The object passed in is ignored.
C2dObject* CMaskedSpriteType::CreateSprite(C2dObject*)
{
  return new CShieldObject(GetGraphics(), CCountryDataBase::GetInstance()->GetCountryByTag("SWE"), this, m_Flags);
}

// The old buffer is released first, so repeated calls don't pile up buffers. The new one has four
// vertices without contents until BuildQuad fills them.
void CMaskedSpriteType::CreateDeviceObjects()
{
  m_BuiltAngle = -1.0f;
  m_MaskedQuad.Release();
  m_MaskedQuad.CreateVertices(GetGraphics()->GetDevice(), 4, static_cast<int32_t>(sizeof(SMaskedVertex)), MASKED_FVF);
}

void CMaskedSpriteType::ReleaseDeviceObjects() { m_MaskedQuad.Release(); }

void CMaskedSpriteType::BuildQuad()
{
  // The buffer may be gone after ReleaseDeviceObjects, so it is made again on demand.
  if (m_MaskedQuad.GetVertexBuffer() == nullptr)
    CreateDeviceObjects();
  const float angle = GetRotation();
  // Whole half sizes: a mask of odd size lies on whole pixels.
  const float halfWidth = static_cast<float>(m_MaskWidth / 2);
  const float halfHeight = static_cast<float>(m_MaskHeight / 2);
  // Half the difference in size moves the mask to the frame's middle. Unrotated, with a frame 40
  // wide and a mask 32 wide, the quad runs from 4 - 16 + 16 = 4 to 4 + 16 + 16 = 36.
  const float cx = (static_cast<float>(m_FrameWidth) - static_cast<float>(m_MaskWidth)) * 0.5f;
  const float cy = (static_cast<float>(m_FrameHeight) - static_cast<float>(m_MaskHeight)) * 0.5f;
  // The mask is taken to sit in a texture rounded up to a power of two: a mask 48 wide in a 64
  // wide texture ends at 0.75. A zero size gives 0 and skips the division.
  const float su = m_MaskWidth == 0 ? 0.0f : static_cast<float>(m_MaskWidth) / static_cast<float>(NextPowerOfTwo(m_MaskWidth));
  const float sv =
      m_MaskHeight == 0 ? 0.0f : static_cast<float>(m_MaskHeight) / static_cast<float>(NextPowerOfTwo(m_MaskHeight));
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const auto corner = [&](float dx, float dy, float s0, float t0, float s1, float t1)
  {
    const float x = cx + dx;
    const float y = cy + dy;
    return SMaskedVertex{x * c - y * s + halfWidth, x * s + y * c + halfHeight, 1.0f, s0, t0, s1, t1};
  };
  // Vertical coordinates run against y: the edge with the larger y gets 0, the top of the texture.
  const SMaskedVertex quad[4] = {corner(-halfWidth, -halfHeight, 0.0f, 1.0f, 0.0f, sv),
                                 corner(-halfWidth, halfHeight, 0.0f, 0.0f, 0.0f, 0.0f),
                                 corner(halfWidth, halfHeight, 1.0f, 0.0f, su, 0.0f),
                                 corner(halfWidth, -halfHeight, 1.0f, 1.0f, su, sv)};
  void* vertices = m_MaskedQuad.LockVertices();
  if (vertices == nullptr)
    return;
  std::copy(std::begin(quad), std::end(quad), static_cast<SMaskedVertex*>(vertices));
  m_MaskedQuad.UnlockVertices();
}

void CMaskedSpriteType::RenderMasked(const Matrix4& world, IDirect3DTexture9* flag, const Vector4& flagCoords,
                                     int32_t state)
{
  if (m_Effect == nullptr)
    return;
  const size_t technique = state == 2 ? 1 : state == 3 ? 2 : state == 4 ? 3 : 0;
  if (m_Techniques[technique] != nullptr)
    m_Effect->SetTechnique(m_Techniques[technique]);
  // The caller stores the shield's scale in element [3][3]. It is read out and set back to 1
  // before the multiplication, because left in the matrix it would change w and with it the whole
  // projected position.
  Matrix4 placed = world;
  const float scale = placed.m[3][3];
  placed.m[3][3] = 1.0f;
  // Vectors are rows here, so the world matrix comes first. No view matrix takes part.
  const Matrix4 product = placed * m_Projection;
  m_Effect->SetMatrix(m_MatrixParameter, &product);
  m_Effect->SetTexture(m_FlagParameter, flag);
  m_Effect->SetTexture(m_MaskParameter, m_Mask);
  m_Effect->SetVector(m_CoordsParameter, &flagCoords);
  if (scale != m_BuiltAngle || m_MaskedQuad.GetVertexBuffer() == nullptr)
  {
    m_BuiltAngle = scale;
    BuildQuad();
  }
  UINT passes = 0;
  // EndPass and End belong to a successful Begin, so a failure leaves at once. Only pass 0 is
  // drawn, whatever number of passes the technique reports.
  if (FAILED(m_Effect->Begin(&passes, 0)))
    return;
  m_Effect->BeginPass(0);
  m_Effect->CommitChanges();
  m_MaskedQuad.Draw(GetGraphics()->GetDevice());
  m_Effect->EndPass();
  m_Effect->End();
}

CShieldObject::CShieldObject(CGraphics* graphics, const CCountryTag& tag, CMaskedSpriteType* type,
                             const CFlagTextureMap* flags)
    : CSprite(PackedScreen(graphics), type), m_Type(type), m_Graphics(graphics), m_Tag(tag), m_Flags(flags),
      m_Index(tag.GetIndex())
{
}

// Dropping the explicit texture returns the shield to the atlas after a SetTexture. A country
// index that finds no country gives the null tag.
void CShieldObject::SetFlag(int32_t index, bool organisation)
{
  m_Index = index;
  m_Organisation = organisation;
  m_ExplicitTexture = nullptr;
  if (organisation)
  {
    // An organisation's shield keeps the null country tag: its id picks its cell.
    m_Tag = CCountryTag();
    return;
  }
  const CCountry* country = CCountryDataBase::GetInstance()->GetCountry(index);
  m_Tag = country != nullptr ? country->GetCountryTag() : CCountryTag();
}

// The texture overrides the atlas until the next SetFlag. The pointer is borrowed, without a
// reference of its own; if the slot has no 2D texture it is null and the atlas stays in use.
void CShieldObject::SetTexture(int32_t textureIndex)
{
  m_ExplicitTexture = dynamic_cast<IDirect3DTexture9*>(m_Graphics->GetTextureHandler().GetTexture(textureIndex));
}

// Returns the grid's columns and rows, then the u and v of the flag's cell. A texture that stands
// alone is a grid of one cell, 1, 1, 0, 0, and an empty grid is raised to one cell as well.
Vector4 CShieldObject::GetFlagCoords() const
{
  if (m_ExplicitTexture != nullptr || m_Flags == nullptr)
    return {1.0f, 1.0f, 0.0f, 0.0f};
  const auto [columns, rows] = m_Flags->GetGridSize();
  const auto [u, v] = m_Flags->GetFlagUV(m_Organisation ? m_Index : m_Tag.GetIndex(), m_Organisation);
  return {static_cast<float>(std::max(columns, 1)), static_cast<float>(std::max(rows, 1)), u, v};
}

void CShieldObject::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float, uint16_t,
                           int32_t)
{
  // Only the two depth states are saved and put back at the end. Fog and the blend factors keep
  // the values set here, and alpha blending is left off.
  DWORD depthTest = FALSE;
  DWORD depthWrite = FALSE;
  device->GetRenderState(D3DRS_ZENABLE, &depthTest);
  device->GetRenderState(D3DRS_ZWRITEENABLE, &depthWrite);
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  device->SetRenderState(D3DRS_FOGENABLE, FALSE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);

  IDirect3DTexture9* flag = m_ExplicitTexture;
  if (flag == nullptr && m_Flags != nullptr)
    flag = m_Flags->GetTexture();
  // The type is shared between shields and BuildQuad reads the rotation from it, so this must come
  // before RenderMasked.
  m_Type->SetRotation(GetAngle());
  Matrix4 scaled = *world;
  scaled.m[3][3] = GetScale();
  // With neither an explicit texture nor an atlas the flag is skipped and the frame alone is
  // drawn.
  if (flag != nullptr)
    m_Type->RenderMasked(scaled, flag, GetFlagCoords(), GetState());

  // The frame over the flag, fixed function, turned with the shield about its centre.
  const auto width = static_cast<float>(m_Type->GetFrameWidth());
  const auto height = static_cast<float>(m_Type->GetFrameHeight());
  if (m_Type->GetFrameTexture() != nullptr && width > 0.0f && height > 0.0f)
  {
    const float fu = width / static_cast<float>(NextPowerOfTwo(m_Type->GetFrameWidth()));
    const float fv = height / static_cast<float>(NextPowerOfTwo(m_Type->GetFrameHeight()));
    const float c = std::cos(GetAngle());
    const float s = std::sin(GetAngle());
    const auto corner = [&](float x, float y, float u, float v)
    {
      // The corner is moved so that the frame's centre is the origin, turned, and moved back. In a
      // 40 by 40 frame a quarter turn takes (0, 0) through (-20, -20) and (20, -20) to (40, 0).
      const float dx = x - width / 2;
      const float dy = y - height / 2;
      return SFrameVertex{dx * c - dy * s + width / 2, dx * s + dy * c + height / 2, 1.0f, u, v};
    };
    const SFrameVertex quad[4] = {corner(0.0f, 0.0f, 0.0f, fv), corner(0.0f, height, 0.0f, 0.0f),
                                  corner(width, height, fu, 0.0f), corner(width, 0.0f, fu, fv)};
    // The fixed pipeline gets the caller's matrix with a plain 1 in [3][3]; the view and
    // projection are those already set on the device.
    Matrix4 placed = *world;
    placed.m[3][3] = 1.0f;
    device->SetTransform(D3DTS_WORLD, &placed);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetTexture(0, m_Type->GetFrameTexture());
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(SFrameVertex));
    device->SetTexture(0, nullptr);
  }
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, depthTest);
  device->SetRenderState(D3DRS_ZWRITEENABLE, depthWrite);
}

CShield3dObject::CShield3dObject(CGraphics* graphics, const CFlagTextureMap* flags, C3dObjectType* type, bool billboard,
                                 float width, float height)
    : C3dVisibleObject(type), m_Graphics(graphics), m_Flags(flags), m_Billboard(billboard), m_Width(width),
      m_Height(height)
{
  // A use of the sprite type holds its texture.
  if (billboard && graphics != nullptr)
    m_RetreatType = dynamic_cast<CSpriteType*>(graphics->FindSpriteType("GFX_retreat_texture"));
  // The reference taken here is paired with the Release in the destructor. Flat shields never look
  // the type up, so they have nothing to release.
  if (m_RetreatType != nullptr)
  {
    m_RetreatType->AddRef();
    m_RetreatTexture = m_RetreatType->GetTexture();
  }
  // Fills the vertices, so it needs the atlas, size and billboard members set first; a shield is
  // then drawable even before it is given a country.
  SetTag(CCountryTag());
}

CShield3dObject::~CShield3dObject()
{
  if (m_RetreatType != nullptr)
    m_RetreatType->Release();
}

// Writes four corners centred on the origin, starting at vertex first: 0 for the flag, 4 for the
// backdrop. The first coordinates address the atlas, with v0 on the upper edge; the second always
// span a whole texture, as the retreat texture needs.
void CShield3dObject::FillQuad(size_t first, float width, float height, float u0, float v0, float u1, float v1)
{
  const float x = width * 0.5f;
  const float y = height * 0.5f;
  m_Vertices[first + 0] = {-x, -y, 0.0f, u0, v1, 0.0f, 1.0f};
  m_Vertices[first + 1] = {-x, y, 0.0f, u0, v0, 0.0f, 0.0f};
  m_Vertices[first + 2] = {x, y, 0.0f, u1, v0, 1.0f, 0.0f};
  m_Vertices[first + 3] = {x, -y, 0.0f, u1, v1, 1.0f, 1.0f};
}

void CShield3dObject::SetTag(const CCountryTag& tag)
{
  m_Tag = tag;
  float u = 0.0f;
  float v = 0.0f;
  float cellWidth = 1.0f;
  float cellHeight = 1.0f;
  if (m_Flags != nullptr)
  {
    const auto [columns, rows] = m_Flags->GetGridSize();
    std::tie(u, v) = m_Flags->GetFlagUV(tag.GetIndex(), false);
    cellWidth = 1.0f / static_cast<float>(std::max(columns, 1));
    cellHeight = 1.0f / static_cast<float>(std::max(rows, 1));
  }
  // The inset pulls the edges inside the cell so that filtering doesn't pick up the neighbouring
  // flags. With four columns, the second cell runs from 0.25 + CELL_INSET to 0.5 - CELL_INSET.
  FillQuad(0, m_Width, m_Height, u + CELL_INSET, v + CELL_INSET, u + cellWidth - CELL_INSET,
           v + cellHeight - CELL_INSET);
  if (m_Billboard)
  {
    // The backdrop takes one texel: the atlas's last, of the last cell, which no flag fills while the grid
    // has a cell to spare and is white then.
    constexpr float CORNER = 1.0f - CELL_INSET;
    FillQuad(4, m_Width * BACKDROP_SCALE, m_Height * BACKDROP_SCALE, CORNER, CORNER, CORNER, CORNER);
  }
}

void CShield3dObject::SetFlag(int32_t countryIndex)
{
  const CCountry* country = CCountryDataBase::GetInstance()->GetCountry(countryIndex);
  CCountryTag tag = country != nullptr ? country->GetCountryTag() : CCountryTag();
  SetTag(tag);
}

void CShield3dObject::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float, uint16_t,
                             int32_t)
{
  if (device == nullptr || world == nullptr)
    return;
  if (m_Billboard)
  {
    Matrix4 view;
    Matrix4 projection;
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    Matrix4 facing;
    // The inverse of the view holds the camera's axes, which turn the quad to face the viewer. Its
    // translation is replaced by the shield's own position, so any rotation or scale in the world
    // matrix has no effect on a billboard.
    D3DXMatrixInverse(&facing, nullptr, &view);
    facing.m[0][3] = facing.m[1][3] = facing.m[2][3] = 0.0f;
    facing.m[3][0] = world->m[3][0];
    facing.m[3][1] = world->m[3][1];
    facing.m[3][2] = world->m[3][2];
    facing.m[3][3] = 1.0f;
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetTransform(D3DTS_WORLD, &facing);
  }
  else
    device->SetTransform(D3DTS_WORLD, world);

  // The colour comes from the flag texture alone, but the alpha from the second argument, so the
  // atlas's own alpha plays no part.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  const int32_t anisotropy =
      graphics != nullptr && graphics->GetGraphicsSettings() != nullptr
          ? graphics->GetGraphicsSettings()->GetAnisotropicFiltering()
          : 0;
  // With a setting of 0, or no settings, the filters already on the device are used.
  if (anisotropy > 0)
  {
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, static_cast<DWORD>(anisotropy));
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
  }
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  // The 3D vertices have the same layout as the masked ones: a position and two coordinate pairs.
  device->SetFVF(MASKED_FVF);
  // Only a billboard at frame 2 with its texture found is drawn as retreating.
  const bool retreat = m_Billboard && m_Frame == 2 && m_RetreatTexture != nullptr;
  if (retreat)
  {
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // Stage 1 passes the flag's colour through and multiplies its alpha by the retreat texture's,
    // which gives the alpha test a shape to cut by.
    device->SetTexture(1, m_RetreatTexture);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  }
  device->SetTexture(0, m_Flags != nullptr ? m_Flags->GetTexture() : nullptr);
  // The backdrop first, then the flag over it.
  static constexpr uint32_t BILLBOARD_INDICES[12] = {4, 5, 6, 4, 6, 7, 0, 1, 2, 0, 2, 3};
  static constexpr uint32_t FLAT_INDICES[6] = {0, 1, 2, 0, 2, 3};
  if (m_Billboard)
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 8, 4, BILLBOARD_INDICES, D3DFMT_INDEX32, m_Vertices.data(),
                                   sizeof(SVertex));
  else
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, FLAT_INDICES, D3DFMT_INDEX32, m_Vertices.data(),
                                   sizeof(SVertex));
  // Both textures are unbound so that the device doesn't hold on to them or carry them into the
  // next draw.
  device->SetTexture(0, nullptr);
  device->SetTexture(1, nullptr);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  // Stage 1 was switched on just for a retreating shield; left on, it would go on altering the
  // alpha of later draws.
  if (retreat)
  {
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  }
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
}
