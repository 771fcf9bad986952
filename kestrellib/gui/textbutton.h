// The two buttons built from a "guiButtonType". CPlainSpriteButton draws the sprite of its sprite type in the
// look of its state (1 up, 2 down, 3 over, 4 disabled) and, while the mouse rests on it, shows its tooltip box
// after half a second and the delayed text after two. CTextButton adds a text (drawn by a text object, or by a
// text sprite over the sprite type's frames), sounds for mouse-over, press, release and click, a fifth look and a
// shortcut.
#pragma once

#include "core/string.h"
#include "gfx/color.h"
#include "gui/button.h"

#include <cstdint>
#include <memory>

class C2dObject;
class CClock;
class CFont;
class CGraphics;
class CTextBox;

struct SButtonArgs
{
  CString spriteType;
  // Empty for no text.
  CString text;
  CString font;
  // The text box type of the tooltip; empty or "NOTOOLTIP" for none.
  CString tooltipType;
  // Already in the player's language.
  CString tooltipText;
  CString delayedTooltipText;
  CString shortcut;
  CString overSound;
  CString downSound;
  CString upSound;
  CString clickSound;
  uint32_t position = 0;
  // The button's size: the box of its text.
  CPoint<int32_t> size;
  int32_t orientation = 0;
  int32_t referenceWidth = 0;
  int32_t referenceHeight = 0;
  int32_t alignment = 2;
  float scale = 1.0f;
  float rotation = 0.0f;
  C2dObject* parent = nullptr;
};

enum ETextButtonState : int32_t
{
  // The engine button's state of the fifth look.
  TEXT_BUTTON_STATE_FIFTH = 6,
};

class CPlainSpriteButton : public CButton
{
public:
  CPlainSpriteButton(CGuiType* type, CGraphics* graphics, CGui* gui, const SButtonArgs& args);
  ~CPlainSpriteButton() override;

  // The look of the state; over it, the tooltip after its time.
  void RefreshLook(CMouse* input) override;
  // Kill: the tooltip box hidden and destroyed, the picture detached and hidden.
  void Destroy() override;
  void Show() override;
  void Hide() override;
  uint32_t GetPosition() const override { return m_Position; }
  // The picture at the position, the tooltip box 30 right and 10 below it.
  void SetPosition(uint32_t packed) override;
  uint32_t GetDrawnPosition() const override;
  void SetParentObject(C2dObject* parent) override;
  void RaiseSprite() override;
  void LowerSprite() override;
  C2dObject* GetSprite() const override { return m_Picture; }
  uint32_t GetSpriteSize() const override;
  void SetScale(float scale) override;
  float GetScaleX() const override;
  float GetScaleY() const override { return GetScaleX(); }

  CTextBox* GetTooltipBox() const { return m_TooltipBox; }
  // The look last given to the picture: 1 up, 2 down, 3 over, 4 disabled, 5 the fifth.
  int32_t GetLook() const { return m_Look; }
  bool IsKilled() const { return m_Killed; }

protected:
  // Without the sprite of the sprite type, for a derived button that makes its own picture.
  CPlainSpriteButton(CGuiType* type, CGraphics* graphics, CGui* gui, const SButtonArgs& args, bool makeSprite);
  // The look n: the picture shows state n. True when it changed.
  bool SetLook(int32_t look);
  // The look number alone, the picture left as it is.
  void SetLookNumberOnly(int32_t look) { m_Look = look; }
  void SetStoredPosition(uint32_t packed) { m_Position = packed; }
  void StopHover();
  // Over the button: starts the timer, then shows the tooltip or the delayed text by its time.
  void Hover();
  void PlacePicture(C2dObject* picture);
  // Registered for the 2D pick, hidden unless the button is shown.
  void AdoptPicture(C2dObject* picture);
  void ReleasePicture();
  CGraphics* GetGraphics() const { return m_Graphics; }
  C2dObject* GetParent2d() const { return m_Parent; }
  C2dObject* m_Picture = nullptr;

private:
  CGraphics* m_Graphics;
  C2dObject* m_Parent;
  uint32_t m_Position;
  std::unique_ptr<CClock> m_Timer;
  CTextBox* m_TooltipBox = nullptr;
  CString m_TooltipKey;
  CString m_TooltipText;
  CString m_DelayedTooltipText;
  int32_t m_Look = 1;
  bool m_Killed = false;
};

class CTextButton : public CPlainSpriteButton
{
public:
  // An unknown sprite type leaves the button without picture; it still takes its shortcut.
  CTextButton(CGuiType* type, CGraphics* graphics, CGui* gui, const SButtonArgs& args);

  // Nothing while the element it hangs under is switched off.
  void HandleEvent(CInputEvent& event, CMouse* input) override;
  // The state's look, with its sound when the look changes; over it, OnReservedB() once on arrival.
  void RefreshLook(CMouse* input) override;
  void OnClicked() override { PlayClickSound(); }
  // The picture at the orientation's anchor of the reference area.
  void SetPosition(uint32_t packed) override;
  // A frame set (above 0) is shown instead of the over look.
  void SetFrame(int32_t frame) override;
  int32_t GetFrame() const override { return m_Frame; }
  // A new picture of the type where the old one hung, in its look, frame and place; with the button's text
  // and font when it has them. False when the graphics object has no such type.
  bool SetSpriteType(const CString& name) override;
  // In the button's font.
  void SetText(const CString& text) override { SetText(text, m_FontName); }
  void SetText(const CString& text, const CString& font);
  void SetTextColor(const CColor& colour);

  // The click sound, unless it is playing.
  void PlayClickSound();
  CFont* GetFont() const { return m_Font; }
  const CString& GetFontName() const { return m_FontName; }
  float GetRotation() const { return m_Rotation; }
  // Over, down, up and click; −1 for none.
  int32_t GetSoundIndex(int32_t which) const { return m_Sounds[which]; }
  enum ESound : int32_t
  {
    SOUND_OVER = 0,
    SOUND_DOWN = 1,
    SOUND_UP = 2,
    SOUND_CLICK = 3,
  };

private:
  C2dObject* MakePicture(const CString& spriteType);
  void PlayStateSound(int32_t which) const;

  CString m_SpriteType;
  CString m_FontName;
  CFont* m_Font = nullptr;
  int32_t m_Sounds[4] = {-1, -1, -1, -1};
  int32_t m_Orientation;
  int32_t m_ReferenceWidth;
  int32_t m_ReferenceHeight;
  int32_t m_Alignment;
  CPoint<int32_t> m_Size;
  float m_Scale;
  float m_Rotation;
  int32_t m_Frame = 0;
  CColor m_TextColour{1.0f, 1.0f, 1.0f, 1.0f};
};
