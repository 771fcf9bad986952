// CWindowType: the "windowType" of the GUI layout files, the template of a whole window: its own keys and the
// element types of its children, which it keeps in a table of its own.
#pragma once

#include "gui/guitype.h"

#include <array>
#include <cstdint>
#include <vector>

class C2dObject;
class C3dButton;
class C3dGuiElement;
class CCheckBox;
class CEditBox;
class CFixedWindow;
class CIcon;
class COverlappingElementsBox;
class CGuiListbox;
class CScene;
class CScrollbar;
class CScrollingWindow;
class CTextBox;
class CTextButton;
class CMultiSpriteButton;
class CTooltipButton;
class CTooltipSpriteButton;

class CWindowType : public CGuiType, public CFactory
{
public:
  // The lists a window's children are named on, by the keyword that made them.
  enum EChildKind : int32_t
  {
    CHILD_BUTTON,              // "guiButtonType"
    CHILD_MULTI_SPRITE_BUTTON, // "multiSpriteButtonType"
    CHILD_CHECKBOX,            // "checkboxType"
    CHILD_ICON,                // "iconType"
    CHILD_WINDOW,              // "windowType"
    CHILD_LISTBOX,             // "listBoxType"
    CHILD_TEXTBOX,             // "textBoxType"
    CHILD_INSTANT_TEXTBOX,     // "instantTextBoxType"
    CHILD_SCROLLBAR,           // "scrollbarType"
    CHILD_EDITBOX,             // "editBoxType"
    CHILD_3D_BUTTON,           // "3dButtonType"
    CHILD_3D_GUI,              // "threeDguiType"
    CHILD_OVERLAPPING_BOX,     // "OverlappingElementsBoxType"
    CHILD_KIND_COUNT,
  };

  struct SKeys
  {
    CString parent;
    // The child button type drawn as the window's background.
    CString background;
    CPoint<int32_t> position;
    CPoint<int32_t> size;
    CString verticalScrollbar;
    CString horizontalScrollbar;
    CString horizontalBorder;
    CString verticalBorder;
    float priority = 0.0f;
    int32_t moveable = 1;
    bool fullScreen = false;
    bool clickToFront = false;
    // The number of the word read.
    int32_t orientation = ORIENTATION_UPPER_LEFT;
    CString upSound;
    CString downSound;
  };

  CWindowType();
  ~CWindowType() override;

  // The block; its children enter the child table when it ends, and their names the lists.
  void ReadFile(ScriptReader& reader) override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // A button type for "guiButtonType"; any other keyword's value is skipped.
  CPersistent* CreateElement(ScriptReader& reader, int32_t key) override;
  // The children first, against this type's child table; then the size, position, background and borders it
  // lacks from its parent chain in table; then the screen size for a full-screen window.
  void Resolve(const CGuiTypeTable& table) override;
  CString GetParentName() const override { return m_Keys.parent; }

  // A window of this type below parentNode (the screen's 2D root without one), its orientation taken in an area
  // of parentWidth by parentHeight, registered with the manager. The scene holds its 3D children. A game's own
  // window type builds its own window class here, so every path that makes a window of the type gets one.
  virtual CFixedWindow* CreateWindow(CGraphics* graphics, CGui* gui, CScene* scene, C2dObject* parentNode,
                             int32_t parentWidth, int32_t parentHeight);
  // A child of the window by name: its type is found in this type's child table, else in that of the window type
  // the manager holds under this type's "parent". It is built below node with this type's size as its reference
  // area and registered with the manager. A name that no type of the kind has gives null and one line.
  CFixedWindow* CreateWindowChild(const CString& name, CFixedWindow* window, C2dObject* node);
  // A scrolling window of this type on the screen, registered with the manager.
  CScrollingWindow* CreateScrollingWindow(CGraphics* graphics, CGui* gui);
  CIcon* CreateIconChild(const CString& name, CFixedWindow* window, C2dObject* node);
  // The tooltip sprite button: the window's background.
  CTooltipSpriteButton* CreateIconButtonChild(const CString& name, CFixedWindow* window, C2dObject* node);
  CTooltipSpriteButton* CreateIconButtonChild(const CString& name, CGraphics* graphics, CGui* gui, C2dObject* node);
  // The text button of a "guiButtonType" child.
  CTextButton* CreateButtonChild(const CString& name, CFixedWindow* window, C2dObject* node);
  CTextButton* CreateButtonChild(const CString& name, CGraphics* graphics, CGui* gui, C2dObject* node);
  CCheckBox* CreateCheckBoxChild(const CString& name, CFixedWindow* window, C2dObject* node);
  // The tooltip button and the multi-sprite button of a button type child.
  CTooltipButton* CreateButtonKindAChild(const CString& name, CFixedWindow* window, C2dObject* node);
  CMultiSpriteButton* CreateButtonKindBChild(const CString& name, CFixedWindow* window, C2dObject* node);
  // The mesh button of a "3dButtonType" child, in the window's scene.
  C3dButton* Create3dButtonChild(const CString& name, CFixedWindow* window);
  // The bar at its type's position in the window.
  CScrollbar* CreateScrollbarChild(const CString& name, CFixedWindow* window, C2dObject* node);
  CScrollbar* CreateScrollbarChild(const CString& name, CGraphics* graphics, CGui* gui, C2dObject* node);
  // A text box (of either kind) or a list box; they draw nothing yet, so they hang below no node.
  CTextBox* CreateTextBoxChild(const CString& name, CFixedWindow* window);
  CTextBox* CreateTextBoxChild(const CString& name, CGraphics* graphics, CGui* gui);
  CGuiListbox* CreateListboxChild(const CString& name, CFixedWindow* window);
  // Its text and cursor below node, its orientation taken in this type's size.
  CEditBox* CreateEditBoxChild(const CString& name, CFixedWindow* window, C2dObject* node);
  // The owner-drawn area below node, registered with the manager as a top-level object.
  C3dGuiElement* Create3dGuiChild(const CString& name, CFixedWindow* window, C2dObject* node);
  COverlappingElementsBox* CreateOverlappingElementsBoxChild(const CString& name, CFixedWindow* window,
                                                             C2dObject* node);

  const SKeys& GetKeys() const { return m_Keys; }
  const CPoint<int32_t>& GetPosition() const { return m_Keys.position; }
  const CPoint<int32_t>& GetSize() const { return m_Keys.size; }
  const CString& GetUpSound() const { return m_Keys.upSound; }
  const CString& GetDownSound() const { return m_Keys.downSound; }
  CGuiType* FindChildType(const CString& name) const { return m_ChildTypes.Find(name); }
  const CGuiTypeTable& GetChildTypes() const { return m_ChildTypes; }
  // The children of a kind in the order of the file. The background's button is on no list.
  const std::vector<CString>& GetChildNames(EChildKind kind) const { return m_ChildNames[kind]; }
  // Every listed child except the multi-sprite buttons, in the order of the file.
  const std::vector<CString>& GetDeclarationOrder() const { return m_DeclarationOrder; }

protected:
  // Reads the block of the current member into child, made for its keyword, and keeps it in the child table.
  CGuiType* ReadChild(ScriptReader& reader, CGuiType* child);

private:
  struct SChild
  {
    const CGuiType* type;
    EChildKind kind;
  };

  void ReadChildOfKind(ScriptReader& reader, CGuiType* child, EChildKind kind);
  // The child type of that name and class, here or in the parent's table; null with one line.
  template <typename T> T* FindChildOfKind(const CString& name, const char* kind, const CGui* gui) const;
  void ListChildren();

  SKeys m_Keys;
  CGuiTypeTable m_ChildTypes;
  std::vector<SChild> m_Children;
  std::array<std::vector<CString>, CHILD_KIND_COUNT> m_ChildNames;
  std::vector<CString> m_DeclarationOrder;
};
