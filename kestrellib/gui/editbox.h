// CEditBoxType, the "editBoxType" element, and its control CEditBox: a text entry field that shows the current line of
// an embedded text buffer through a text object, with a blinking cursor sprite, while it has the focus.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "gui/guiobject.h"
#include "gui/guitype.h"
#include "gui/textbuffer.h"

#include <cstdint>
#include <memory>
#include <vector>

class C2dObject;
class CClock;
class CEditBox;
class CFont;
class CGraphics;
class CTextObject;

class CEditBoxType : public CGuiType
{
public:
  struct SKeys
  {
    CString textureFile;
    CString font;
    // Localised when read.
    CString text;
    CPoint<int32_t> position;
    CPoint<int32_t> size;
    CPoint<int32_t> borderSize;
    CString orientation;
  };

  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The orientation number from the word.
  void Resolve(const CGuiTypeTable& table) override { m_Orientation = GetOrientationNumber(m_Keys.orientation); }

  const SKeys& GetKeys() const { return m_Keys; }
  int32_t GetOrientation() const { return m_Orientation; }

private:
  SKeys m_Keys;
  int32_t m_Orientation = ORIENTATION_UPPER_LEFT;
};

// The control of the type under the parent (the 2D root without one), anchored by the orientation in the reference
// area. The caller registers it.
CEditBox* CreateEditBoxFromType(CEditBoxType* type, CGraphics* graphics, CGui* gui, C2dObject* parent,
                                int32_t referenceWidth, int32_t referenceHeight);

class CEditBox : public CGuiObject
{
public:
  static constexpr int32_t MAX_CHARACTERS = 250;

  // Starts hidden and inactive with the type's text. Without a graphics object nothing is drawn.
  CEditBox(CEditBoxType* type, CGraphics* graphics, CGui* gui, C2dObject* parent, int32_t referenceWidth,
           int32_t referenceHeight);
  ~CEditBox() override;

  // Keys while visible and active: the editing keys go to the buffer and are consumed; characters the font would read
  // as formatting codes, the excluded ones and Tab are left to others. A click on the box asks for the focus.
  void HandleEvent(CInputEvent& event, CMouse* input) override;
  // Blinks the cursor every half second while visible and active, and places it at the caret.
  void Update(CMouse* input) override;
  void Destroy() override;
  void Show() override;
  void Hide() override;
  uint32_t GetPosition() const override { return m_Position; }
  void OnFocusGained() override;
  void OnFocusLost() override;
  bool CanTakeFocus() const override { return IsVisible() && !m_ReadOnly; }
  uint32_t GetDrawnPosition() const override;
  void SetParentObject(C2dObject* parent) override;

  void SetPosition(uint32_t packed);
  void SetReadOnly(bool readOnly) { m_ReadOnly = readOnly; }
  bool IsActive() const { return m_Active; }
  // Active without the cursor shown.
  void SetActiveQuietly(bool active) { m_Active = active; }
  // The cursor's line (masked when a mask is set) into the text object.
  void UpdateDisplay();
  void ShowLine(int32_t line);
  void AddExcludedCharacter(char c);
  // Every character but line breaks is shown as the mask; "" shows the text.
  void SetMask(const CString& mask);
  const CString& GetDisplayedText() const { return m_Displayed; }

  CTextBuffer& GetBuffer() { return m_Buffer; }
  const CString& GetFontName() const { return m_FontName; }
  void SetMaxLength(int32_t width, int32_t height) { m_Buffer.SetMaxLength(width, height); }
  void Clear(const CString& text);
  CString GetText() { return m_Buffer.GetText(); }
  bool IsCursorShown() const { return m_CursorShown; }

private:
  // Whether a typed character is left to other objects.
  bool IsDropped(int32_t character) const;
  void ShowCursor(bool shown);
  void PlaceCursor();

  CTextBuffer m_Buffer;
  CGraphics* m_Graphics;
  CTextObject* m_TextObject = nullptr;
  C2dObject* m_Cursor = nullptr;
  C2dObject* m_Parent;
  CFont* m_Font = nullptr;
  CString m_FontName;
  CPoint<int32_t> m_Size;
  CPoint<int32_t> m_Offset;
  int32_t m_Orientation;
  CPoint<int32_t> m_ReferenceSize;
  uint32_t m_Position;
  bool m_Active = false;
  bool m_ReadOnly = false;
  bool m_Changed = false;
  bool m_CursorShown = false;
  int32_t m_BlinkPhase = 0;
  std::unique_ptr<CClock> m_BlinkTimer;
  std::vector<char> m_Excluded;
  CString m_Mask;
  CString m_Displayed;
};
