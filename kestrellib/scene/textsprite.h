// CTextSprite: the 2D object of a text sprite type. A font renders its text into a texture, over the type's
// frames or a background of its own, one frame per button state; it draws as one quad through the button
// effect, whose technique follows the state. The texture is a render target: hiding the sprite or losing the
// device releases it, and it is rendered again from the stored text when the sprite shows or the device is back.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "gfx/color.h"
#include "gfx/primitivescontainer.h"
#include "gfx/vectormath.h"
#include "scene/2dobject.h"
#include "scene/lostdevice.h"

#include <cstdint>

class CFont;
class CGraphics;
class CTextSpriteType;
struct ID3DXEffect;
struct IDirect3DTexture9;

class CTextSprite : public C2dVisibleObject, public CLostDeviceInterface
{
public:
  // The effect is the type's when it names one, else "ButtonEffect" from the button state file.
  CTextSprite(CTextSpriteType* type, CGraphics* graphics);
  ~CTextSprite() override;

  const CString& GetClickSound() const override;
  // The technique of the state: 2 "down", 3 "over", 4 "disable", 5 "pushed", others "up".
  void UpdateTechnique() override;
  // Renders a text texture still missing, so that drawing never has to.
  void Update() override;
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  // A texture released while hidden is rendered again.
  void Show() override;
  // Releases the text texture and the background.
  void Hide() override;
  // 1.0 strictly inside one frame of the content at the sprite's position, else 0.0.
  float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ, SPickRecord* record,
                     bool probe) override;
  // One frame of the content.
  void GetSize(uint16_t& width, uint16_t& height) const override;
  // The frame a positive setting names (n draws frame n − 1); 0 the first.
  void SetFrame(uint16_t frame) override { SetFrameSetting(frame); }
  uint16_t GetFrame() const override { return static_cast<uint16_t>(m_CurrentFrame); }
  // The text set-up: font name, text, background name, box width and height, border x and y, alignment
  // (0 left, 1 right, 2 centred) and the fixed-box flag. An empty font keeps the one held.
  void CustomHookA(CGraphics* graphics, const CString& font, const CString& text, const CString& background,
                   int32_t boxWidth, int32_t boxHeight, int32_t borderX, int32_t borderY, int32_t alignment,
                   int32_t fixed) override;
  C2dObjectType* GetSpriteType() const override;

  void OnLostDevice() override;
  void OnResetDevice() override;

  // A new text in the font (its name kept), with the box, border and alignment held.
  void SetText(CGraphics* graphics, const CString& text, const CString& font);
  void RenderText(CGraphics* graphics, const CString& text, const CString& font, const CString& background,
                  int32_t boxWidth, int32_t boxHeight, int32_t borderX, int32_t borderY, int32_t alignment,
                  bool fixed);
  // The colour the text is rendered in from the next rendering on, instead of the font's.
  void SetTextColor(const CColor& colour);
  // The font's measure of the text in the box with the border.
  void MeasureText(CPoint<int16_t>& size) const;
  // Margins cut from each frame; the quad is built again.
  void SetRightLowerMargins(uint16_t right, uint16_t lower);
  void SetLeftUpperMargins(uint16_t left, uint16_t upper);
  // −1 follows the state; 0 the first frame; n frame n − 1.
  void SetFrameSetting(int32_t setting);
  int32_t GetFrameSetting() const { return m_FrameSetting; }
  void SetValue(float value) { m_Value = value; }
  float GetValue() const { return m_Value; }

  CTextSpriteType* GetTextSpriteType() const { return m_Type; }
  const CString& GetText() const { return m_Text; }
  const CString& GetFontName() const { return m_FontName; }
  IDirect3DTexture9* GetTextTexture() const { return m_TextTexture; }
  CPoint<int32_t> GetContentSize() const { return {m_ContentWidth, m_ContentHeight}; }
  CPoint<int32_t> GetTextureSize() const { return {m_TextureWidth, m_TextureHeight}; }
  int32_t GetFrameCount() const { return m_Frames; }
  float GetFrameStep() const { return m_FrameStep; }
  // The frame the last drawing chose.
  int32_t GetCurrentFrame() const { return m_CurrentFrame; }
  // Whether the quad was built (margins larger than a frame leave it unbuilt).
  bool HasQuad() const { return m_QuadBuilt; }

private:
  void BuildQuad();
  void ReleaseTextTexture();
  void ReleaseBackground();
  // The texture handler's index of the name, with its size; nothing for an empty name.
  void TakeBackground(const CString& name);

  CTextSpriteType* m_Type;
  CGraphics* m_Graphics;
  float m_Value = 0.0f;
  uint16_t m_MarginRight = 0;
  uint16_t m_MarginLower = 0;
  uint16_t m_MarginLeft = 0;
  uint16_t m_MarginUpper = 0;
  CString m_BackgroundName;
  int32_t m_Background = -1;
  int32_t m_BackgroundWidth = 0;
  int32_t m_BackgroundHeight = 0;
  uint16_t m_BoxWidth = 0;
  uint16_t m_BoxHeight = 0;
  int32_t m_BorderX = 0;
  int32_t m_BorderY = 0;
  int32_t m_FrameSetting = -1;
  CString m_Text;
  CString m_FontName;
  IDirect3DTexture9* m_TextTexture = nullptr;
  int32_t m_ContentWidth = 0;
  int32_t m_ContentHeight = 0;
  int32_t m_TextureWidth = 0;
  int32_t m_TextureHeight = 0;
  int32_t m_Frames = 1;
  int32_t m_Alignment = 2;
  ID3DXEffect* m_SpriteEffect = nullptr;
  const char* m_TextureParameter = nullptr;
  const char* m_MatrixParameter = nullptr;
  const char* m_OffsetParameter = nullptr;
  const char* m_ColorParameter = nullptr;
  CPrimitivesContainer m_Quad{false, CPrimitivesContainer::PRIMITIVE_STRIP};
  bool m_QuadBuilt = false;
  Matrix4 m_Projection;
  int32_t m_CurrentFrame = 0;
  float m_FrameStep = 0.0f;
  bool m_NeedsRender = true;
  bool m_FixedBox = false;
  bool m_RenderAfterReset = false;
  bool m_ColourOverride = false;
  CColor m_OverrideColour{1.0f, 1.0f, 1.0f, 1.0f};
};
