/*
 * Builds a window from its type and then manages its children. The constructor creates them below
 * a temporary node, then moves the declared ones under m_Root in declaration order, which sets
 * what draws on top. Children are stored by kind, in named arrays or in trees; a tree is walked
 * through a separate list of names, so both must be filled together. Showing, hiding, settings and
 * destruction go through the ForEach walks, which differ in whether they include the background
 * and the 3D GUI objects. Dragging runs through observers on the background, which compare the
 * mouse with its last remembered position.
 */
#include "gui/fixedwindow.h"

#include "audio/sound.h"
#include "core/log.h"
#include "core/point.h"
#include "gui/3dbutton.h"
#include "gui/3dguielement.h"
#include "gui/checkbox.h"
#include "gui/controlsprite.h"
#include "gui/editbox.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/overlappingelementsbox.h"
#include "gui/packedposition.h"
#include "gui/scrollbar.h"
#include "gui/textbox.h"
#include "gui/multispritebutton.h"
#include "gui/textbutton.h"
#include "gui/tooltipspritebutton.h"
#include "gui/windowtype.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"
#include "system/mouse.h"

#include <algorithm>

namespace
{
// Names are lowered both when stored and when sought, so "OkButton" and "okbutton" find the same
// object in an SNamed.
CString Lowered(const CString& name)
{
  CString lowered = name;
  lowered.ToLower();
  return lowered;
}
} // namespace

// The two vectors run in parallel: an object's name has the object's index. A repeated name is
// stored again, not replaced; Find then returns the first one, while walks over the objects meet
// both.
template <typename T> void CFixedWindow::SNamed<T>::Add(const CString& name, T* object)
{
  names.push_back(Lowered(name));
  objects.push_back(object);
}

template <typename T> T* CFixedWindow::SNamed<T>::Find(const CString& name) const
{
  const CString query = Lowered(name);
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == query)
      return objects[i];
  return nullptr;
}

// The header's inline look-ups call these from every unit; an optimised build inlines them here and emits none.
template struct CFixedWindow::SNamed<CButton>;
template struct CFixedWindow::SNamed<CIcon>;
template struct CFixedWindow::SNamed<CGuiObject>;
template struct CFixedWindow::SNamed<CTextBox>;
template struct CFixedWindow::SNamed<CInstantTextBox>;
template struct CFixedWindow::SNamed<COverlappingElementsBox>;

CFixedWindow::CFixedWindow(CWindowType* type, CGraphics* graphics, CGui* gui, CScene* scene, C2dObject* parentNode,
                           int32_t parentWidth, int32_t parentHeight)
    : TWindow(type, gui), m_Graphics(graphics), m_WindowType(type), m_BackgroundName(type->GetKeys().background),
      m_DragGlue(this, &CFixedWindow::OnDragMove), m_RememberMouseGlue(this, nullptr, &CFixedWindow::OnRememberMouse),
      m_FrontGlue(this, nullptr, &CFixedWindow::OnBringToFront), m_SpareGlueA(this, nullptr),
      m_SpareGlueB(this, nullptr), m_Moveable(static_cast<int16_t>(type->GetKeys().moveable)),
      m_EditBoxNames(type->GetChildNames(CWindowType::CHILD_EDITBOX)),
      m_CheckBoxNames(type->GetChildNames(CWindowType::CHILD_CHECKBOX)),
      m_ListboxNames(type->GetChildNames(CWindowType::CHILD_LISTBOX)),
      m_ScrollbarNames(type->GetChildNames(CWindowType::CHILD_SCROLLBAR)), m_Orientation(type->GetKeys().orientation),
      m_Scene(scene), m_Width(type->GetSize().x), m_Height(type->GetSize().y), m_ParentWidth(parentWidth),
      m_ParentHeight(parentHeight)
{
  const CPoint<int32_t> screen = ControlScreenSize(graphics);
  const uint32_t screenSize = PackPosition(screen.x, screen.y);
  m_Root = new C2dObject(screenSize);
  // The children are built below a node of their own; those the declaration order does not name stay there and
  // are drawn nowhere once it goes.
  C2dObject buildNode(screenSize);

  // A sound is looked up only when the type names one; PlaySound passes over an index of -1.
  if (!type->GetUpSound().IsEmpty())
    m_UpSound = GetSoundIndex(type->GetUpSound(), true);
  if (!type->GetDownSound().IsEmpty())
    m_DownSound = GetSoundIndex(type->GetDownSound(), true);

  if (graphics != nullptr)
    m_Root->AttachTo(graphics->GetRoot2d());
  m_Position = PackPosition(type->GetPosition().x, type->GetPosition().y);

  BuildBackground(&buildNode);
  BuildChildren(&buildNode);

  int32_t x = type->GetPosition().x;
  int32_t y = type->GetPosition().y;
  // Turns the type's position, in place, into one aligned within the parent's area, which
  // SetPosition then takes.
  ApplyOrientation(m_Orientation, m_ParentWidth, m_ParentHeight, x, y);
  SetPosition(PackPosition(x, y));

  if (parentNode != nullptr)
    SetParentObject(parentNode);
  // Attached before the children, so that it is the first under m_Root and they draw over it.
  if (m_Background != nullptr)
    m_Background->SetParentObject(m_Root);

  std::vector<CGuiObject*> attached;
  // The order of attaching is the order of the siblings, so a child declared later draws over an
  // earlier one. Names without a child are skipped.
  for (const CString& name : type->GetDeclarationOrder())
  {
    CGuiObject* child = FindDeclared(name);
    if (child == nullptr)
      continue;
    AttachObject(child);
    // Objects that came through AddObject or AddWindow are listed apart from the type's own
    // children, because MakeChildExclusive searches only m_AddedList.
    if (std::find(m_AddedObjects.objects.begin(), m_AddedObjects.objects.end(), child) !=
        m_AddedObjects.objects.end())
      m_AddedList.Append(child);
    else
      m_Children.Append(child);
    attached.push_back(child);
  }
  // The children left below the build node forget it before it goes.
  ForEachChild(
      [&attached](CGuiObject* child)
      {
        if (std::find(attached.begin(), attached.end(), child) == attached.end())
          child->SetParentObject(nullptr);
      });

  m_Root->SetFallbackSize(static_cast<int16_t>(m_Width), static_cast<int16_t>(m_Height));
  if (graphics != nullptr)
    graphics->Append2dCollisionObject(this, m_Root);
}

// The root node goes through the graphics object if there is one and is deleted here otherwise.
// The children are not destroyed here; KillWindow does that.
CFixedWindow::~CFixedWindow()
{
  if (m_Graphics != nullptr)
    m_Graphics->Remove2dObject(m_Root, false);
  else
    delete m_Root;
}

void CFixedWindow::BuildBackground(C2dObject* buildNode)
{
  if (m_BackgroundName.IsEmpty())
    return;
  m_Background = m_WindowType->CreateIconButtonChild(m_BackgroundName, this, buildNode);
  if (m_Background == nullptr)
    return;
  // The sprite gets the window's size, which CheckBounds and GetWindowSize later read back from
  // it.
  if (C2dObject* sprite = m_Background->GetSprite())
    sprite->SetSize(PackPosition(m_Width, m_Height));
  if (m_WindowType->GetKeys().clickToFront)
    m_Background->AddObserver(&m_FrontGlue);
}

// BuildBackground must have run before, since CheckBounds measures the children against the
// background and the drag observers hang on it. A child that the type cannot create is left out,
// but its name stays in the name list, so walks over a tree must test each look-up for null.
void CFixedWindow::BuildChildren(C2dObject* buildNode)
{
  CWindowType* type = m_WindowType;
  for (const CString& name : type->GetChildNames(CWindowType::CHILD_ICON))
    if (CIcon* icon = type->CreateIconChild(name, this, buildNode))
    {
      m_Icons.Add(name, icon);
      CheckBounds(icon);
    }
  // Shown while they are checked, so that their parts are placed by the sizes of their sprites.
  for (const CString& name : m_ScrollbarNames)
    if (CScrollbar* bar = type->CreateScrollbarChild(name, this, buildNode))
    {
      bar->Show();
      CheckBounds(bar);
      m_Scrollbars.Insert(name, bar);
      bar->Hide();
    }
  for (const CString& name : type->GetChildNames(CWindowType::CHILD_BUTTON))
    if (CTextButton* button = type->CreateButtonChild(name, this, buildNode))
    {
      m_Buttons.Add(name, button);
      CheckBounds(button);
    }
  for (const CString& name : type->GetChildNames(CWindowType::CHILD_MULTI_SPRITE_BUTTON))
    if (CMultiSpriteButton* button = type->CreateButtonKindBChild(name, this, buildNode))
    {
      m_MultiSpriteButtons.Add(name, button);
      CheckBounds(button);
    }

  // These two observers are what makes the window draggable: one remembers where the mouse is, the
  // other moves the window by the difference. A window without background has nothing to be
  // dragged by.
  if (m_Background != nullptr)
  {
    m_Background->AddObserver(&m_DragGlue);
    m_Background->AddObserver(&m_RememberMouseGlue);
    m_Background->SetExtra(reinterpret_cast<intptr_t>(this));
  }

  // Sub-windows are kept in pairs with the name as given, not lowered as in an SNamed.
  for (const CString& name : type->GetChildNames(CWindowType::CHILD_WINDOW))
    if (CFixedWindow* window = type->CreateWindowChild(name, this, buildNode))
      m_Windows.emplace_back(name, window);

  // Texts hang their text objects under the window's node, which moves them with the window.
  for (const CString& name : type->GetChildNames(CWindowType::CHILD_TEXTBOX))
    if (CTextBox* box = type->CreateTextBoxChild(name, this))
    {
      box->SetParentObject(buildNode);
      m_TextBoxes.Add(name, box);
    }
  for (const CString& name : type->GetChildNames(CWindowType::CHILD_INSTANT_TEXTBOX))
    if (CTextBox* box = type->CreateTextBoxChild(name, this))
    {
      box->SetParentObject(buildNode);
      // One create function serves both kinds of text box, so the cast relies on the type yielding
      // a CInstantTextBox for each name in this list.
      m_InstantTextBoxes.Add(name, static_cast<CInstantTextBox*>(box));
    }
  m_3dButtonNames = type->GetChildNames(CWindowType::CHILD_3D_BUTTON);
  for (const CString& name : m_3dButtonNames)
    if (C3dButton* button = type->Create3dButtonChild(name, this))
    {
      m_3dButtons.Insert(name, button);
      CheckBounds(button);
    }
  for (const CString& name : m_EditBoxNames)
    if (CEditBox* box = type->CreateEditBoxChild(name, this, buildNode))
    {
      m_EditBoxes.Insert(name, box);
      CheckBounds(box);
    }
  for (const CString& name : type->GetChildNames(CWindowType::CHILD_CHECKBOX))
    if (CCheckBox* box = type->CreateCheckBoxChild(name, this, buildNode))
      m_CheckBoxes.Insert(name, box);
  for (const CString& name : type->GetChildNames(CWindowType::CHILD_LISTBOX))
    if (CGuiListbox* listbox = type->CreateListboxChild(name, this))
      m_Listboxes.Insert(name, listbox);
  // Kept as a member because the walks reach the tree's objects through these names.
  m_3dGuiNames = type->GetChildNames(CWindowType::CHILD_3D_GUI);
  for (const CString& name : m_3dGuiNames)
    if (C3dGuiElement* element = type->Create3dGuiChild(name, this, buildNode))
      m_3dGuis.Insert(name, element);
  for (const CString& name : type->GetChildNames(CWindowType::CHILD_OVERLAPPING_BOX))
    if (COverlappingElementsBox* box = type->CreateOverlappingElementsBoxChild(name, this, buildNode))
    {
      m_OverlappingBoxes.Add(name, box);
      CheckBounds(box);
    }
}

// The kinds are searched in a fixed order and the first hit wins: if a scrollbar and an icon are
// both called "list", the scrollbar is returned, and the constructor attaches that one. The
// background is not searched.
CGuiObject* CFixedWindow::FindDeclared(const CString& name) const
{
  if (CGuiObject* found = m_Scrollbars.Find(name))
    return found;
  if (CGuiObject* found = m_Buttons.Find(name))
    return found;
  if (CGuiObject* found = m_MultiSpriteButtons.Find(name))
    return found;
  if (CGuiObject* found = m_Icons.Find(name))
    return found;
  if (CGuiObject* found = m_AddedObjects.Find(name))
    return found;
  if (CGuiObject* found = m_TextBoxes.Find(name))
    return found;
  if (CGuiObject* found = m_InstantTextBoxes.Find(name))
    return found;
  if (CGuiObject* found = m_3dButtons.Find(name))
    return found;
  if (CGuiObject* found = m_EditBoxes.Find(name))
    return found;
  if (CGuiObject* found = m_CheckBoxes.Find(name))
    return found;
  if (CGuiObject* found = m_Listboxes.Find(name))
    return found;
  for (const auto& [windowName, window] : m_Windows)
    if (windowName == name)
      return window;
  if (CGuiObject* found = m_3dGuis.Find(name))
    return found;
  return m_OverlappingBoxes.Find(name);
}

// Visits the children of every kind but not the background, which callers treat on their own. An
// object in a tree whose name is missing from the matching list is not reached. A window put in by
// AddWindow is held in m_Windows and in m_AddedObjects and is visited twice, so a visit must bear
// being repeated on the same object.
template <typename Visit> void CFixedWindow::ForEachChild(Visit&& visit) const
{
  const auto visitTree = [&visit](const CChildTree& tree, const std::vector<CString>& names)
  {
    for (const CString& name : names)
      if (CGuiObject* child = tree.Find(name))
        visit(child);
  };
  visitTree(m_Scrollbars, m_ScrollbarNames);
  for (const auto& pair : m_Windows)
    visit(pair.second);
  for (CButton* button : m_Buttons.objects)
    visit(button);
  for (CButton* button : m_MultiSpriteButtons.objects)
    visit(button);
  visitTree(m_Listboxes, m_ListboxNames);
  for (CIcon* icon : m_Icons.objects)
    visit(icon);
  for (CGuiObject* object : m_AddedObjects.objects)
    visit(object);
  for (CTextBox* box : m_TextBoxes.objects)
    visit(box);
  for (CInstantTextBox* box : m_InstantTextBoxes.objects)
    visit(box);
  visitTree(m_3dButtons, m_3dButtonNames);
  visitTree(m_EditBoxes, m_EditBoxNames);
  visitTree(m_CheckBoxes, m_CheckBoxNames);
  visitTree(m_3dGuis, m_3dGuiNames);
  for (COverlappingElementsBox* box : m_OverlappingBoxes.objects)
    visit(box);
}

// Takes size, moveability, orientation and position from the current type of the same name; the
// children are not rebuilt, and a window that was dragged returns to its type's place. If there is
// no manager or no such window type, this window stays as it is, but its sub-windows are still
// refreshed.
void CFixedWindow::RefreshFromType()
{
  // The manager keeps a replaced type until it goes, so the old one still gives the name to look up.
  CGui* gui = GetGui();
  auto* type = gui != nullptr ? dynamic_cast<CWindowType*>(gui->GetType(m_WindowType->GetName())) : nullptr;
  if (type != nullptr)
  {
    m_WindowType = type;
    SetType(type);
    m_Width = type->GetSize().x;
    m_Height = type->GetSize().y;
    m_Moveable = static_cast<int16_t>(type->GetKeys().moveable);
    m_Orientation = type->GetKeys().orientation;
    int32_t x = type->GetPosition().x;
    int32_t y = type->GetPosition().y;
    ApplyOrientation(m_Orientation, m_ParentWidth, m_ParentHeight, x, y);
    SetPosition(PackPosition(x, y));
  }
  for (const auto& [name, window] : m_Windows)
    window->RefreshFromType();
}

// m_Position keeps the given position, while the node gets half the screen added: on a screen of
// 800 by 600, position 10, 20 puts the root at 410, 320. Without a graphics object the screen
// counts as 0 by 0 and nothing is added.
void CFixedWindow::SetPosition(uint32_t packed)
{
  m_Position = packed;
  const CPoint<int32_t> screen = ControlScreenSize(m_Graphics);
  m_Root->SetPosition(PackedX(packed) + screen.x / 2, PackedY(packed) + screen.y / 2);
}

void CFixedWindow::SetParentObject(C2dObject* parent)
{
  m_Root->Detach();
  m_Root->AttachTo(parent);
}

C2dObject* CFixedWindow::GetParentObject() const { return static_cast<C2dObject*>(m_Root->GetParent()); }

void CFixedWindow::AttachObject(CGuiObject* object) { object->SetParentObject(m_Root); }

// Searches the text buttons, then the multi-sprite buttons, then the 3D buttons. The trees hold
// plain CGuiObject pointers; the cast back is right because nothing but a C3dButton is inserted
// into m_3dButtons, and the getters below rely on the same rule for their own trees. A miss stays
// null through the cast.
CButton* CFixedWindow::GetButton(const CString& name) const
{
  if (CButton* button = m_Buttons.Find(name))
    return button;
  if (CButton* button = m_MultiSpriteButtons.Find(name))
    return button;
  return static_cast<C3dButton*>(m_3dButtons.Find(name));
}

CIcon* CFixedWindow::GetIcon(const CString& name) const { return m_Icons.Find(name); }

CEditBox* CFixedWindow::GetEditBox(const CString& name) const
{
  return static_cast<CEditBox*>(m_EditBoxes.Find(name));
}

CGuiListbox* CFixedWindow::GetListbox(const CString& name) const
{
  return static_cast<CGuiListbox*>(m_Listboxes.Find(name));
}

CScrollbar* CFixedWindow::GetScrollbar(const CString& name) const
{
  return static_cast<CScrollbar*>(m_Scrollbars.Find(name));
}

C3dGuiElement* CFixedWindow::Get3dGui(const CString& name) const
{
  return static_cast<C3dGuiElement*>(m_3dGuis.Find(name));
}

// Logs a warning on a miss, unlike the other getters, so FindChild is the quiet way to ask whether
// a sub-window exists.
CFixedWindow* CFixedWindow::GetWindow(const CString& name) const
{
  for (const auto& [windowName, window] : m_Windows)
    if (windowName == name)
      return window;
  KLOG(LOG_KESTREL_ERROR) << "Warning: Atempt to access nonexistant subwindow " << name << " in window 2 "
                          << m_WindowType->GetName() << std::endl;
  return nullptr;
}

// Covers fewer kinds than FindDeclared: icons, scrollbars, text boxes and list boxes are not found
// unless they were put in through AddObject. RaiseObject depends on this look-up and has the same
// reach.
CGuiObject* CFixedWindow::FindChild(const CString& name) const
{
  if (CGuiObject* found = GetButton(name))
    return found;
  if (CGuiObject* found = m_EditBoxes.Find(name))
    return found;
  if (CGuiObject* found = m_CheckBoxes.Find(name))
    return found;
  for (const auto& [windowName, window] : m_Windows)
    if (windowName == name)
      return window;
  return m_AddedObjects.Find(name);
}

bool CFixedWindow::Contains(const CGuiObject* object) const
{
  if (object == nullptr)
    return false;
  // By the object itself, not its name: a renamed element (SetElementNames) still belongs to the window.
  bool found = false;
  // Each child is asked in turn, so objects inside nested windows count too. Once found is true
  // the remaining visits do no more searching. The window itself and its background do not count
  // as contained.
  ForEachChild([object, &found](CGuiObject* child) { found = found || child == object || child->Contains(object); });
  return found;
}

// Changes the names the objects carry, not the names they are stored under: GetButton still finds
// a button by its old name, whereas MakeChildExclusive compares the carried name and sees the new
// one. Sub-windows pass the name on to their own children.
void CFixedWindow::SetElementNames(const CString& name)
{
  SetName(name);
  if (m_Background != nullptr)
    m_Background->SetName(name);
  ForEachChild(
      [&name](CGuiObject* child)
      {
        if (child->IsWindow())
          static_cast<CFixedWindow*>(child)->SetElementNames(name);
        else
          child->SetName(name);
      });
}

// Hidden first, so that the observers hear OnWindowClosed and the closing sound is played before
// the window and its children are destroyed.
void CFixedWindow::Remove()
{
  Hide();
  KillWindow();
}

template <typename Visit> void CFixedWindow::ForEachShown(Visit&& visit) const
{
  ForEachShownBut3dGui(visit);
  // The 3D GUI objects keep their own scope and sounds.
  for (const CString& name : m_3dGuiNames)
    if (CGuiObject* element = m_3dGuis.Find(name))
      visit(element);
}

// Starts with the background and leaves out the 3D GUI objects; ForEachChild does the opposite in
// both respects.
template <typename Visit> void CFixedWindow::ForEachShownBut3dGui(Visit&& visit) const
{
  if (m_Background != nullptr)
    visit(m_Background);
  for (const CString& name : m_ScrollbarNames)
    if (CGuiObject* bar = m_Scrollbars.Find(name))
      visit(bar);
  for (CButton* button : m_Buttons.objects)
    visit(button);
  for (CButton* button : m_MultiSpriteButtons.objects)
    visit(button);
  for (const auto& pair : m_Windows)
    visit(pair.second);
  for (CIcon* icon : m_Icons.objects)
    visit(icon);
  for (CGuiObject* object : m_AddedObjects.objects)
    visit(object);
  for (CTextBox* box : m_TextBoxes.objects)
    visit(box);
  for (CInstantTextBox* box : m_InstantTextBoxes.objects)
    visit(box);
  for (const CString& name : m_3dButtonNames)
    if (CGuiObject* button = m_3dButtons.Find(name))
      visit(button);
  for (const CString& name : m_ListboxNames)
    if (CGuiObject* listbox = m_Listboxes.Find(name))
      visit(listbox);
  for (COverlappingElementsBox* box : m_OverlappingBoxes.objects)
    visit(box);
  for (const CString& name : m_EditBoxNames)
    if (CGuiObject* box = m_EditBoxes.Find(name))
      visit(box);
  for (const CString& name : m_CheckBoxNames)
    if (CGuiObject* box = m_CheckBoxes.Find(name))
      visit(box);
}

template <typename Visit> void CFixedWindow::ForEachSetting(Visit&& visit) const
{
  ForEachShownBut3dGui(visit);
}

void CFixedWindow::PlaySound(int32_t index) const
{
  if (index != -1 && AreSoundsEnabled())
    GetSoundDevice()->PlayDefault(index);
}

void CFixedWindow::Show()
{
  // A window that nobody observes is never shown as a node of its own, so it is never picked; its children are.
  if (GetObserverCount() > 0)
    m_Root->Show();
  // Every child is shown whatever its state was, so one that was hidden on its own comes back with
  // the window.
  SetVisible(true);
  ForEachShown([](CGuiObject* object) { object->Show(); });
  PlaySound(m_UpSound);
  m_Root->SetActive(true);
}

// The visible flag is cleared before the observers are told, so OnWindowClosed finds the window
// already invisible. There is no test for a window that is hidden already: calling this twice
// notifies the observers and plays the sound twice.
void CFixedWindow::Hide()
{
  m_Root->Hide();
  SetVisible(false);
  Notify([](CWindowObserver* observer) { observer->OnWindowClosed(); });
  ForEachShown([](CGuiObject* object) { object->Hide(); });
  PlaySound(m_DownSound);
  m_Root->SetActive(false);
}

// Shows the background alone: the children, the observers and the sounds are left out, as they are
// in HideFrame.
void CFixedWindow::ShowFrame()
{
  SetVisible(true);
  if (m_Background != nullptr)
    m_Background->Show();
  m_Root->SetActive(true);
}

void CFixedWindow::HideFrame()
{
  SetVisible(false);
  if (m_Background != nullptr)
    m_Background->Hide();
  m_Root->SetActive(false);
}

// A full Hide for each sub-window, with its notification and sound; they stay in m_Windows and can
// be shown again. HideWindowFrames is the quiet counterpart for the backgrounds.
void CFixedWindow::CloseWindows()
{
  for (const auto& pair : m_Windows)
    pair.second->Hide();
}

void CFixedWindow::HideWindowFrames()
{
  for (const auto& pair : m_Windows)
    pair.second->HideFrame();
}

void CFixedWindow::SetAlignedPosition(uint32_t packed)
{
  int32_t x = PackedX(packed);
  int32_t y = PackedY(packed);
  ApplyOrientation(m_Orientation, m_ParentWidth, m_ParentHeight, x, y);
  SetPosition(PackPosition(x, y));
}

void CFixedWindow::SetPositionXY(int32_t x, int32_t y) { SetPosition(PackPosition(x, y)); }

// Leaves out the half screen that SetPosition adds: 10, 20 puts the root node at exactly 10, 20.
void CFixedWindow::SetRawPosition(int32_t x, int32_t y)
{
  m_Position = PackPosition(x, y);
  m_Root->SetPosition(x, y);
}

void CFixedWindow::GetScreenPosition(int32_t& x, int32_t& y) const
{
  // The fourth row of the matrix holds the node's offset from its parent. Its y axis runs opposite
  // to the screen's, hence the minus; fractions are cut off, so -120.5 there gives 120.
  const Matrix4& local = m_Root->GetLocalMatrix();
  x = static_cast<int32_t>(local.m[3][0]);
  y = -static_cast<int32_t>(local.m[3][1]);
}

CPoint<int16_t> CFixedWindow::GetWindowSize() const
{
  if (m_Background != nullptr)
  {
    const uint32_t size = m_Background->GetSpriteSize();
    // A size of 0 means that the sprite cannot be measured now, so the stored size answers
    // instead.
    if (size != 0)
      return {static_cast<int16_t>(PackedX(size)), static_cast<int16_t>(PackedY(size))};
  }
  return GetSize();
}

// The sprite and the stored size change together, because CheckBounds uses either one. The
// children are neither moved nor resized.
void CFixedWindow::SetWindowSize(uint32_t packed)
{
  if (m_Background != nullptr)
    if (C2dObject* sprite = m_Background->GetSprite())
      sprite->SetSize(packed);
  m_Width = PackedX(packed);
  m_Height = PackedY(packed);
}

// The position is remembered at once, so that the next drag step is measured from here and not
// from an older place.
void CFixedWindow::SetMouse(CMouse* mouse)
{
  m_Mouse = mouse;
  OnRememberMouse();
}

void CFixedWindow::OnRememberMouse()
{
  if (m_Mouse == nullptr)
    return;
  const CPoint<int32_t> at = m_Mouse->GetPosition();
  m_LastMouseX = at.x;
  m_LastMouseY = at.y;
}

// Moves the window by the distance the mouse has gone since the last call or the last
// OnRememberMouse, and keeps it within the screen apart from m_DragMargin.
void CFixedWindow::OnDragMove()
{
  if (m_Moveable == 0 || m_Mouse == nullptr)
    return;
  const CPoint<int32_t> at = m_Mouse->GetPosition();
  // A remembered position of 0, 0 counts as none: the current one takes its place, and this step
  // moves the window by nothing.
  if (m_LastMouseX == 0 && m_LastMouseY == 0)
  {
    m_LastMouseX = at.x;
    m_LastMouseY = at.y;
  }
  // Positions are 16-bit, as they are packed.
  int16_t x = static_cast<int16_t>(PackedX(m_Position) + at.x - m_LastMouseX);
  int16_t y = static_cast<int16_t>(PackedY(m_Position) + at.y - m_LastMouseY);
  const int16_t margin = m_DragMargin;
  // The margin is how far the window may hang over an edge. With a margin of 10, x = -15 gives -5,
  // which is not above 0, so x becomes -10.
  if (x + margin <= 0)
    x = static_cast<int16_t>(-margin);
  if (y + margin <= 0)
    y = static_cast<int16_t>(-margin);
  // After the lower clamp: a window larger than the screen ends at a negative position.
  const CPoint<int32_t> screen = ControlScreenSize(m_Graphics);
  const CPoint<int16_t> size = GetWindowSize();
  // The same for the far edge: on a screen 800 wide, a window 200 wide with a margin of 10 at x =
  // 620 reaches 810, so x becomes 610 and 10 pixels hang over.
  if (x + size.x - margin >= screen.x)
    x = static_cast<int16_t>(margin + screen.x - size.x);
  if (y + size.y - margin >= screen.y)
    y = static_cast<int16_t>(margin + screen.y - size.y);
  // Remembered even when the window was held at an edge, so it follows again as soon as the mouse
  // turns back.
  m_LastMouseX = at.x;
  m_LastMouseY = at.y;
  SetPosition(PackPosition(x, y));
}

// Attaching again makes the root the last under the screen's 2D root, so it draws over the others
// there. The node goes there whatever its parent was, so a sub-window leaves its parent's node.
void CFixedWindow::BringToFront()
{
  if (m_Graphics == nullptr)
    return;
  m_Root->Detach();
  m_Root->AttachTo(m_Graphics->GetRoot2d());
}

// Puts the root beside the screen's 2D root, directly before it, rather than under it.
// BringToFront or SetParentObject takes it back under a node.
void CFixedWindow::SendToBack()
{
  if (m_Graphics == nullptr)
    return;
  C2dObject* screenRoot = m_Graphics->GetRoot2d();
  m_Root->Detach();
  if (CGraphicalObject* previous = screenRoot->GetPreviousSibling())
  {
    m_Root->InsertAfter(previous);
    return;
  }
  // The first of the screen root's siblings: linked by hand, under the screen root's parent.
  CGraphicalObject* parent = screenRoot->GetParent();
  m_Root->SetParent(parent);
  // The sibling link must be set in both directions, and the parent's first child must move along
  // if it was the screen root; otherwise a walk from the parent would miss this window.
  m_Root->SetNextSibling(screenRoot);
  screenRoot->SetPreviousSibling(m_Root);
  if (parent != nullptr && parent->GetFirstChild() == screenRoot)
    parent->SetFirstChild(m_Root);
}

void CFixedWindow::HandleEvent(CInputEvent& event, CMouse* input)
{
  // Kept from each event, because the drag observers are called without a mouse and read this one.
  m_Mouse = input;
  if (event.isKey == 0 && event.button == CInputEvent::BUTTON_WHEEL)
  {
    // An event without a device counts as a wheel movement of 0. The amount goes to the observers
    // and to every scrollbar of the window, and the event is consumed even if there are none.
    const float amount = event.device != nullptr ? static_cast<float>(event.device->GetWheel()) : 0.0f;
    Notify([amount](CWindowObserver* observer) { observer->OnMouseWheel(amount); });
    for (const CString& name : m_ScrollbarNames)
      if (CScrollbar* bar = GetScrollbar(name))
        bar->OnMouseWheel(amount);
    event.handled = true;
  }
  // Nothing behind a shown exclusive window hears the event.
  if (IsVisible() && IsExclusive())
    event.handled = true;
}

void CFixedWindow::SetScope(const CString& scope)
{
  ForEachSetting([&scope](CGuiObject* object) { object->SetScope(scope); });
}

void CFixedWindow::SetSoundsEnabled(bool enabled)
{
  // The window's own flag is set as well, since PlaySound asks it before the opening and closing
  // sounds.
  CGuiObject::SetSoundsEnabled(enabled);
  ForEachSetting([enabled](CGuiObject* object) { object->SetSoundsEnabled(enabled); });
}

// Tries all objects of m_AddedList by name before it descends into any of them, so a direct object
// wins over a nested one of the same name. Stops at the first hit and returns false when no level
// has the name.
bool CFixedWindow::MakeChildExclusive(const CString& name)
{
  for (CGuiObject* object : m_AddedList)
    if (object->GetName() == name)
    {
      object->SetExclusive(true);
      return true;
    }
  for (CGuiObject* object : m_AddedList)
    if (object->MakeChildExclusive(name))
      return true;
  return false;
}

void CFixedWindow::ClearExclusive()
{
  CGuiObject::ClearExclusive();
  for (CGuiObject* object : m_AddedList)
    object->SetExclusive(false);
  for (CGuiObject* object : m_Children)
    object->SetExclusive(false);
}

// Reports the type's children first, then the added objects, each followed by its own children, so
// the manager hears of a parent before what lies inside it.
void CFixedWindow::ReattachChildren()
{
  for (const CList<CGuiObject*>* list : {&m_Children, &m_AddedList})
    for (CGuiObject* object : *list)
    {
      if (CGui* gui = GetGui())
        gui->OnObjectReattached(object);
      object->ReattachChildren();
    }
}

void CFixedWindow::SetChildValue(bool value)
{
  // Stored too, because AddObject and AddWindow hand the value to objects that come later.
  m_ChildValue = value ? 1 : 0;
  for (CGuiObject* object : m_AddedList)
    object->SetChildValue(value);
  for (CGuiObject* object : m_Children)
    object->SetChildValue(value);
}

// The object is attached last and so draws over the children present. It goes into the named array
// for look-ups and into m_AddedList for exclusivity and order; the two must stay in step, as
// RemoveObject and ForgetObjects keep them.
void CFixedWindow::AddObject(const CString& name, CGuiObject* object)
{
  if (object == nullptr)
    return;
  m_AddedObjects.Add(name, object);
  m_AddedList.Append(object);
  object->SetChildValue(m_ChildValue != 0);
  object->SetParentObject(m_Root);
}

void CFixedWindow::RemoveObject(CGuiObject* object)
{
  std::vector<CGuiObject*>& objects = m_AddedObjects.objects;
  const auto found = std::find(objects.begin(), objects.end(), object);
  if (found != objects.end())
  {
    // The name goes first: its index is computed from found, which the erase of the object makes
    // invalid. The object itself is neither destroyed nor detached from the root.
    m_AddedObjects.names.erase(m_AddedObjects.names.begin() + (found - objects.begin()));
    objects.erase(found);
  }
  m_AddedList.Remove(object);
}

// The entries are dropped after the loop, so Hide and Destroy must not call RemoveObject on this
// window while the vector is being walked. ForgetObjects alone drops the entries and leaves the
// objects alive.
void CFixedWindow::DestroyObjects()
{
  for (CGuiObject* object : m_AddedObjects.objects)
  {
    object->Hide();
    object->Destroy();
  }
  ForgetObjects();
}

void CFixedWindow::ForgetObjects()
{
  m_AddedObjects.names.clear();
  m_AddedObjects.objects.clear();
  m_AddedList.RemoveAll();
}

void CFixedWindow::AddWindow(const CString& name, CFixedWindow* window)
{
  if (window == nullptr)
    return;
  m_AddedObjects.Add(name, window);
  m_AddedList.Append(window);
  m_Windows.emplace_back(name, window);
  window->SetParentObject(m_Root);
  window->SetChildValue(m_ChildValue != 0);
}

// Each call makes a further window from the type's one child "graph_entry" and files it under the
// caller's name. It is entered in m_Windows alone, so walks over m_Children and m_AddedList do not
// meet it.
CFixedWindow* CFixedWindow::AddGraphEntry(const CString& name)
{
  CFixedWindow* window = m_WindowType->CreateWindowChild("graph_entry", this, m_Root);
  if (window == nullptr)
    return nullptr;
  window->SetName(name);
  m_Windows.emplace_back(name, window);
  window->SetParentObject(m_Root);
  return window;
}

void CFixedWindow::RaiseObject(const CString& name)
{
  CGuiObject* child = FindChild(name);
  if (child == nullptr)
    return;
  // Attaching again brings the child to the top of the drawing order; moving it to the end of
  // m_AddedList makes ReattachChildren report it last, to match.
  child->SetParentObject(m_Root);
  m_AddedList.Remove(child);
  m_AddedList.Append(child);
}

void CFixedWindow::ClearWindows() { m_Windows.clear(); }

// Destroys the sub-windows but keeps their entries, while ClearWindows drops the entries without
// destroying anything. To do both, this one must come first.
void CFixedWindow::KillWindows()
{
  for (const auto& pair : m_Windows)
    pair.second->KillWindow();
}

void CFixedWindow::RemoveWindow(const CString& name)
{
  // Searched from the end, so of two windows with the same name the later one goes, whereas
  // GetWindow returns the earlier. An unknown name changes nothing and is not logged.
  for (size_t i = m_Windows.size(); i-- > 0;)
    if (m_Windows[i].first == name)
    {
      m_Windows[i].second->KillWindow();
      m_Windows.erase(m_Windows.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

// The common part of the Add methods below. They pass null when there is no manager, which comes
// back as null and keeps them from storing anything; otherwise the caller still has to file the
// child under its kind.
template <typename T> T* CFixedWindow::AddChild(T* child, const CString& name)
{
  if (child == nullptr)
    return nullptr;
  child->SetName(name);
  m_Children.Append(child);
  child->SetParentObject(m_Root);
  return child;
}

CIcon* CFixedWindow::AddIcon(const CString& typeName, const CString& name)
{
  CGui* gui = GetGui();
  CIcon* icon = AddChild(gui != nullptr ? gui->CreateIcon(typeName, m_Root) : nullptr, name);
  if (icon != nullptr)
    m_Icons.Add(name, icon);
  return icon;
}

CGuiListbox* CFixedWindow::AddListbox(const CString& typeName, const CString& name)
{
  CGui* gui = GetGui();
  CGuiListbox* listbox = AddChild(gui != nullptr ? gui->CreateListbox(typeName) : nullptr, name);
  if (listbox != nullptr)
  {
    m_Listboxes.Insert(name, listbox);
    // Without this entry the walks would pass the new list box by, and it would be neither shown,
    // hidden nor destroyed with the window.
    m_ListboxNames.push_back(Lowered(name));
  }
  return listbox;
}

CInstantTextBox* CFixedWindow::AddInstantTextBox(const CString& typeName, const CString& name)
{
  CGui* gui = GetGui();
  CInstantTextBox* box = AddChild(gui != nullptr ? gui->CreateInstantTextBox(typeName) : nullptr, name);
  if (box != nullptr)
    m_InstantTextBoxes.Add(name, box);
  return box;
}

CTextButton* CFixedWindow::AddButton(const CString& typeName, const CString& name)
{
  CGui* gui = GetGui();
  CTextButton* button = AddChild(gui != nullptr ? gui->CreateButton(typeName) : nullptr, name);
  if (button != nullptr)
    m_Buttons.Add(name, button);
  return button;
}

COverlappingElementsBox* CFixedWindow::AddOverlappingElementsBox(const CString& typeName, const CString& name)
{
  CGui* gui = GetGui();
  COverlappingElementsBox* box = AddChild(gui != nullptr ? gui->CreateOverlappingBox(typeName) : nullptr, name);
  if (box != nullptr)
    m_OverlappingBoxes.Add(name, box);
  return box;
}

void CFixedWindow::KillWindow()
{
  CGuiObject::Destroy();
  // A sub-window's Destroy is its KillWindow.
  ForEachChild([](CGuiObject* child) { child->Destroy(); });
  // Done separately because ForEachChild leaves the background out.
  if (m_Background != nullptr)
    m_Background->Destroy();
}

// Only logs; the child stays where it is. The test takes the child's position and not its extent:
// in a window 200 wide, x = 200 passes and 201 is reported, and a child 50 wide at 190 passes too.
// Without a background nothing is checked.
void CFixedWindow::CheckBounds(CGuiObject* child)
{
  if (m_Background == nullptr || child == nullptr)
    return;
  const uint32_t position = child->GetPosition();
  // The background's sprite was given the window's size; a sprite whose texture is not held yet (it is held while
  // shown) measures 0 by 0.
  uint32_t size = m_Background->GetSpriteSize();
  if (size == 0)
    size = PackPosition(m_Width, m_Height);
  const int32_t x = PackedX(position);
  const int32_t y = PackedY(position);
  const int32_t width = PackedX(size);
  const int32_t height = PackedY(size);
  if (x > width || y > height)
    KLOG(LOG_KESTREL_ERROR) << " Illegal object boundaries with x: " << x << " and y: " << y
                            << " in a window with size x: " << width << " and y: " << height << std::endl;
}
