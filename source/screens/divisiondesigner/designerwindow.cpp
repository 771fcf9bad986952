/*
 * Creates a window by type name, hides it until asked for, and takes it down again in a fixed
 * order: rows, button bindings, then the window itself. The manager may have deleted the window
 * meanwhile, so the clean-up paths ask it about the pointer before using it. The free functions
 * below look up the player's country, localised text, counters and photos for the designer's
 * windows and rows.
 */
#include "screens/divisiondesigner/designerwindow.h"

#include "core/log.h"

#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "scene/graphics.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "text/localisedtext.h"
#include "types/graphicalculturetype.h"
#include "unit/subunitdefinition.h"
#include "unit/unittypetexts.h"

#include <string>

CDesignerWindow::CDesignerWindow(CInGameScreen* controller, const CString& type) : m_Controller(controller), m_Type(type)
{
}

CDesignerWindow::~CDesignerWindow() { Release(); }

// The pointer is only compared by the manager, not followed, so this can be asked about a window
// that is already deleted.
bool CDesignerWindow::IsKnown() const
{
  const CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  return m_Window != nullptr && gui != nullptr && gui->IsKnownObject(m_Window);
}

// Needs only the controller and the type name, so it works before Create; an unknown type gives an
// empty string.
CString CDesignerWindow::GetSourceFile() const
{
  const CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  const CGuiType* found = gui != nullptr ? gui->GetType(m_Type) : nullptr;
  return found != nullptr ? found->GetSourceFile() : CString();
}

// Overwrites m_Window without removing the window it pointed to, so a caller that creates again
// must call Release first.
CFixedWindow* CDesignerWindow::Create()
{
  CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  m_Window = gui != nullptr && gui->GetType(m_Type) != nullptr ? gui->CreateWindow(m_Type) : nullptr;
  if (m_Window != nullptr)
    m_Window->Hide();
  m_Reported = false;
  return m_Window;
}

bool CDesignerWindow::CanOpen(const char* missing, const char* designer)
{
  if (missing == nullptr)
    return true;
  if (!m_Reported)
    KLOG(LOG_ERROR) << "The window " << m_Type << " lacks its element " << missing << ": the " << designer
                    << " does not open" << std::endl;
  m_Reported = true;
  return false;
}

void CDesignerWindow::ClearList(const char* list) const
{
  if (!IsKnown())
    return;
  if (CGuiListbox* box = m_Window->GetListbox(list))
    box->DeleteAllItems();
}

void CDesignerWindow::ClearList(const char* window, const char* list) const
{
  if (!IsKnown())
    return;
  if (CFixedWindow* child = m_Window->GetWindow(window))
    if (CGuiListbox* box = child->GetListbox(list))
      box->DeleteAllItems();
}

// Rows go first because they can hold bindings to buttons inside the window, then this object's
// own bindings, and the window last. The pointer ends null, so the destructor can run after an
// explicit Release without removing anything twice.
void CDesignerWindow::Release(std::initializer_list<const char*> lists)
{
  for (const char* list : lists)
    ClearList(list);
  m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr);
  if (IsKnown())
    m_Window->Remove();
  m_Window = nullptr;
}

void CDesignerWindow::ShowInFront() const
{
  if (m_Window == nullptr)
    return;
  m_Window->Show();
  m_Window->BringToFront();
}

void CDesignerWindow::Hide() const
{
  if (m_Window != nullptr)
    m_Window->Hide();
}

bool CDesignerWindow::IsOpen() const { return m_Window != nullptr && m_Window->IsVisible(); }

CCountry* GetPlayerCountry(const CInGameScreen* controller)
{
  const CCountryTag tag = controller != nullptr ? controller->GetPlayerTag() : CCountryTag();
  return tag.IsValid() ? tag.GetCountry() : nullptr;
}

CString GetLocalised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

void ShowBrigadeNameAndCounter(CFixedWindow* window, const CSubUnitDefinition& type)
{
  if (window == nullptr)
    return;
  const CGraphics* graphics = window->GetGraphics();
  CString name = type.GetName();
  // The name is shortened only when both the text box and its font are found; otherwise it is
  // shown in full.
  if (const CInstantTextBox* box = window->GetInstantTextBox("name"))
    if (const CFont* font = graphics != nullptr ? graphics->FindFont(box->GetFontName()) : nullptr)
      name = GetNameFittingWidth(type, *font, box->GetMaxWidth());
  SetElementText(window, "name", CString("\xA7" "F") + name);
  // A type with the key "infantry" looks for "GFX_counter_infantry". When that sprite is missing
  // the icon is left as the layout has it, while the size mark is shown regardless.
  const CString counter = "GFX_counter_" + type.GetKey();
  if (CIcon* icon = window->GetIcon("counter_type");
      icon != nullptr && graphics != nullptr && graphics->FindSpriteType(counter) != nullptr)
  {
    icon->SetSpriteType(counter);
    icon->Show();
  }
  if (CIcon* size = window->GetIcon("counter_size"))
  {
    size->SetFrame(1);
    size->Show();
  }
}

// For the tag "GER", the key "infantry" and model 2 the first try is
// "gfx/models/small/GER_infantry_2.dds", then the same tail after the culture's name. The fallback
// path is returned without a check that the file exists.
CString FindSmallPhoto(const CCountry* country, const CSubUnitDefinition& type, int32_t model, const char* fallback)
{
  const CString tail = "_" + type.GetKey() + "_" + CString(std::to_string(model)) + ".dds";
  const CGraphicalCultureType* culture = country != nullptr ? country->GetGraphicalCulture() : nullptr;
  for (const CString& owner : {country != nullptr ? CString(country->GetCountryTag().GetTag()) : CString(),
                               culture != nullptr ? culture->GetName() : CString()})
    if (const CString photo = "gfx/models/small/" + owner + tail; VirtualFileSystem::Exists(photo))
      return photo;
  return CString("gfx/models/small/") + fallback;
}
