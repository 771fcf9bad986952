// TWindow and CFixedWindow: the engine's window, built from one "windowType" with every child declared in it.
// The window keeps its children in tables by kind and name, attaches their drawn objects below a 2D node of its
// own, and lets screens find a child by the name of the layout file. The children are GUI objects of their own,
// owned by the manager.
#pragma once

#include "core/list.h"
#include "core/point.h"
#include "core/string.h"
#include "gui/guiobject.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "script/ternary.h"

#include <cstdint>
#include <utility>
#include <vector>

class C2dObject;
class CButton;
class CMouse;
class CGraphics;
class CIcon;
class CEditBox;
class C3dGuiElement;
class CInstantTextBox;
class COverlappingElementsBox;
class CScene;
class CScrollbar;
class CTextBox;
class CTextButton;
class CTooltipSpriteButton;
class CWindowType;

class TWindow : public CWindowObservable, public CGuiObject
{
public:
  TWindow(CGuiType* type, CGui* gui) : CGuiObject(type, gui) {}

  virtual bool IsFixed() const = 0;
  // Placement: x in the low, y in the high 16 bits, both signed.
  virtual void SetPosition(uint32_t packed) = 0;
  virtual void SetAlignedPosition(uint32_t packed) {}
  virtual void SetMoveable(bool moveable) = 0;
  // Look-ups by the name of the layout file; null when nothing matches.
  virtual CButton* GetButton(const CString& name) const = 0;
  virtual CIcon* GetIcon(const CString& name) const = 0;
  virtual CGuiObject* GetCheckBox(const CString& name) const = 0;
  // Flags the window and every child for deletion.
  virtual void KillWindow() = 0;
  virtual C2dObject* GetRootObject() const = 0;
  virtual void RemoveObject(CGuiObject* object) {}
  virtual void SetWindowSize(uint32_t packed) {}
  virtual void GetScreenPosition(int32_t& x, int32_t& y) const { x = y = 0; }
  virtual TWindow* GetWindow(const CString& name) const { return nullptr; }
  virtual void CloseWindows() {}
  virtual void HideWindowFrames() {}
  virtual C2dObject* GetParentObject() const { return nullptr; }
  virtual CGuiObject* GetListbox(const CString& name) const { return nullptr; }
  virtual COverlappingElementsBox* GetOverlappingElementsBox(const CString& name) const { return nullptr; }
  virtual void SetUpSound(int32_t index) {}
  virtual void SetDownSound(int32_t index) {}
  virtual void DestroyObjects() {}
  virtual void ForgetObjects() {}
  virtual void ClearWindows() {}
  virtual void KillWindows() {}
  virtual void SetRawPosition(int32_t x, int32_t y) {}
};

class CFixedWindow : public TWindow
{
public:
  // Builds every child the type declares below the screen's 2D root, or below parentNode when one is given;
  // (parentWidth, parentHeight) is the area the type's orientation refers to. The children are registered
  // with the manager; the window is not: its builder registers it.
  CFixedWindow(CWindowType* type, CGraphics* graphics, CGui* gui, CScene* scene, C2dObject* parentNode,
               int32_t parentWidth, int32_t parentHeight);
  // The root node goes at once, with its 2D record; the children are the manager's.
  ~CFixedWindow() override;

  bool IsFixed() const override { return true; }
  // The root node's origin at (x, y) from the screen's top-left corner.
  void SetPosition(uint32_t packed) override;
  // (x, y) taken from the corner or centre of the parent area that the type's orientation names.
  void SetAlignedPosition(uint32_t packed) override;
  void SetPositionXY(int32_t x, int32_t y);
  // The node's own position, without the screen-centre term.
  void SetRawPosition(int32_t x, int32_t y) override;
  // The root node's position, y counted downwards.
  void GetScreenPosition(int32_t& x, int32_t& y) const override;
  // The background's size, else the type's.
  CPoint<int16_t> GetWindowSize() const;
  void SetWindowSize(uint32_t packed) override;
  void SetMoveable(bool moveable) override { m_Moveable = moveable ? 1 : 0; }
  bool IsMoveable() const { return m_Moveable != 0; }
  // The mouse that drags the window; its position now is where the next drag step starts.
  void SetMouse(CMouse* mouse);
  // Drawn over every other window: the root node becomes the screen root's last child.
  void BringToFront();
  // Drawn before every window: the root node goes just before the screen root.
  void SendToBack();
  // Buttons, then multi-sprite buttons, then 3D buttons.
  CButton* GetButton(const CString& name) const override;
  CIcon* GetIcon(const CString& name) const override;
  CGuiObject* GetCheckBox(const CString& name) const override { return m_CheckBoxes.Find(name); }
  CGuiListbox* GetListbox(const CString& name) const override;
  CScrollbar* GetScrollbar(const CString& name) const;
  COverlappingElementsBox* GetOverlappingElementsBox(const CString& name) const override
  {
    return m_OverlappingBoxes.Find(name);
  }
  C3dGuiElement* Get3dGui(const CString& name) const;
  // Compared without case; null when the window has none of the name (an instant text box is no text box).
  CTextBox* GetTextBox(const CString& name) const { return m_TextBoxes.Find(name); }
  CInstantTextBox* GetInstantTextBox(const CString& name) const { return m_InstantTextBoxes.Find(name); }
  CEditBox* GetEditBox(const CString& name) const;
  // Compared exactly; a miss is logged.
  CFixedWindow* GetWindow(const CString& name) const override;
  void KillWindow() override;
  C2dObject* GetRootObject() const override { return m_Root; }
  C2dObject* GetParentObject() const override;

  // Buttons, multi-sprite buttons, 3D buttons, edit boxes, check boxes, sub-windows (exact name); not icons nor
  // list boxes.
  CGuiObject* FindChild(const CString& name) const override;
  bool Contains(const CGuiObject* object) const override;
  bool IsWindow() const override { return true; }
  void Destroy() override { KillWindow(); }
  // The root node shown only for a window that has observers; the background and the children; the up sound
  // (with sounds on); the root node drawn.
  void Show() override;
  // Every observer hears OnWindowClosed, visible or not; the down sound as the up one.
  void Hide() override;
  // The background alone, without children, observers or sounds.
  void ShowFrame();
  void HideFrame();
  void CloseWindows() override;
  void HideWindowFrames() override;
  void SetUpSound(int32_t index) override { m_UpSound = index; }
  void SetDownSound(int32_t index) override { m_DownSound = index; }
  // A wheel turn goes to every observer, then to every scroll bar; a shown exclusive window takes every event.
  void HandleEvent(CInputEvent& event, CMouse* input) override;
  void Update(CMouse* input) override { m_Mouse = input; }
  void LowerSprite() override {}
  uint32_t GetPosition() const override { return m_Position; }
  // The root node below the given node.
  void SetParentObject(C2dObject* parent) override;
  // Passed to the background and the children, not kept.
  void SetScope(const CString& scope) override;
  // Kept, and passed on as the scope is.
  void SetSoundsEnabled(bool enabled) override;
  // The first added object of the name, else the first that finds it among its own; a child the type placed is
  // not searched.
  bool MakeChildExclusive(const CString& name) override;
  void ClearExclusive() override;
  void ReattachChildren() override;
  void SetChildValue(bool value) override;
  bool GetChildValue() const { return m_ChildValue != 0; }

  // Run-time children, none of them checked against the background.
  void AddObject(const CString& name, CGuiObject* object);
  // Its first entry; a list being walked only flags the node.
  void RemoveObject(CGuiObject* object) override;
  // Hides and destroys the added objects, and forgets them.
  void DestroyObjects() override;
  // Forgets them, as they are.
  void ForgetObjects() override;
  // Below this window's root, and among the added objects under the name folded to lower case.
  void AddWindow(const CString& name, CFixedWindow* window);
  // A window of the type's "graph_entry" element under the name; in no object list.
  CFixedWindow* AddGraphEntry(const CString& name);
  // Drawn after its siblings, and last among the added objects.
  void RaiseObject(const CString& name);
  // Forgets the sub-windows without deleting them.
  void ClearWindows() override;
  void KillWindows() override;
  // The last sub-window of the exact name is killed and forgotten.
  void RemoveWindow(const CString& name);
  // A child of the manager's type of that name, under the name: drawn below the root node and last in the
  // child list. Null, with the manager's line, when it has no such type.
  CIcon* AddIcon(const CString& typeName, const CString& name);
  CGuiListbox* AddListbox(const CString& typeName, const CString& name);
  CInstantTextBox* AddInstantTextBox(const CString& typeName, const CString& name);
  CTextButton* AddButton(const CString& typeName, const CString& name);
  COverlappingElementsBox* AddOverlappingElementsBox(const CString& typeName, const CString& name);

  // The background and every child (sub-windows and their children too) take the name.
  void SetElementNames(const CString& name);
  // Width and height from the window type.
  CPoint<int16_t> GetSize() const { return {static_cast<int16_t>(m_Width), static_cast<int16_t>(m_Height)}; }
  // Hidden and flagged for deletion with its children: no input reaches them from now on.
  void Remove();
  // The object's drawn part below the root node.
  void AttachObject(CGuiObject* object);
  CWindowType* GetType() const { return m_WindowType; }
  // After a layout file was read again: the window takes up the type that now has its type's name (size,
  // placement, orientation and whether it moves), and so do its sub-windows. The window, its children and
  // what observes them stay; a child's own new type reaches it when its screen rebuilds.
  void RefreshFromType();
  CGraphics* GetGraphics() const { return m_Graphics; }
  CScene* GetScene() const { return m_Scene; }
  // Logs a child placed beyond the background; the child stays where it is.
  void CheckBounds(CGuiObject* child);

  CTooltipSpriteButton* GetBackground() const { return m_Background; }
  int32_t GetUpSound() const { return m_UpSound; }
  int32_t GetDownSound() const { return m_DownSound; }
  const CList<CGuiObject*>& GetChildren() const { return m_Children; }
  const CList<CGuiObject*>& GetAddedObjects() const { return m_AddedList; }

private:
  // Names folded to lower case, each at the index of its object.
  template <typename T> struct SNamed
  {
    std::vector<CString> names;
    std::vector<T*> objects;
    void Add(const CString& name, T* object);
    T* Find(const CString& name) const;
  };
  using CChildTree = CTernary<CGuiObject*>;
  using CButtonGlue = CButtonObserverGlue<CFixedWindow>;

  // The background's notifications: a press and each held frame remember the mouse, a move drags.
  void OnDragMove();
  void OnRememberMouse();
  void OnBringToFront() { BringToFront(); }

  // A run-time child named and drawn below the root node, last in the child list; null stays null.
  template <typename T> T* AddChild(T* child, const CString& name);
  void BuildBackground(C2dObject* buildNode);
  void BuildChildren(C2dObject* buildNode);
  // The first child the declaration-order pass finds under the name, or null.
  CGuiObject* FindDeclared(const CString& name) const;
  // Every child, in the order of KillWindow (sub-windows among them).
  template <typename Visit> void ForEachChild(Visit&& visit) const;
  // The background, then every child, in the order of Show.
  template <typename Visit> void ForEachShown(Visit&& visit) const;
  template <typename Visit> void ForEachShownBut3dGui(Visit&& visit) const;
  // The background and every child that takes the scope and the sound switch.
  template <typename Visit> void ForEachSetting(Visit&& visit) const;
  void PlaySound(int32_t index) const;

  uint8_t m_ChildValue = 1;
  CList<CGuiObject*> m_Children;
  CList<CGuiObject*> m_AddedList;
  CGraphics* m_Graphics;
  CWindowType* m_WindowType;
  CString m_BackgroundName;
  CButtonGlue m_DragGlue;
  CButtonGlue m_RememberMouseGlue;
  CButtonGlue m_FrontGlue;
  CButtonGlue m_SpareGlueA;
  CButtonGlue m_SpareGlueB;
  CTooltipSpriteButton* m_Background = nullptr;
  uint32_t m_Position = 0;
  int32_t m_LastMouseX = 0;
  int32_t m_LastMouseY = 0;
  CMouse* m_Mouse = nullptr;
  int16_t m_Moveable;
  int16_t m_DragMargin = 0;
  SNamed<CButton> m_Buttons;
  SNamed<CButton> m_MultiSpriteButtons;
  SNamed<CIcon> m_Icons;
  SNamed<CGuiObject> m_AddedObjects;
  SNamed<CTextBox> m_TextBoxes;
  SNamed<CInstantTextBox> m_InstantTextBoxes;
  SNamed<COverlappingElementsBox> m_OverlappingBoxes;
  CChildTree m_3dGuis;
  std::vector<CString> m_3dGuiNames;
  CChildTree m_3dButtons;
  std::vector<CString> m_3dButtonNames;
  CChildTree m_EditBoxes;
  CChildTree m_CheckBoxes;
  CChildTree m_Listboxes;
  CChildTree m_Scrollbars;
  std::vector<std::pair<CString, CFixedWindow*>> m_Windows;
  std::vector<CString> m_EditBoxNames;
  std::vector<CString> m_CheckBoxNames;
  std::vector<CString> m_ListboxNames;
  std::vector<CString> m_ScrollbarNames;
  C2dObject* m_Root;
  int32_t m_Orientation;
  CScene* m_Scene;
  int32_t m_Width;
  int32_t m_Height;
  int32_t m_UpSound = -1;
  int32_t m_DownSound = -1;
  int32_t m_ParentWidth;
  int32_t m_ParentHeight;
};
