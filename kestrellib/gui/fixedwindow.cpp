#include "gui/fixedwindow.h"

#include "audio/sound.h"
#include "core/log.h"
#include "core/point.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "gui/tooltipspritebutton.h"
#include "gui/windowtype.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"

#include <algorithm>

namespace
{
CString Lowered(const CString& name)
{
  CString lowered = name;
  lowered.ToLower();
  return lowered;
}

CPoint<int32_t> ScreenSize(const CGraphics* graphics)
{
  CPoint<int32_t> size;
  if (graphics != nullptr)
    graphics->GetScreenSize(size);
  return size;
}
} // namespace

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

CFixedWindow::CFixedWindow(CWindowType* type, CGraphics* graphics, CGui* gui, CScene* scene, C2dObject* parentNode,
                           int32_t parentWidth, int32_t parentHeight)
    : TWindow(type, gui), m_Graphics(graphics), m_WindowType(type), m_BackgroundName(type->GetKeys().background),
      m_DragGlue(this, &CFixedWindow::OnDragMove), m_RememberMouseGlue(this, nullptr, &CFixedWindow::OnRememberMouse),
      m_FrontGlue(this, nullptr, &CFixedWindow::OnBringToFront), m_SpareGlueA(this, nullptr),
      m_SpareGlueB(this, nullptr), m_Moveable(static_cast<int16_t>(type->GetKeys().moveable)),
      m_CheckBoxNames(type->GetChildNames(CWindowType::CHILD_CHECKBOX)),
      m_ListboxNames(type->GetChildNames(CWindowType::CHILD_LISTBOX)), m_Orientation(type->GetKeys().orientation),
      m_Scene(scene), m_Width(type->GetSize().x), m_Height(type->GetSize().y), m_ParentWidth(parentWidth),
      m_ParentHeight(parentHeight)
{
  const CPoint<int32_t> screen = ScreenSize(graphics);
  const uint32_t screenSize = PackPosition(screen.x, screen.y);
  m_Root = new C2dObject(screenSize);
  // The children are built below a node of their own; those the declaration order does not name stay there and
  // are drawn nowhere once it goes.
  C2dObject buildNode(screenSize);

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
  ApplyOrientation(m_Orientation, m_ParentWidth, m_ParentHeight, x, y);
  SetPosition(PackPosition(x, y));

  if (parentNode != nullptr)
    SetParentObject(parentNode);
  if (m_Background != nullptr)
    m_Background->SetParentObject(m_Root);

  std::vector<CGuiObject*> attached;
  for (const CString& name : type->GetDeclarationOrder())
  {
    CGuiObject* child = FindDeclared(name);
    if (child == nullptr)
      continue;
    AttachObject(child);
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
  if (C2dObject* sprite = m_Background->GetSprite())
    sprite->SetSize(PackPosition(m_Width, m_Height));
  if (m_WindowType->GetKeys().clickToFront)
    m_Background->AddObserver(&m_FrontGlue);
}

void CFixedWindow::BuildChildren(C2dObject* buildNode)
{
  CWindowType* type = m_WindowType;
  for (const CString& name : type->GetChildNames(CWindowType::CHILD_ICON))
    if (CIcon* icon = type->CreateIconChild(name, this, buildNode))
    {
      m_Icons.Add(name, icon);
      CheckBounds(icon);
    }
  // Multi-sprite buttons and check boxes have no controls yet: their names are kept, nothing is built for them.
  for (const CString& name : type->GetChildNames(CWindowType::CHILD_BUTTON))
    if (CTooltipSpriteButton* button = type->CreateIconButtonChild(name, this, buildNode))
    {
      m_Buttons.Add(name, button);
      CheckBounds(button);
    }

  if (m_Background != nullptr)
  {
    m_Background->AddObserver(&m_DragGlue);
    m_Background->AddObserver(&m_RememberMouseGlue);
    m_Background->SetExtra(reinterpret_cast<intptr_t>(this));
  }

  for (const CString& name : type->GetChildNames(CWindowType::CHILD_WINDOW))
    if (CFixedWindow* window = type->CreateWindowChild(name, this, buildNode))
      m_Windows.emplace_back(name, window);

  for (const CString& name : type->GetChildNames(CWindowType::CHILD_TEXTBOX))
    if (CTextBox* box = type->CreateTextBoxChild(name, this))
      m_TextBoxes.Add(name, box);
  for (const CString& name : type->GetChildNames(CWindowType::CHILD_INSTANT_TEXTBOX))
    if (CTextBox* box = type->CreateTextBoxChild(name, this))
      m_InstantTextBoxes.Add(name, static_cast<CInstantTextBox*>(box));
  for (const CString& name : type->GetChildNames(CWindowType::CHILD_LISTBOX))
    if (CListbox* listbox = type->CreateListboxChild(name, this))
      m_Listboxes.Insert(name, listbox);
}

CGuiObject* CFixedWindow::FindDeclared(const CString& name) const
{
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
  if (CGuiObject* found = m_CheckBoxes.Find(name))
    return found;
  if (CGuiObject* found = m_Listboxes.Find(name))
    return found;
  for (const auto& [windowName, window] : m_Windows)
    if (windowName == name)
      return window;
  return nullptr;
}

template <typename Visit> void CFixedWindow::ForEachChild(Visit&& visit) const
{
  const auto visitTree = [&visit](const CChildTree& tree, const std::vector<CString>& names)
  {
    for (const CString& name : names)
      if (CGuiObject* child = tree.Find(name))
        visit(child);
  };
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
  visitTree(m_CheckBoxes, m_CheckBoxNames);
}

void CFixedWindow::SetPosition(uint32_t packed)
{
  m_Position = packed;
  const CPoint<int32_t> screen = ScreenSize(m_Graphics);
  m_Root->SetPosition(PackedX(packed) + screen.x / 2, PackedY(packed) + screen.y / 2);
}

void CFixedWindow::SetParentObject(C2dObject* parent)
{
  m_Root->Detach();
  m_Root->AttachTo(parent);
}

C2dObject* CFixedWindow::GetParentObject() const { return static_cast<C2dObject*>(m_Root->GetParent()); }

void CFixedWindow::AttachObject(CGuiObject* object) { object->SetParentObject(m_Root); }

CButton* CFixedWindow::GetButton(const CString& name) const
{
  if (CButton* button = m_Buttons.Find(name))
    return button;
  return m_MultiSpriteButtons.Find(name);
}

CIcon* CFixedWindow::GetIcon(const CString& name) const { return m_Icons.Find(name); }

CListbox* CFixedWindow::GetListbox(const CString& name) const
{
  return static_cast<CListbox*>(m_Listboxes.Find(name));
}

CFixedWindow* CFixedWindow::GetWindow(const CString& name) const
{
  for (const auto& [windowName, window] : m_Windows)
    if (windowName == name)
      return window;
  KLOG(LOG_KESTREL_ERROR) << "Warning: Atempt to access nonexistant subwindow " << name << " in window 2 "
                          << m_WindowType->GetName() << std::endl;
  return nullptr;
}

CGuiObject* CFixedWindow::FindChild(const CString& name) const
{
  if (CGuiObject* found = GetButton(name))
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
  ForEachChild([object, &found](CGuiObject* child) { found = found || child == object || child->Contains(object); });
  return found;
}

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

void CFixedWindow::Remove()
{
  Hide();
  KillWindow();
}

template <typename Visit> void CFixedWindow::ForEachShown(Visit&& visit) const
{
  if (m_Background != nullptr)
    visit(m_Background);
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
  for (const CString& name : m_ListboxNames)
    if (CGuiObject* listbox = m_Listboxes.Find(name))
      visit(listbox);
}

void CFixedWindow::Show()
{
  SetVisible(true);
  ForEachShown([](CGuiObject* object) { object->Show(); });
}

void CFixedWindow::Hide()
{
  SetVisible(false);
  ForEachShown([](CGuiObject* object) { object->Hide(); });
}

void CFixedWindow::KillWindow()
{
  CGuiObject::Destroy();
  // A sub-window's Destroy is its KillWindow.
  ForEachChild([](CGuiObject* child) { child->Destroy(); });
  if (m_Background != nullptr)
    m_Background->Destroy();
}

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
