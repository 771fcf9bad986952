/*
 * Builds the bar's window from the gui, wires its buttons to handlers and turns their clicks into
 * settings on the tools of the screen's graphical map. Reload is the hub: the constructor and a
 * file change both run it, and it takes the old window down before it creates the next. Title and
 * tooltip keep no state here but read the granularity and the highlight list back from the map's
 * tools. m_Window stays null when the gui can't supply the window, and m_Attached remembers which
 * observers have to come off again.
 */
#include "screens/painterbar/painterbar.h"

#include "graphics/torgraphicalmap.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "script/keywords.h"
#include "text/localisedtext.h"

namespace
{
// A free function, because its result is an argument for the base class, which is constructed
// before m_Screen is set. Without a gui or a window type the path is empty.
CString PainterBarFile(const CInGameScreen& screen)
{
  const CGui* gui = screen.GetGui();
  const CGuiType* type = gui != nullptr ? gui->GetType(CPainterBar::WINDOW) : nullptr;
  return type != nullptr ? type->GetSourceFile() : CString();
}

CString Resolved(LocalisedText text) { return text.ToString(GetDisplayGrammar()); }
} // namespace

CPainterBar::CPainterBar(CInGameScreen& screen)
    : CReloadableInterface(PainterBarFile(screen)), m_Screen(screen), m_Abort(this, &CPainterBar::OnAbort),
      m_SelectProvince(this, &CPainterBar::OnSelectProvince), m_SelectRegion(this, &CPainterBar::OnSelectRegion),
      m_SelectCountry(this, &CPainterBar::OnSelectCountry)
{
  // The observers in the initialiser list exist by now, which matters as Reload hands their
  // addresses to the buttons. m_Window is still null, so this first run skips the teardown.
  Reload();
  if (m_Window != nullptr)
    m_Window->SetScope(SCOPE);
}

CPainterBar::~CPainterBar()
{
  // The observers are members of this object, so the buttons must drop them before it is gone.
  DetachAll();
  // The gui is asked first whether it still knows the window, as the pointer alone can't tell if
  // the window was removed elsewhere.
  if (m_Window != nullptr && m_Screen.GetGui() != nullptr && m_Screen.GetGui()->IsKnownObject(m_Window))
    m_Window->Remove();
  m_Window = nullptr;
}

void CPainterBar::Attach(const char* name, CButtonObserverGlue<CPainterBar>& observer)
{
  CButton* button = m_Window != nullptr ? m_Window->GetButton(name) : nullptr;
  // A layout without this button is accepted: nothing is recorded, so DetachAll has nothing to
  // undo for it.
  if (button == nullptr)
    return;
  button->AddObserver(&observer);
  m_Attached.push_back({button, &observer});
}

void CPainterBar::DetachAll()
{
  CGui* gui = m_Screen.GetGui();
  // A button the gui no longer knows is not touched; its record is just dropped. The clear
  // afterwards makes a second call do nothing.
  for (const SAttached& attached : m_Attached)
    if (gui != nullptr && gui->IsKnownObject(attached.button))
      attached.button->RemoveObserver(attached.observer);
  m_Attached.clear();
}

bool CPainterBar::Reload()
{
  if (m_Window != nullptr)
  {
    if (m_Window->IsVisible())
      Hide();
    // Must run before Remove, while the gui still knows the buttons.
    DetachAll();
    m_Window->Remove();
    m_Window = nullptr;
  }
  CGui* gui = m_Screen.GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(WINDOW) : nullptr;
  // Still reported as true; Show, Hide and IsVisible cope with the null window.
  if (m_Window == nullptr)
    return true;
  // The new window starts hidden whatever the old one was, so a reload closes an open bar until
  // Show is called.
  m_Window->Hide();
  Attach("btn_abort", m_Abort);
  Attach("sel_province", m_SelectProvince);
  Attach("sel_region", m_SelectRegion);
  Attach("sel_country", m_SelectCountry);
  m_Window->SetMoveable(true);
  UpdateTitle();
  HideSelectors();
  return true;
}

void CPainterBar::Show()
{
  if (m_Window != nullptr)
    m_Window->Show();
}

void CPainterBar::Hide()
{
  if (m_Window != nullptr)
    m_Window->Hide();
}

bool CPainterBar::IsVisible() const { return m_Window != nullptr && m_Window->IsVisible(); }

void CPainterBar::HideSelectors()
{
  // "sel_area" is in this list though Reload attaches no observer to it.
  for (const char* name : {"sel_province", "sel_region", "sel_area", "sel_country"})
    ShowElement(m_Window != nullptr ? m_Window->GetButton(name) : nullptr, false);
}

void CPainterBar::UpdateTitle()
{
  CTorGraphicalMap* map = m_Screen.GetGraphicalMap();
  // Without a map -1 stands in. A granularity that is neither province nor region leaves the
  // effect at "-".
  const int32_t granularity = map != nullptr ? map->GetTools().GetGranularity() : -1;
  LocalisedText title = GetText(TEXT_TAG, CString("PAINTERBAR_TITLE"));
  CString effect("-");
  if (granularity == CMapTools::GRANULARITY_PROVINCE)
    effect = Resolved(GetText(TEXT_TAG, CString("PROVINCE")));
  else if (granularity == CMapTools::GRANULARITY_REGION)
    effect = Resolved(GetText(TEXT_TAG, CString("REGION")));
  title.SetArgument(CString("EFFECT"), effect);
  SetElementText(m_Window, "pbar_title", title.ToString(GetDisplayGrammar()));
}

void CPainterBar::OnAbort()
{
  if (CTorGraphicalMap* map = m_Screen.GetGraphicalMap())
  {
    map->GetTools().SetActive(false);
    map->GetTools().SetKeyword(KEYWORD_NONE, 0);
  }
  // Outside the map check, so the bar closes even when there is no map.
  Hide();
}

void CPainterBar::OnSelectProvince()
{
  if (CTorGraphicalMap* map = m_Screen.GetGraphicalMap())
    map->GetTools().SetGranularity(CMapTools::GRANULARITY_PROVINCE);
  // Has to follow SetGranularity, since the title is worked out from the value the map's tools now
  // hold.
  UpdateTitle();
}

void CPainterBar::OnSelectRegion()
{
  if (CTorGraphicalMap* map = m_Screen.GetGraphicalMap())
    map->GetTools().SetGranularity(CMapTools::GRANULARITY_REGION);
  UpdateTitle();
}

void CPainterBar::OnSelectCountry() { UpdateTitle(); }

SToolTipText CPainterBar::GetToolTip(const CGuiObject* element) const
{
  SToolTipText result;
  if (element == nullptr)
    return result;
  const CString& name = element->GetName();
  const std::pair<const char*, const char*> selectors[] = {{"sel_province", "PBAR_SEL_PROVINCE"},
                                                           {"sel_region", "PBAR_SEL_REGION"},
                                                           {"sel_area", "PBAR_SEL_AREA"},
                                                           {"sel_country", "PBAR_SEL_COUNTRY"}};
  for (const auto& [button, key] : selectors)
    if (name == button)
      result.title = Resolved(GetText(TEXT_TAG, CString(key)));
  if (name == "pbar_title")
  {
    CTorGraphicalMap* map = m_Screen.GetGraphicalMap();
    // Three highlighted entries give "3"; an empty list or no map gives 0, which the title's
    // tooltip shows as "-".
    const size_t count = map != nullptr ? map->GetTools().GetHighlightList().size() : 0;
    LocalisedText text = GetText(TEXT_TAG, CString("PBAR_TITLE"));
    text.SetArgument(CString("ITEM"), count >= 1 ? CString(static_cast<int32_t>(count)) : CString("-"));
    result.title = text.ToString(GetDisplayGrammar());
  }
  return result;
}
