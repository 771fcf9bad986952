/*
 * Draws a screen quad that an effect fills up to a given progress, and keeps one progress and
 * colour pair for each bar. Load takes the textures, works out how much of texture space the
 * picture covers and builds the quad, so it has to run before Draw. A bar's Render turns the world
 * matrix by its angle and hands its values to the type's Draw. The type is shared by its bars, so
 * Draw sets the technique, matrix, colours and fill state anew each time.
 */
#include "scene/progressbar.h"

#include "gfx/effecthandler.h"
#include "gfx/primitivescontainer.h"
#include "gfx/texturehandler.h"
#include "scene/graphics.h"
#include "scene/screenquad_local.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>

namespace
{
Vector4 ComponentsOf(const CColor& colour)
{
  return {colour.GetRed(), colour.GetGreen(), colour.GetBlue(), colour.GetAlpha()};
}
} // namespace

CProgressBarType::CProgressBarType(CGraphics* graphics) : CScreenQuadType(graphics) {}

CProgressBarType::~CProgressBarType() { ReleaseTextures(); }

void CProgressBarType::ReadMember(ScriptReader& reader, int32_t key)
{
  // The members common to screen quads are tried first; a true result means the key has been dealt
  // with.
  if (ReadQuadMember(reader, key))
    return;
  switch (key)
  {
  case KEYWORD_TEXTUREFILE1:
    reader.ReadString(m_TextureFile1);
    break;
  case KEYWORD_TEXTUREFILE2:
    reader.ReadString(m_TextureFile2);
    break;
  case KEYWORD_COLOR:
    m_Color.ReadFile(reader);
    break;
  case KEYWORD_COLORTWO:
    m_ColorTwo.ReadFile(reader);
    break;
  default:
    C2dObjectType::ReadMember(reader, key);
    break;
  }
}

void CProgressBarType::LookUpHandles()
{
  // Handles belong to the effect they came from, so they are fetched again with it. Without an
  // effect the old handles stay in place, which is why callers test m_Effect before using them.
  m_Effect = FetchEffect();
  if (m_Effect == nullptr)
    return;
  m_MatrixParameter = m_Effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
  m_StateParameter = m_Effect->GetParameterByName(nullptr, "CurrentState");
  m_ColoursOnly = m_Effect->GetTechniqueByName("tec0");
  m_FirstColourParameter = m_Effect->GetParameterByName(nullptr, "vFirstColor");
  m_SecondColourParameter = m_Effect->GetParameterByName(nullptr, "vSecondColor");
  m_Texture0Parameter = m_Effect->GetParameterByName(nullptr, "tex0");
  m_Texture1Parameter = m_Effect->GetParameterByName(nullptr, "tex1");
}

void CProgressBarType::Load(CGraphics* graphics)
{
  FindEffect();
  LookUpHandles();
  if (m_Effect != nullptr)
    m_Technique = m_Effect->GetTechniqueByName("ColorProgress");
  // A reload starts from full scale and gives back its old textures first, otherwise each Load
  // would add references that nothing releases.
  m_UScale = 1.0f;
  m_VScale = 1.0f;
  ReleaseTextures();
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  // Both scales come from texture 1: the second texture shares its layout.
  const auto scaleFromFirst = [&]
  {
    // Without texture 1 both scales stay 1, even when texture 2 is loaded.
    if (m_TextureIndex1 < 0)
      return;
    uint32_t width = 0;
    uint32_t height = 0;
    // The picture fills only part of a power-of-two texture: a width of 200 in 256 gives a u scale
    // of 0.78125. A size left at 0 keeps the scale at 1.
    textures.GetTextureSize(m_TextureIndex1, width, height);
    if (width > 0)
      m_UScale = static_cast<float>(width) / static_cast<float>(NextPowerOfTwo(width));
    if (height > 0)
      m_VScale = static_cast<float>(height) / static_cast<float>(NextPowerOfTwo(height));
  };
  if (!m_TextureFile1.IsEmpty())
  {
    m_TextureIndex1 = textures.Find(m_TextureFile1, true);
    scaleFromFirst();
  }
  if (!m_TextureFile2.IsEmpty())
  {
    m_TextureIndex2 = textures.Find(m_TextureFile2, true);
    scaleFromFirst();
  }
  // The quad comes last because its texture coordinates need the final scales.
  BuildQuad(m_UScale, m_VScale);
}

void CProgressBarType::Unload(CGraphics* graphics) { ReleaseTextures(); }

void CProgressBarType::ReleaseTextures()
{
  if (m_Graphics == nullptr)
    return;
  // Going through the addresses lets the loop reset both fields to -1, so Load, Unload and the
  // destructor can each call this without releasing a texture twice.
  for (int32_t* index : {&m_TextureIndex1, &m_TextureIndex2})
  {
    if (*index >= 0)
      m_Graphics->GetTextureHandler().Release(*index);
    *index = -1;
  }
}

void CProgressBarType::Draw(const Matrix4& world, uint16_t progress, const CColor& first, const CColor& second)
{
  LookUpHandles();
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  if (m_Effect == nullptr || device == nullptr)
    return;
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  // Texture 1 decides first: with only texture 2 loaded, the bar is still drawn in the two colours
  // alone.
  if (m_TextureIndex1 < 0)
    m_Effect->SetTechnique(m_ColoursOnly);
  else
  {
    if (m_TextureIndex2 < 0)
      m_Effect->SetTechnique(m_Effect->GetTechniqueByName("AlphaTextureProgress"));
    else
    {
      m_Effect->SetTechnique(m_Effect->GetTechniqueByName("ColorProgress"));
      m_Effect->SetTexture(m_Texture1Parameter, m_TextureIndex2 <= 9999 ? textures.GetTexture(m_TextureIndex2) : nullptr);
    }
    m_Effect->SetTexture(m_Texture0Parameter, m_TextureIndex1 <= 9999 ? textures.GetTexture(m_TextureIndex1) : nullptr);
  }
  const Matrix4 product = ProjectOnScreen(m_Graphics, world);
  m_Effect->SetMatrix(m_MatrixParameter, &product);
  const Vector4 one = ComponentsOf(first);
  const Vector4 two = ComponentsOf(second);
  m_Effect->SetVector(m_FirstColourParameter, &one);
  m_Effect->SetVector(m_SecondColourParameter, &two);
  // The fill point is scaled to the used part of the texture: progress 50 at a u scale of 0.78125
  // gives 0.390625, the middle of the picture and not of the texture.
  m_Effect->SetFloat(m_StateParameter, static_cast<float>(progress) / 100.0f * m_UScale);
  DrawQuadThroughEffect(device, m_Effect, GetQuad());
}

C2dObject* CProgressBarType::CreateSprite(C2dObject*)
{
  return new CProgressBar(PackedScreenSize(m_Graphics), this);
}

CProgressBar::CProgressBar(uint32_t packedScreenSize, CProgressBarType* type)
    : C2dVisibleObject(packedScreenSize), m_Type(type)
{
  StoreType(type);
  if (type != nullptr)
  {
    // The colours are copied, so changing them on one bar leaves the type and its other bars as
    // they were.
    m_FirstColor = type->GetColor();
    m_SecondColor = type->GetColorTwo();
  }
}

// Clamping comes before the cast to 16 bits; the other way round, -1 would turn into 65535 and
// show a full bar.
void CProgressBar::SetProgress(int32_t progress) { m_Progress = static_cast<uint16_t>(std::clamp(progress, 0, 100)); }

void CProgressBar::Render(CGraphics*, IDirect3DDevice9*, const Matrix4* world, float, uint16_t, int32_t)
{
  if (m_Type == nullptr || world == nullptr)
    return;
  // The bar's own progress is drawn; the frame passed to Render is ignored, as are the graphics
  // object and device, which Draw takes from the type.
  m_Type->Draw(TurnAboutZ(*world, GetAngle()), m_Progress, m_FirstColor, m_SecondColor);
}

float CProgressBar::PickDistance(float x, float y, const Matrix4*, float, float, float, SPickRecord*, bool)
{
  return PickTurnedObject(*this, m_Type, x, y, m_Progress);
}
