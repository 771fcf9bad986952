// CCheckBox: the two-state control. Its sprite shows the look (1 up, 2 checked, 3 unchecked under the mouse,
// 4 inactive); an unchecked box under the mouse shows its tooltip box after half a second and the delayed text
// after two. Every change goes to its CCheckBoxObserver list; the silent setters tell nobody.
#pragma once

#include "core/observable.h"
#include "gui/guiobject.h"
#include "gui/observers.h"
#include "system/keyevent.h"

#include <cstdint>
#include <memory>

class C2dObject;
class CClock;
class CFont;
class CGraphics;
class CTextBox;

class CCheckBoxClassObservable
{
};
using CCheckBoxObservable = CObservable<CCheckBoxObserver, CCheckBoxClassObservable>;

enum ECheckBoxState : int32_t
{
  CHECKBOX_UNCHECKED = 0,
  CHECKBOX_CHECKED = 1,
  CHECKBOX_HOVERED = 2,
};

class CCheckBox : public CGuiObject, public CCheckBoxObservable
{
public:
  struct SArgs
  {
    CString spriteType;
    uint32_t position = 0;
    // The text box type of the tooltip; empty for none.
    CString tooltipType;
    CString tooltipText;
    CString delayedTooltipText;
    C2dObject* parent = nullptr;
    CString text;
    // Empty: a plain sprite without text.
    CString font;
    int32_t orientation = 0;
    int32_t referenceWidth = 0;
    int32_t referenceHeight = 0;
    // A key name for the manager's key translator; empty for none.
    CString shortcut;
  };

  CCheckBox(CGuiType* type, CGraphics* graphics, CGui* gui, const SArgs& args);
  ~CCheckBox() override;

  void HandleEvent(CInputEvent& event, CMouse* input) override;
  void Update(CMouse* input) override;
  // The tooltip box stays the manager's.
  void Destroy() override;
  void Show() override;
  void Hide() override;
  uint32_t GetPosition() const override { return m_Position; }
  uint32_t GetDrawnPosition() const override;
  void SetFrame(int32_t frame) override;
  void SetParentObject(C2dObject* parent) override;
  // Clickable: clicks and the shortcut are taken.
  void SetChildValue(bool value) override { m_Clickable = value; }
  void Disable() override;
  void Enable() override;
  bool HasObservers() const override { return GetObserverCount() != 0; }
  // Last child of its parent (the 2D root without one).
  void RaiseSprite() override { BringToFront(); }
  void LowerSprite() override { SendToBack(); }

  // A new plain sprite of that type where the old one hung; false when the graphics object has no such type.
  bool SetSpriteType(const CString& name);
  void Check();
  void Uncheck();
  void SetSilently();
  // Not for an active box in a radio group: the group keeps one box checked.
  void ClearSilently();
  // Unchecked without notification even when active in a group: how the group clears its other members.
  void ClearForGroup();
  bool IsChecked() const { return m_State == CHECKBOX_CHECKED; }
  int32_t GetState() const { return m_State; }
  int32_t GetLastSetState() const { return m_LastSetState; }
  void Deactivate();
  // Not while disabled.
  void Reactivate();
  bool IsInactive() const { return !m_Active; }
  // The flag that Check on a grouped box sets, cleared by reading.
  bool TakeGroupChange();
  void SetInGroup(bool inGroup) { m_InGroup = inGroup; }
  bool IsInGroup() const { return m_InGroup; }
  // With the box's own font when font is empty.
  void SetText(const CString& text, const CString& font = CString());
  const CString& GetText() const { return m_Text; }
  void SetPosition(uint32_t packed);
  void BringToFront();
  void SendToBack();
  void SetSpriteScale(float scale);

  C2dObject* GetSprite() const { return m_Sprite; }
  CTextBox* GetTooltipBox() const { return m_TooltipBox; }
  bool IsClickable() const { return m_Clickable; }
  bool IsConsumed() const { return m_Consumed; }
  const CKeyEvent& GetShortcut() const { return m_Shortcut; }

private:
  // The press of the left button or the shortcut.
  void Click();
  void RefreshLook();
  void PlaceTooltip(const CString& text);
  void RegisterSprite();
  void RemoveSprite();

  int32_t m_State = CHECKBOX_UNCHECKED;
  C2dObject* m_Sprite = nullptr;
  CGraphics* m_Graphics;
  uint32_t m_Position;
  uint32_t m_PlacedPosition;
  std::unique_ptr<CClock> m_Timer;
  CTextBox* m_TooltipBox = nullptr;
  CString m_TooltipType;
  CString m_TooltipText;
  CString m_DelayedTooltipText;
  CKeyEvent m_Shortcut;
  bool m_InGroup = false;
  bool m_GroupChange = false;
  int32_t m_LastSetState = CHECKBOX_UNCHECKED;
  CString m_Text;
  CString m_FontName;
  CFont* m_Font = nullptr;
  int32_t m_Orientation;
  int32_t m_ReferenceWidth;
  int32_t m_ReferenceHeight;
  C2dObject* m_Parent = nullptr;
  bool m_Consumed = false;
  bool m_Clickable = true;
  bool m_Active = true;
};
