/*
 * Turns stored text settings into a texture and draws one frame of it as a four-vertex quad.
 * RenderText is the centre: it stores the settings and, if the sprite is visible, takes the
 * background, has the font render the text and builds the quad from the resulting sizes. Hide and
 * OnLostDevice drop the texture but keep the settings, from which Show, Update, Render or
 * OnResetDevice make it again, a null m_TextTexture being the sign that this is due. BuildQuad
 * reads the content size, texture size and frame count, so it has to run after they change, and
 * Render draws only while m_QuadBuilt is set.
 */
#include "scene/textsprite.h"

#include "gfx/effect.h"
#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "scene/bitmapfont.h"
#include "scene/font.h"
#include "scene/graphics.h"
#include "scene/sprite.h"
#include "scene/spritetype.h"
#include "scene/textspritetype.h"

#include <algorithm>
#include <cmath>

namespace
{
// Packs the width into the low and the height into the high 16 bits: 1024 by 768 gives 0x03000400.
// The mask keeps a wide value from spilling into the height.
uint32_t PackedScreen(CGraphics* graphics)
{
  CPoint<int32_t> size;
  graphics->GetScreenSize(size);
  return (static_cast<uint32_t>(size.x) & 0xFFFF) | (static_cast<uint32_t>(size.y) << 16);
}
} // namespace

CTextSprite::CTextSprite(CTextSpriteType* type, CGraphics* graphics)
    : C2dVisibleObject(PackedScreen(graphics)), m_Type(type), m_Graphics(graphics)
{
  StoreType(type);
  // State 1 maps to frame 0 in Render, and "up" below is the technique that goes with it.
  SetState(1);
  graphics->AddLostDeviceInterface(this);
  EffectHandler& effects = graphics->GetEffectHandler();
  if (type->GetEffectHandle() != 0)
    m_SpriteEffect = effects.GetEffect(type->GetEffectHandle());
  else
    m_SpriteEffect = effects.GetEffect(
        effects.Find(CSpriteType::DEFAULT_EFFECT, CTextSpriteType::EFFECT_NAME, graphics->GetDevice()));
  SetEffect(m_SpriteEffect);
  SetTechnique("up");
  CPoint<int32_t> screen;
  graphics->GetScreenSize(screen);
  // One unit of this projection is one screen pixel, which lets BuildQuad give its vertices in
  // pixels.
  D3DXMatrixOrthoRH(&m_Projection, static_cast<float>(screen.x), static_cast<float>(screen.y), 0.0f, 1.0f);
  if (m_SpriteEffect != nullptr)
  {
    m_TextureParameter = m_SpriteEffect->GetParameterByName(nullptr, "tex0");
    m_MatrixParameter = m_SpriteEffect->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
    m_OffsetParameter = m_SpriteEffect->GetParameterByName(nullptr, "vXOffset");
    m_ColorParameter = m_SpriteEffect->GetParameterByName(nullptr, "Color");
  }
  // Only the name is kept here. The texture slot stays at -1 until RenderText runs on a visible
  // sprite.
  m_BackgroundName = type->GetTextureFile();
}

CTextSprite::~CTextSprite()
{
  // Unregistering comes first, so that no device callback can reach a sprite whose resources are
  // already going.
  m_Graphics->RemoveLostDeviceInterface(this);
  ReleaseTextTexture();
  m_Quad.Release();
  ReleaseBackground();
}

const CString& CTextSprite::GetClickSound() const { return m_Type->GetClickSound(); }

void CTextSprite::UpdateTechnique() { SetTechnique(GetStateTechnique(GetState())); }

C2dObjectType* CTextSprite::GetSpriteType() const { return m_Type; }

void CTextSprite::ReleaseTextTexture()
{
  if (m_TextTexture == nullptr)
    return;
  // The effect holds the texture it was last given: a render target kept alive would block a device reset.
  if (m_SpriteEffect != nullptr)
    m_SpriteEffect->SetTexture(m_TextureParameter, nullptr);
  m_TextTexture->Release();
  m_TextTexture = nullptr;
}

void CTextSprite::ReleaseBackground()
{
  if (m_Background >= 0)
    m_Graphics->GetTextureHandler().Release(m_Background);
  m_Background = -1;
}

void CTextSprite::TakeBackground(const CString& name)
{
  ReleaseBackground();
  m_BackgroundName = name;
  // With an empty name the slot stays at -1 and the old background size is left standing;
  // RenderText then replaces it with the box size.
  if (name.IsEmpty())
    return;
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  m_Background = textures.Find(name, true);
  uint32_t width = 0;
  uint32_t height = 0;
  if (m_Background >= 0)
    textures.GetTextureSize(m_Background, width, height);
  m_BackgroundWidth = static_cast<int32_t>(width);
  m_BackgroundHeight = static_cast<int32_t>(height);
}

void CTextSprite::CustomHookA(CGraphics* graphics, const CString& font, const CString& text,
                              const CString& background, int32_t boxWidth, int32_t boxHeight, int32_t borderX,
                              int32_t borderY, int32_t alignment, int32_t fixed)
{
  RenderText(graphics != nullptr ? graphics : m_Graphics, text, font.IsEmpty() ? m_FontName : font, background,
             boxWidth, boxHeight, borderX, borderY, alignment, fixed != 0);
}

void CTextSprite::SetText(CGraphics* graphics, const CString& text, const CString& font)
{
  RenderText(graphics, text, font, CString(), m_BoxWidth, m_BoxHeight, m_BorderX, m_BorderY, m_Alignment,
             m_FixedBox);
}

// Show and OnResetDevice pass the sprite's own members as arguments, so text, font and background
// may refer to the very strings assigned here; these assignments have to work on themselves.
void CTextSprite::RenderText(CGraphics* graphics, const CString& text, const CString& font,
                             const CString& background, int32_t boxWidth, int32_t boxHeight, int32_t borderX,
                             int32_t borderY, int32_t alignment, bool fixed)
{
  m_NeedsRender = true;
  if (graphics != nullptr)
    m_Graphics = graphics;
  m_Text = text;
  m_FontName = font;
  m_FixedBox = fixed;
  m_Alignment = alignment;
  // Negative sizes become 0, which for a fixed box means that the size is taken from the
  // background further down.
  m_BoxWidth = static_cast<uint16_t>(std::max(boxWidth, 0));
  m_BoxHeight = static_cast<uint16_t>(std::max(boxHeight, 0));
  m_BorderX = borderX;
  m_BorderY = borderY;
  if (!IsVisible())
  {
    // Rendering waits for Show.
    ReleaseBackground();
    m_BackgroundName = background.IsEmpty() ? m_Type->GetTextureFile() : background;
    return;
  }
  const CString& wanted = background.IsEmpty() ? m_Type->GetTextureFile() : background;
  // The slot is also checked because Hide gives it back while the name stays: an equal name alone
  // does not mean that the background is held.
  if (wanted != m_BackgroundName || m_Background < 0)
    TakeBackground(wanted);
  if (m_BackgroundName.IsEmpty())
  {
    m_BackgroundWidth = m_BoxWidth;
    m_BackgroundHeight = m_BoxHeight;
  }
  m_Frames = static_cast<int32_t>(std::max<uint32_t>(m_Type->GetFrameCount(), 1));
  CFont* found = m_Graphics->FindFont(m_FontName);
  // Without the font m_NeedsRender stays true and any older texture stays in use. If there is
  // none, Update and Render try again once the font can be found.
  if (found == nullptr)
    return;
  // The colour is set on the font object itself, not on the sprite, so it must be reset after
  // rendering. A return added between here and ResetColor would leave the font in this sprite's
  // colour.
  if (m_ColourOverride)
    found->SetColor(m_OverrideColour);
  // A fixed box with a size of 0 takes that size from one frame of the background: 400 by 30
  // pixels with 4 frames gives a box of 100 by 30. The result is stored and so also serves later
  // renderings.
  if (m_FixedBox && m_Background >= 0)
  {
    if (m_BoxWidth == 0)
      m_BoxWidth = static_cast<uint16_t>(m_BackgroundWidth / m_Frames);
    if (m_BoxHeight == 0)
      m_BoxHeight = static_cast<uint16_t>(m_BackgroundHeight);
  }
  CString drawn = m_Text;
  const CPoint<int32_t> border(m_BorderX, m_BorderY);
  if (m_FixedBox && (m_BoxWidth != 0 || m_BoxHeight != 0))
    found->TruncateText(m_Text.GetCharPtr(), drawn, m_BoxWidth, m_BoxHeight, border);
  CPoint<int32_t> textureSize;
  CPoint<int32_t> content(m_BackgroundWidth, m_BackgroundHeight);
  if (m_Frames == 1)
  {
    m_TextTexture = found->RenderTextTexture(m_TextTexture, textureSize, content, drawn.GetCharPtr(), m_Background,
                                             m_BoxWidth, m_BoxHeight, border, m_Alignment, m_FixedBox, 1, 0);
    m_ContentWidth = content.x;
    m_ContentHeight = content.y;
  }
  else
  {
    // With several frames the box is the size of one frame, so it is passed as fixed whatever the
    // flag says. The content is then the row of all frames: a box of 100 by 30 with 4 frames gives
    // 400 by 30, in a texture of 512 by 32.
    m_TextTexture = found->RenderTextTexture(m_TextTexture, textureSize, content, drawn.GetCharPtr(), m_Background,
                                             m_BoxWidth, m_BoxHeight, border, m_Alignment, true, m_Frames, 0);
    m_ContentWidth = m_BoxWidth * m_Frames;
    m_ContentHeight = m_BoxHeight;
    textureSize = CPoint<int32_t>(static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(m_ContentWidth))),
                                  static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(m_ContentHeight))));
  }
  m_TextureWidth = textureSize.x;
  m_TextureHeight = textureSize.y;
  m_NeedsRender = m_TextTexture == nullptr;
  // The height may have changed, and the top-left corner must stay where it was placed.
  SetPosition(static_cast<int32_t>(GetPixelX()), static_cast<int32_t>(GetPixelY()));
  BuildQuad();
  if (m_ColourOverride)
    found->ResetColor();
}

void CTextSprite::SetTextColor(const CColor& colour)
{
  m_OverrideColour = colour;
  m_ColourOverride = true;
}

void CTextSprite::MeasureText(CPoint<int16_t>& size) const
{
  size = CPoint<int16_t>();
  if (const CFont* found = m_Graphics->FindFont(m_FontName))
    found->MeasureText(m_Text.GetCharPtr(), m_BoxWidth, m_BoxHeight, CPoint<int32_t>(m_BorderX, m_BorderY), size);
}

void CTextSprite::SetRightLowerMargins(uint16_t right, uint16_t lower)
{
  m_MarginRight = right;
  m_MarginLower = lower;
  BuildQuad();
}

void CTextSprite::SetLeftUpperMargins(uint16_t left, uint16_t upper)
{
  m_MarginLeft = left;
  m_MarginUpper = upper;
  BuildQuad();
}

void CTextSprite::SetFrameSetting(int32_t setting)
{
  m_FrameSetting = setting;
  BuildQuad();
}

// Works in pixels with y upwards from the lower left corner of the frame. The flag is cleared
// first, so each early return leaves the sprite without a quad to draw.
void CTextSprite::BuildQuad()
{
  m_QuadBuilt = false;
  const int32_t frames = std::max(m_Frames, 1);
  const int32_t frameWidth = m_ContentWidth / frames;
  if (m_TextureWidth <= 0 || m_TextureHeight <= 0)
    return;
  const float textureWidth = static_cast<float>(m_TextureWidth);
  const float textureHeight = static_cast<float>(m_TextureHeight);
  // The step is the width of one frame in texture coordinates. Without margins, 4 frames in a
  // content width of 400 and a texture width of 512 give 400 / 512 / 4 = 0.1953125.
  m_FrameStep = ((static_cast<float>(m_ContentWidth - m_MarginRight) / textureWidth) -
                 static_cast<float>(m_MarginLeft) / textureWidth) /
                static_cast<float>(frames);
  if (m_ContentHeight - m_MarginUpper <= 0 || frameWidth - m_MarginRight <= 0 || frameWidth - m_MarginLeft <= 0)
    return;
  // The buffer is made once and refilled by later calls; after OnLostDevice has released it, it is
  // made again here.
  if (m_Quad.GetVertexBuffer() == nullptr &&
      !m_Quad.CreateVertices(m_Graphics->GetDevice(), 4, static_cast<int32_t>(sizeof(STexturedVertex)),
                             D3DFVF_XYZ | D3DFVF_TEX1))
    return;
  const float left = static_cast<float>(m_MarginLeft);
  const float lower = static_cast<float>(m_MarginLower);
  const float right = static_cast<float>(frameWidth - m_MarginRight - 1);
  const float top = static_cast<float>(m_ContentHeight - m_MarginUpper - 1);
  const float leftU = left / textureWidth;
  const float lowerV = static_cast<float>(m_ContentHeight - m_MarginLower) / textureHeight;
  const float upperV = static_cast<float>(m_MarginUpper) / textureHeight;
  // Texture v grows downwards while y grows upwards, so the lower vertices take the larger v. A
  // frame of 100 by 30 in a texture 32 high spans x 0 to 99 and y 0 to 29, with v from 30 / 32 =
  // 0.9375 at the bottom to 0 at the top.
  STexturedVertex quad[4] = {{left, lower, 1.0f, leftU, lowerV},
                             {left, top, 1.0f, leftU, upperV},
                             {right, lower, 1.0f, leftU + m_FrameStep, lowerV},
                             {right, top, 1.0f, leftU + m_FrameStep, upperV}};
  // The angle, in radians, is worked into the vertices and turns them about the local origin, the
  // lower left corner of the frame. A quarter turn moves (99, 0) to (0, 99).
  const float angle = GetAngle();
  if (angle != 0.0f)
  {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (STexturedVertex& vertex : quad)
    {
      const float x = vertex.x;
      const float y = vertex.y;
      vertex.x = x * c - y * s;
      vertex.y = y * c + x * s;
    }
  }
  void* vertices = m_Quad.LockVertices();
  if (vertices == nullptr)
    return;
  std::copy(std::begin(quad), std::end(quad), static_cast<STexturedVertex*>(vertices));
  m_Quad.UnlockVertices();
  m_QuadBuilt = true;
}

void CTextSprite::Update()
{
  if (m_TextTexture == nullptr && IsVisible() && m_Graphics->FindFont(m_FontName) != nullptr)
    SetText(m_Graphics, m_Text, m_FontName);
}

void CTextSprite::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time,
                         uint16_t frame, int32_t reserved)
{
  if (m_TextTexture == nullptr && m_Graphics->FindFont(m_FontName) != nullptr)
    SetText(m_Graphics, m_Text, m_FontName);
  if (m_TextTexture == nullptr)
  {
    // Without a texture the content takes the box size, so that GetSize and PickDistance still
    // answer for the area of the box.
    m_ContentWidth = m_BoxWidth;
    m_ContentHeight = m_BoxHeight;
    BuildQuad();
    return;
  }
  const int32_t frames = std::max(m_Frames, 1);
  // States count from 1 and wrap around the frames. The second modulo keeps the result from being
  // negative: with 4 frames, state 5 gives 0 and state 0 gives (-1 + 4) % 4 = 3.
  m_CurrentFrame = ((GetState() - 1) % frames + frames) % frames;
  if (m_FrameSetting == 0)
    m_CurrentFrame = 0;
  else if (m_FrameSetting > 0)
    m_CurrentFrame = m_FrameSetting - 1;
  if (m_SpriteEffect == nullptr || !m_QuadBuilt)
    return;
  const Matrix4 product = *world * m_Projection;
  m_SpriteEffect->SetMatrix(m_MatrixParameter, &product);
  m_SpriteEffect->SetTexture(m_TextureParameter, m_TextTexture);
  // The quad's coordinates cover the first frame, and the offset moves them to the chosen one, so
  // a change of state needs no new quad.
  m_SpriteEffect->SetFloat(m_OffsetParameter, m_FrameStep * static_cast<float>(m_CurrentFrame));
  const Vector4 white{1.0f, 1.0f, 1.0f, 1.0f};
  m_SpriteEffect->SetVector(m_ColorParameter, &white);
  // Inside an active pass D3DX applies changed parameters only at this call, so it has to stand
  // between the setters and the draw.
  m_SpriteEffect->CommitChanges();
  m_Quad.Draw(device);
}

void CTextSprite::Show()
{
  const bool wasHidden = !IsVisible();
  // The base class goes first because RenderText tests IsVisible and would otherwise only store
  // the settings.
  C2dVisibleObject::Show();
  if (wasHidden && m_TextTexture == nullptr)
    RenderText(m_Graphics, m_Text, m_FontName, m_BackgroundName, m_BoxWidth, m_BoxHeight, m_BorderX, m_BorderY,
               m_Alignment, m_FixedBox);
}

void CTextSprite::Hide()
{
  C2dVisibleObject::Hide();
  ReleaseBackground();
  ReleaseTextTexture();
  m_NeedsRender = true;
}

float CTextSprite::PickDistance(float x, float y, const Matrix4*, float, float, float, SPickRecord*, bool)
{
  float left = 0.0f;
  float top = 0.0f;
  GetPosition(left, top);
  const float dx = x - left;
  // Measured from the lower left corner, about which BuildQuad turns the quad. For a frame of 100
  // by 30 at (200, 100), the point (250, 110) gives dx 50 and dy -20, a hit at angle 0.
  const float dy = y - (top + static_cast<float>(m_ContentHeight));
  const float angle = GetAngle();
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  // The same formula that turns the vertices in BuildQuad turns the point back here, because y
  // grows downwards on the screen and upwards in the quad. The casts cut towards zero, so a point
  // less than one pixel inside the left or lower edge misses.
  const auto rx = static_cast<int32_t>(dx * c - dy * s);
  const auto ry = static_cast<int32_t>(dy * c + dx * s);
  const int32_t frameWidth = m_ContentWidth / std::max(m_Frames, 1);
  return rx > 0 && rx < frameWidth && ry > -m_ContentHeight && ry < 0 ? 1.0f : 0.0f;
}

void CTextSprite::GetSize(uint16_t& width, uint16_t& height) const
{
  width = static_cast<uint16_t>(m_ContentWidth / std::max(m_Frames, 1));
  height = static_cast<uint16_t>(m_ContentHeight);
}

void CTextSprite::OnLostDevice()
{
  if (m_TextTexture != nullptr)
  {
    ReleaseTextTexture();
    // Set only when a texture was really dropped, so a sprite that had none is not rendered after
    // the reset.
    m_RenderAfterReset = true;
  }
  m_Quad.Release();
  m_QuadBuilt = false;
}

void CTextSprite::OnResetDevice()
{
  if (m_RenderAfterReset)
  {
    m_RenderAfterReset = false;
    RenderText(m_Graphics, m_Text, m_FontName, m_BackgroundName, m_BoxWidth, m_BoxHeight, m_BorderX, m_BorderY,
               m_Alignment, m_FixedBox);
  }
  // RenderText may not have run or may have returned early, so the quad released with the device
  // is built here in any case, from the sizes still held.
  BuildQuad();
}
