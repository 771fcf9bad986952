/*
 * Reads the template of a window from a layout file and builds the window and its children from
 * it. ReadFile fills the keys through ReadMember, which also collects a child type for each nested
 * block, and ListChildren then sorts their names by kind. Resolve fills unset keys from the parent
 * chain and has to run before children are created, since this type's size is the reference area
 * for many of them. The methods that create a child share one path: FindChildOfKind picks the type
 * by name and class, an object is built from it, and the manager registers the object.
 */
#include "gui/windowtype.h"

#include "core/log.h"
#include "gui/3dbutton.h"
#include "gui/3dbuttontype.h"
#include "gui/3dguielement.h"
#include "gui/3dguitype.h"
#include "gui/checkbox.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/gui_local.h"
#include "gui/icon.h"
#include "gui/layouttype.h"
#include "gui/listbox.h"
#include "gui/overlappingelementsbox.h"
#include "gui/packedposition.h"
#include "gui/scrollbar.h"
#include "gui/scrollbartype.h"
#include "gui/scrollingwindow.h"
#include "gui/textbox.h"
#include "gui/multispritebutton.h"
#include "gui/textbutton.h"
#include "gui/tooltipbutton.h"
#include "gui/tooltipspritebutton.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

CWindowType::CWindowType() = default;
CWindowType::~CWindowType() = default;

void CWindowType::ReadFile(ScriptReader& reader)
{
  // ReadChild adds to the table while the base class reads, so the block is opened before that and
  // closed before the names are listed.
  m_ChildTypes.BeginBlock();
  CGuiType::ReadFile(reader);
  m_ChildTypes.EndBlock();
  // Runs last because the background key may stand after the buttons in the block, and the lists
  // depend on which button it names.
  ListChildren();
}

void CWindowType::ReadMember(ScriptReader& reader, int32_t key)
{
  using K = SKeys;
  // Pairs keywords with members of SKeys, not with addresses, so one static table serves every
  // window type object. Keywords listed here need no case in the switch below.
  static const SKeyField<K> FIELDS[] = {
      {KEYWORD_PARENT, &K::parent},
      {KEYWORD_BACKGROUND, &K::background},
      {KEYWORD_POSITION, &K::position},
      {KEYWORD_SIZE, &K::size},
      {KEYWORD_VERTICALSCROLLBAR, &K::verticalScrollbar},
      {KEYWORD_HORIZONTALSCROLLBAR, &K::horizontalScrollbar},
      {KEYWORD_HORIZONTALBORDER, &K::horizontalBorder},
      {KEYWORD_VERTICALBORDER, &K::verticalBorder},
      {KEYWORD_PRIORITY, &K::priority},
      {KEYWORD_MOVEABLE, &K::moveable},
      {KEYWORD_FULLSCREEN, &K::fullScreen},
      {KEYWORD_CLICK_TO_FRONT, &K::clickToFront},
      {KEYWORD_UPSOUND, &K::upSound},
      {KEYWORD_DOWNSOUND, &K::downSound},
  };
  // Translated first, as both the table and the switch compare the result.
  key = GetGuiKeyword(reader, key);
  if (ReadKeyField(reader, key, m_Keys, FIELDS))
    return;
  switch (key)
  {
  // Orientation stands apart from the table because the file holds a word and the key stores its
  // number.
  case KEYWORD_ORIENTATION:
    ReadOrientationNumber(reader, m_Keys.orientation);
    break;
  case KEYWORD_GUIBUTTONTYPE:
    ReadChildOfKind(reader, new CGuiButtonType, CHILD_BUTTON);
    break;
  // Plain buttons, multi-sprite buttons and check boxes use one class of type; only the kind
  // recorded with the child tells them apart.
  case KEYWORD_MULTISPRITEBUTTONTYPE:
    ReadChildOfKind(reader, new CGuiButtonType, CHILD_MULTI_SPRITE_BUTTON);
    break;
  case KEYWORD_CHECKBOXTYPE:
    ReadChildOfKind(reader, new CGuiButtonType, CHILD_CHECKBOX);
    break;
  case KEYWORD_ICONTYPE:
    ReadChildOfKind(reader, new CIconType, CHILD_ICON);
    break;
  // A nested window type collects its children in its own table, so their names do not mix with
  // the ones here.
  case KEYWORD_WINDOWTYPE:
    ReadChildOfKind(reader, new CWindowType, CHILD_WINDOW);
    break;
  case KEYWORD_LISTBOXTYPE:
    ReadChildOfKind(reader, new CListBoxType, CHILD_LISTBOX);
    break;
  case KEYWORD_TEXTBOXTYPE:
    ReadChildOfKind(reader, new CTextBoxType, CHILD_TEXTBOX);
    break;
  // Shares its class with the plain text box, so CreateTextBoxChild finds both, while the name
  // lists keep them apart.
  case KEYWORD_INSTANTTEXTBOXTYPE:
    ReadChildOfKind(reader, new CTextBoxType(true), CHILD_INSTANT_TEXTBOX);
    break;
  case KEYWORD_SCROLLBARTYPE:
    ReadChildOfKind(reader, new CScrollbarType, CHILD_SCROLLBAR);
    break;
  case KEYWORD_EDITBOXTYPE:
    ReadChildOfKind(reader, new CEditBoxType, CHILD_EDITBOX);
    break;
  case KEYWORD_3DBUTTONTYPE:
    ReadChildOfKind(reader, new C3dButtonType, CHILD_3D_BUTTON);
    break;
  case KEYWORD_THREEDGUITYPE:
    ReadChildOfKind(reader, new C3dGuiType, CHILD_3D_GUI);
    break;
  case KEYWORD_OVERLAPPINGELEMENTSBOXTYPE:
    ReadChildOfKind(reader, new COverlappingElementsBoxType, CHILD_OVERLAPPING_BOX);
    break;
  default:
    CGuiType::ReadMember(reader, key);
    break;
  }
}

// Unlike ReadChild, this neither reads the block nor adds the type to the child table; the caller
// receives it with only its origin set.
CPersistent* CWindowType::CreateElement(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_GUIBUTTONTYPE)
    return CFactory::CreateElement(reader, key);
  CGuiType* button = new CGuiButtonType;
  button->SetOrigin(reader, GetGraphics(), GetGui());
  return button;
}

CGuiType* CWindowType::ReadChild(ScriptReader& reader, CGuiType* child)
{
  // The origin goes in before the read, because a nested window type hands its own graphics object
  // and manager on to its children while it reads.
  child->SetOrigin(reader, GetGraphics(), GetGui());
  reader.ReadObject(*child);
  m_ChildTypes.Add(child);
  return child;
}

void CWindowType::ReadChildOfKind(ScriptReader& reader, CGuiType* child, EChildKind kind)
{
  // Appended in the order of reading, which gives ListChildren the order for its lists.
  m_Children.push_back(SChild{ReadChild(reader, child), kind});
}

// Empties the lists and rebuilds them from m_Children, so running it again does not enter a name
// twice.
void CWindowType::ListChildren()
{
  for (std::vector<CString>& names : m_ChildNames)
    names.clear();
  m_DeclarationOrder.clear();
  for (const SChild& child : m_Children)
  {
    const CString& name = child.type->GetName();
    // Only the two button kinds can be the background. With the background "Back", a button type
    // "back" is left off the lists, while an icon type "back" stays on them.
    const bool button = child.kind == CHILD_BUTTON || child.kind == CHILD_MULTI_SPRITE_BUTTON;
    // Types are found by name without regard to case, and so is the background's button.
    if (button && EqualsAsciiCaseFolded(name.GetStdString(), m_Keys.background.GetStdString()))
      continue;
    m_ChildNames[child.kind].push_back(name);
    if (child.kind != CHILD_MULTI_SPRITE_BUTTON)
      m_DeclarationOrder.push_back(name);
  }
}

// Only size, position, background and the two borders are inherited. Other keys, such as priority
// or the scroll bars, keep this type's own values.
void CWindowType::Resolve(const CGuiTypeTable& table)
{
  m_ChildTypes.ForEach([this](CGuiType* child) { child->Resolve(m_ChildTypes); });

  SKeys& k = m_Keys;
  const auto allSet = [&k]
  {
    return IsPointSet(k.size) && IsPointSet(k.position) && !k.background.IsEmpty() && !k.verticalBorder.IsEmpty() &&
           !k.horizontalBorder.IsEmpty();
  };
  CParentChain<CWindowType> chain(*this, table);
  // The nearest parent with a value wins. With no size here or in the first parent and 400 by 300
  // in the second, the first pass copies an unset size, and the second finds it still unset and
  // takes 400 by 300. The walk ends early once all five keys are set.
  for (const CWindowType* parent = allSet() ? nullptr : chain.Next(); parent != nullptr; parent = chain.Next())
  {
    // Each key still unset here takes the parent's value, set there or not.
    const SKeys& p = parent->m_Keys;
    if (!IsPointSet(k.size))
      k.size = p.size;
    if (!IsPointSet(k.position))
      k.position = p.position;
    if (k.background.IsEmpty())
      k.background = p.background;
    if (k.verticalBorder.IsEmpty())
      k.verticalBorder = p.verticalBorder;
    if (k.horizontalBorder.IsEmpty())
      k.horizontalBorder = p.horizontalBorder;
    if (allSet())
      break;
  }

  // Comes after the chain so that the screen size replaces a size read or inherited. Without a
  // graphics object the earlier size stays.
  if (k.fullScreen && GetGraphics() != nullptr)
    GetGraphics()->GetScreenSize(k.size);
}

// The class counts along with the name. If this table holds an icon type "ok" and the parent's a
// button type "ok", a search for a button gets null from the cast here and takes the parent's
// type. The kind text is used only in the log line.
template <typename T> T* CWindowType::FindChildOfKind(const CString& name, const char* kind, const CGui* gui) const
{
  auto* child = dynamic_cast<T*>(m_ChildTypes.Find(name));
  // Goes one level up, to the direct parent's table; that type's own parent is not searched. A
  // null manager skips this step.
  if (child == nullptr && !m_Keys.parent.IsEmpty() && gui != nullptr)
    if (const auto* parent = dynamic_cast<const CWindowType*>(gui->GetType(m_Keys.parent)))
      child = dynamic_cast<T*>(parent->m_ChildTypes.Find(name));
  if (child == nullptr)
    KLOG(LOG_KESTREL_ERROR) << "Window type '" << GetName() << "' has no " << kind << " type '" << name << "'"
                            << std::endl;
  return child;
}

// The manager is optional: without one the window is still built and returned, but nothing
// registers it.
CFixedWindow* CWindowType::CreateWindow(CGraphics* graphics, CGui* gui, CScene* scene, C2dObject* parentNode,
                                        int32_t parentWidth, int32_t parentHeight)
{
  auto* window = new CFixedWindow(this, graphics, gui, scene, parentNode, parentWidth, parentHeight);
  if (gui != nullptr)
    gui->AddObject(window);
  return window;
}

// Makes its class directly, so a derived type that overrides CreateWindow does not change what is
// built here.
CScrollingWindow* CWindowType::CreateScrollingWindow(CGraphics* graphics, CGui* gui)
{
  auto* window = new CScrollingWindow(this, graphics, gui);
  if (gui != nullptr)
    gui->AddObject(window);
  return window;
}

CFixedWindow* CWindowType::CreateWindowChild(const CString& name, CFixedWindow* window, C2dObject* node)
{
  CWindowType* type = FindChildOfKind<CWindowType>(name, "window", window->GetGui());
  if (type == nullptr)
    return nullptr;
  // CreateWindow registers the window itself, so adding it here would do so a second time. The
  // call is virtual, which lets a derived child type build its own window class. The area passed
  // is this outer type's size: with 800 by 600 here, the child gets 800 by 600 as its area,
  // whatever its own size.
  return type->CreateWindow(window->GetGraphics(), window->GetGui(), window->GetScene(), node, m_Keys.size.x,
                            m_Keys.size.y);
}

CIcon* CWindowType::CreateIconChild(const CString& name, CFixedWindow* window, C2dObject* node)
{
  CIconType* type = FindChildOfKind<CIconType>(name, "icon", window->GetGui());
  if (type == nullptr)
    return nullptr;
  CIcon* icon = type->CreateIcon(window->GetGraphics(), window->GetGui(), node, window->GetScene(), m_Keys.size.x,
                                 m_Keys.size.y);
  // The manager is used without a test, so the window must have one, even though FindChildOfKind
  // can do without.
  window->GetGui()->AddObject(icon);
  return icon;
}

// Takes the graphics object and manager out of the window; the overload below also serves owners
// that have no CFixedWindow.
CTooltipSpriteButton* CWindowType::CreateIconButtonChild(const CString& name, CFixedWindow* window, C2dObject* node)
{
  return CreateIconButtonChild(name, window->GetGraphics(), window->GetGui(), node);
}

CTooltipSpriteButton* CWindowType::CreateIconButtonChild(const CString& name, CGraphics* graphics, CGui* gui,
                                                          C2dObject* node)
{
  CGuiButtonType* type = FindChildOfKind<CGuiButtonType>(name, "button", gui);
  if (type == nullptr)
    return nullptr;
  // No reference size goes in, unlike for the text button; the type gets just the node.
  CTooltipSpriteButton* button = type->CreateTooltipButtonFromType(graphics, gui, node);
  gui->AddObject(button);
  return button;
}

CTextButton* CWindowType::CreateButtonChild(const CString& name, CFixedWindow* window, C2dObject* node)
{
  return CreateButtonChild(name, window->GetGraphics(), window->GetGui(), node);
}

CTextButton* CWindowType::CreateButtonChild(const CString& name, CGraphics* graphics, CGui* gui, C2dObject* node)
{
  CGuiButtonType* type = FindChildOfKind<CGuiButtonType>(name, "button", gui);
  if (type == nullptr)
    return nullptr;
  // This type's size is used even when the button type came from the parent's table, so an
  // inherited button is placed by the inheriting window's area.
  CTextButton* button = type->CreateButton(graphics, gui, node, m_Keys.size.x, m_Keys.size.y);
  gui->AddObject(button);
  return button;
}

CCheckBox* CWindowType::CreateCheckBoxChild(const CString& name, CFixedWindow* window, C2dObject* node)
{
  // Check boxes share their class of type with the buttons, so the name of a plain button is
  // accepted here too.
  CGuiButtonType* type = FindChildOfKind<CGuiButtonType>(name, "check box", window->GetGui());
  if (type == nullptr)
    return nullptr;
  CCheckBox* box = type->CreateCheckBoxFromType(window->GetGraphics(), window->GetGui(), node, m_Keys.size.x,
                                                m_Keys.size.y);
  window->GetGui()->AddObject(box);
  return box;
}

// Which button comes out depends on the method called, not on the keyword in the file, since the
// kind recorded at reading is not consulted.
CTooltipButton* CWindowType::CreateButtonKindAChild(const CString& name, CFixedWindow* window, C2dObject* node)
{
  CGuiButtonType* type = FindChildOfKind<CGuiButtonType>(name, "button", window->GetGui());
  if (type == nullptr)
    return nullptr;
  CTooltipButton* button = type->CreateButtonKindAFromType(window->GetGraphics(), window->GetGui(), node);
  window->GetGui()->AddObject(button);
  return button;
}

CMultiSpriteButton* CWindowType::CreateButtonKindBChild(const CString& name, CFixedWindow* window, C2dObject* node)
{
  CGuiButtonType* type = FindChildOfKind<CGuiButtonType>(name, "button", window->GetGui());
  if (type == nullptr)
    return nullptr;
  // Passes the reference size, which the tooltip button above does not take.
  CMultiSpriteButton* button = type->CreateButtonKindBFromType(window->GetGraphics(), window->GetGui(), node,
                                                               m_Keys.size.x, m_Keys.size.y);
  window->GetGui()->AddObject(button);
  return button;
}

C3dButton* CWindowType::Create3dButtonChild(const CString& name, CFixedWindow* window)
{
  C3dButtonType* type = FindChildOfKind<C3dButtonType>(name, "3D button", window->GetGui());
  if (type == nullptr)
    return nullptr;
  // The mesh goes into the window's scene, so the scene is passed where the 2D children get a
  // node.
  C3dButton* button = type->Create3dButtonFromType(window->GetGraphics(), window->GetGui(), window->GetScene());
  window->GetGui()->AddObject(button);
  return button;
}

CScrollbar* CWindowType::CreateScrollbarChild(const CString& name, CFixedWindow* window, C2dObject* node)
{
  return CreateScrollbarChild(name, window->GetGraphics(), window->GetGui(), node);
}

CScrollbar* CWindowType::CreateScrollbarChild(const CString& name, CGraphics* graphics, CGui* gui, C2dObject* node)
{
  CScrollbarType* type = FindChildOfKind<CScrollbarType>(name, "scroll bar", gui);
  if (type == nullptr)
    return nullptr;
  // No reference size is passed, as the bar takes its position from its type.
  CScrollbar* bar = CreateScrollbarFromType(type, graphics, gui, node);
  gui->AddObject(bar);
  return bar;
}

CTextBox* CWindowType::CreateTextBoxChild(const CString& name, CFixedWindow* window)
{
  return CreateTextBoxChild(name, window->GetGraphics(), window->GetGui());
}

// A caller without a window hands in its own graphics object and manager. The manager must exist,
// because the new box is registered through it untested.
CTextBox* CWindowType::CreateTextBoxChild(const CString& name, CGraphics* graphics, CGui* gui)
{
  CTextBoxType* type = FindChildOfKind<CTextBoxType>(name, "text box", gui);
  if (type == nullptr)
    return nullptr;
  CTextBox* box = type->CreateTextBox(graphics, gui, m_Keys.size.x, m_Keys.size.y);
  gui->AddObject(box);
  return box;
}

CGuiListbox* CWindowType::CreateListboxChild(const CString& name, CFixedWindow* window)
{
  CListBoxType* type = FindChildOfKind<CListBoxType>(name, "list box", window->GetGui());
  if (type == nullptr)
    return nullptr;
  // The list box is constructed here, not by its type, and gets no graphics object.
  auto* listbox = new CGuiListbox(type, window->GetGui(), m_Keys.size.x, m_Keys.size.y);
  window->GetGui()->AddObject(listbox);
  return listbox;
}

CEditBox* CWindowType::CreateEditBoxChild(const CString& name, CFixedWindow* window, C2dObject* node)
{
  CEditBoxType* type = FindChildOfKind<CEditBoxType>(name, "edit box", window->GetGui());
  if (type == nullptr)
    return nullptr;
  // An unset size would reach the edit box as it stands, so Resolve has to have run by now.
  CEditBox* box =
      CreateEditBoxFromType(type, window->GetGraphics(), window->GetGui(), node, m_Keys.size.x, m_Keys.size.y);
  window->GetGui()->AddObject(box);
  return box;
}

C3dGuiElement* CWindowType::Create3dGuiChild(const CString& name, CFixedWindow* window, C2dObject* node)
{
  C3dGuiType* type = FindChildOfKind<C3dGuiType>(name, "3D GUI", window->GetGui());
  if (type == nullptr)
    return nullptr;
  // The element is given its manager when built, yet still has to be registered with it in a
  // separate step.
  C3dGuiElement* element = type->Create3dGuiElementFromType(window->GetGui(), node);
  window->GetGui()->AddObject(element);
  return element;
}

COverlappingElementsBox* CWindowType::CreateOverlappingElementsBoxChild(const CString& name, CFixedWindow* window,
                                                                        C2dObject* node)
{
  auto* type = FindChildOfKind<COverlappingElementsBoxType>(name, "overlapping elements box", window->GetGui());
  if (type == nullptr)
    return nullptr;
  // The type is not told of the manager, so the registration that follows is the only link to it
  // made here.
  COverlappingElementsBox* box = type->CreateOverlappingElementsBoxFromType(window->GetGraphics(), node);
  window->GetGui()->AddObject(box);
  return box;
}
