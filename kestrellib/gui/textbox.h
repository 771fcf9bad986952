// CTextBoxType and CInstantTextBoxType, the "textBoxType" and "instantTextBoxType" elements, and their controls
// CTextBox and CInstantTextBox. A text box keeps its text, place and size and measures a text with its font; an
// instant text box draws its text through a text object.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "gfx/color.h"
#include "gui/guiobject.h"
#include "gui/guitype.h"

#include <cstdint>

class CFont;
class CGraphics;
class CTextBox;
class CTextObject;

class CTextBoxType : public CGuiType
{
public:
  struct SKeys
  {
    CString font;
    // Localised when read, when the texts have the key.
    CString text;
    CString textureFile;
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;
    CPoint<int32_t> position;
    CPoint<int32_t> borderSize;
    bool fixedSize = false;
    CString orientation;
    int32_t format = TEXT_FORMAT_LEFT;
    bool alwaysTransparent = false;
  };

  // An instant text box's type also reads "allwaystransparent" and "center".
  explicit CTextBoxType(bool instant = false) : m_Instant(instant) {}

  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The orientation number from the word.
  void Resolve(const CGuiTypeTable& table) override { m_Orientation = GetOrientationNumber(m_Keys.orientation); }

  // The control of the type, its orientation taken in an area of refWidth by refHeight. The caller registers it.
  CTextBox* CreateTextBox(CGraphics* graphics, CGui* gui, int32_t refWidth, int32_t refHeight);

  bool IsInstant() const { return m_Instant; }
  const SKeys& GetKeys() const { return m_Keys; }
  int32_t GetOrientation() const { return m_Orientation; }

private:
  SKeys m_Keys;
  bool m_Instant;
  int32_t m_Orientation = ORIENTATION_UPPER_LEFT;
};

class CTextBox : public CGuiObject
{
public:
  // With a graphics object the box draws through a text object of its own, hung under the 2D root until a
  // parent object is set.
  CTextBox(CTextBoxType* type, CGraphics* graphics, CGui* gui, int32_t refWidth, int32_t refHeight);
  ~CTextBox() override;
  CTextBox(const CTextBox&) = delete;
  CTextBox& operator=(const CTextBox&) = delete;

  void HandleEvent(CInputEvent& event, CMouse* input) override {}
  void Update(CMouse* input) override {}
  void Show() override;
  void Hide() override;
  void Destroy() override;
  // As last set: x in the low, y in the high 16 bits.
  uint32_t GetPosition() const override { return m_Position; }
  // The text object's top-left pixel on screen.
  uint32_t GetDrawnPosition() const override;
  void SetParentObject(C2dObject* parent) override;
  // The text object again as the last child of its parent, or of the 2D root without one.
  void RaiseSprite() override;
  // The text object again as the last child of its parent, without telling the manager.
  void LowerSprite() override;
  // Above everything else in the 2D layer: under the overlay root.
  void AttachToTopLayer() override;
  // The text object is placed by the orientation from this position.
  void SetPosition(uint32_t packed);

  // Stores the text and draws it; false, with nothing done, when it is the text shown already. A fixed-size
  // box fits the text to its box.
  virtual bool SetText(const CString& text, bool layout = false);
  const CString& GetText() const { return m_Text; }
  // As SetText, drawn with that alignment, which the box does not keep. With widthOnly the text is wrapped to
  // the box's width and takes as many lines as it needs.
  bool SetTextAligned(const CString& text, int32_t alignment, bool widthOnly);
  // The text object's size of the drawn text: width in the low, height in the high 16 bits.
  uint32_t GetTextSize() const;
  CPoint<int32_t> GetBorder() const;
  // A box whose text grew taller than it keeps the text's height and 5 pixels more.
  void FitHeight();
  // The mouse no longer finds the box through its text object.
  void UnregisterHitTest();
  // Free for derived boxes; nothing here.
  virtual void TextHook(int32_t value) {}
  // Nothing is laid out until text is drawn.
  void UpdateLayout() {}
  // The width of the text's widest line in the box's font (colour codes take none); 0 without the font.
  int32_t GetTextWidth(const CString& text) const;
  // A font of that name, among the bitmap fonts first, draws the text; an unknown name changes nothing.
  void SetFont(const CString& name);
  void SetColor(const CColor& colour);
  // Back to the font's colour of when the box was made.
  void ResetColor() { SetColor(m_FontColour); }
  const CColor& GetColor() const { return m_Colour; }
  // The text object hidden or shown again while the box stays as it is.
  void HideText();
  void ShowText();
  const CString& GetFontName() const { return m_FontName; }
  int32_t GetMaxWidth() const { return m_MaxWidth; }
  int32_t GetMaxHeight() const { return m_MaxHeight; }
  // The height of the text as drawn; the maximum height when nothing draws it.
  int32_t GetHeight() const;
  int32_t GetFormat() const { return m_Format; }
  // The alignment of the texts set from now on.
  void SetFormat(int32_t format);
  uint32_t GetStartPosition() const { return m_StartPosition; }
  CTextObject* GetTextObject() const { return m_TextObject; }

protected:
  CGraphics* m_Graphics;
  C2dObject* m_Parent = nullptr;
  CTextObject* m_TextObject = nullptr;
  CString m_FontName;
  CFont* m_Font = nullptr;
  CString m_Text;
  int32_t m_MaxWidth;
  int32_t m_MaxHeight;
  int32_t m_Format;
  uint32_t m_StartPosition;
  uint32_t m_Position;
  CColor m_FontColour;
  CColor m_Colour;
  bool m_TextShown = true;
};

// The one-line text element: cheap to change; it records whether its text had to be cut.
class CInstantTextBox : public CTextBox
{
public:
  using CTextBox::CTextBox;

  // Unless suppressed.
  void Show() override;
  // A right-aligned box's x includes its width.
  uint32_t GetDrawnPosition() const override;
  CString GetTooltipText() const override { return m_TooltipText; }
  void SetTooltipText(const CString& text) { m_TooltipText = text; }

  // Stores the whole text; the text object shows it fitted to a fixed-size box, and the box is shortened when
  // that differs. Always true.
  bool SetText(const CString& text, bool layout = false) override;
  bool IsShortened() const { return m_Shortened; }
  void BringToFront() { RaiseSprite(); }
  // Hidden, and kept hidden by Show until Unsuppress.
  void Suppress();
  void Unsuppress() { m_Suppressed = false; }
  bool IsSuppressed() const { return m_Suppressed; }

private:
  CString m_TooltipText;
  bool m_Suppressed = false;
  bool m_Shortened = false;
};
