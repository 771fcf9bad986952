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
  CTextBox(CTextBoxType* type, CGraphics* graphics, CGui* gui, int32_t refWidth, int32_t refHeight);

  void HandleEvent(CInputEvent& event, CMouse* input) override {}
  void Update(CMouse* input) override {}
  void Show() override { SetVisible(true); }
  void Hide() override { SetVisible(false); }
  // As last set: x in the low, y in the high 16 bits.
  uint32_t GetPosition() const override { return m_Position; }
  void SetPosition(uint32_t packed) { m_Position = packed; }

  // Stores the text; false when it is the text shown already. The layout flag is kept for the drawn text.
  virtual bool SetText(const CString& text, bool layout = false);
  const CString& GetText() const { return m_Text; }
  // Nothing is laid out until text is drawn.
  void UpdateLayout() {}
  // The width of the text's widest line in the box's font (colour codes take none); 0 without the font.
  int32_t GetTextWidth(const CString& text) const;
  const CString& GetFontName() const { return m_FontName; }
  int32_t GetMaxWidth() const { return m_MaxWidth; }
  int32_t GetMaxHeight() const { return m_MaxHeight; }
  int32_t GetFormat() const { return m_Format; }
  uint32_t GetStartPosition() const { return m_StartPosition; }

protected:
  CString m_FontName;
  CFont* m_Font = nullptr;
  CString m_Text;
  int32_t m_MaxWidth;
  int32_t m_MaxHeight;
  int32_t m_Format;
  uint32_t m_StartPosition;
  uint32_t m_Position;
};

// The one-line text element: cheap to change, drawn through a text object it owns (with a graphics object).
class CInstantTextBox : public CTextBox
{
public:
  CInstantTextBox(CTextBoxType* type, CGraphics* graphics, CGui* gui, int32_t refWidth, int32_t refHeight);
  ~CInstantTextBox() override;
  CInstantTextBox(const CInstantTextBox&) = delete;
  CInstantTextBox& operator=(const CInstantTextBox&) = delete;

  // Unless suppressed.
  void Show() override;
  void Hide() override;
  void Destroy() override;
  // The text object's top-left pixel; a right-aligned box's x includes its width.
  uint32_t GetDrawnPosition() const override;
  void SetParentObject(C2dObject* parent) override;
  CString GetTooltipText() const override { return m_TooltipText; }
  void SetTooltipText(const CString& text) { m_TooltipText = text; }

  // Stores the whole text; the text object shows it fitted to a fixed-size box, and the box is shortened when
  // that differs. Always true.
  bool SetText(const CString& text, bool layout = false) override;
  bool IsShortened() const { return m_Shortened; }
  // A font of that name, among the bitmap fonts first, takes the text; an unknown name changes nothing.
  void SetFont(const CString& name);
  void SetColor(const CColor& colour);
  // The text object again as the last child of its parent, or of the 2D root without one.
  void BringToFront();
  // Hidden, and kept hidden by Show until Unsuppress.
  void Suppress();
  void Unsuppress() { m_Suppressed = false; }
  bool IsSuppressed() const { return m_Suppressed; }
  CTextObject* GetTextObject() const { return m_TextObject; }

private:
  CGraphics* m_Graphics;
  C2dObject* m_Parent = nullptr;
  CTextObject* m_TextObject = nullptr;
  CString m_TooltipText;
  CColor m_Colour;
  bool m_Suppressed = false;
  bool m_Shortened = false;
};
