#include "screens/divisiondesigner/templatewindow.h"

#include "core/log.h"
#include "country/country.h"
#include "country/divisiontemplate.h"
#include "gui/fixedwindow.h"
#include "gui/scrollbar.h"
#include "screens/divisiondesigner/divisiondesigner.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/subunitdefinition.h"

namespace
{
struct STip
{
  const char* element;
  const char* first;
  const char* second;
};
constexpr STip TIPS[] = {
    {"custom_unit_button", "TMP_CUSTOM_BUTTON_IRO", "TMP_CUSTOM_BUTTON_IRD"},
    {"template_items", "TMP_IT_ITEMS", nullptr},
    {"unit_money_cost", "TMP_IT_COST", nullptr},
    {"name", "TMP_IT_NAME", nullptr},
    {"total_sof", "BUILD_SOF_IRO", "BUILD_SOF_DRO"},
    {"total_sa", "BUILD_SA_IRO", "BUILD_SA_DRO"},
    {"total_ha", "BUILD_HA_IRO", "BUILD_HA_DRO"},
    {"total_ad", "BUILD_AD_IRO", "BUILD_AD_DRO"},
    {"total_org", "BUILD_ORG_IRO", "BUILD_ORG_DRO"},
    {"total_cw", "BUILD_CW_IRO", "BUILD_CW_DRO"},
    {"total_aa", "BUILD_AA_IRO", "BUILD_AA_DRO"},
    {"total_def", "BUILD_DEF_IRO", "BUILD_DEF_DRO"},
    {"total_tou", "BUILD_TOU_IRO", "BUILD_TOU_DRO"},
    {"total_speed", "BUILD_SPEED_DD_IRO", "BUILD_SPEED_DD_DRO"},
    {"total_sup", "BUILD_SUP_IRO", "BUILD_SUP_DRO"},
    {"total_sc", "BUILD_SC_IRO", "BUILD_SC_DRO"},
};
} // namespace

// --- The item ---

CTemplateItem::CTemplateItem(CInGameScreen* controller, const CDivisionTemplate& division, CTemplateWindow* owner,
                             int32_t index, bool available)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Owner(owner),
      m_Controller(controller), m_Index(index)
{
  CFixedWindow* window = GetWindow();
  CString items;
  for (const CSubUnitDefinition* type : division.GetSubUnits())
    items = items + "\xA3" + type->GetKey() + " ";
  SetElementText(window, "template_items", items);
  SetElementText(window, "name", CString("\xA7" "F") + GetLocalised(division.GetName()));
  m_Bindings.Attach(window, "select", m_SelectObserver);
  if (!available)
    EnableButton(window != nullptr ? window->GetButton("select") : nullptr, false);
}

CTemplateItem::~CTemplateItem() { m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr); }

void CTemplateItem::Select()
{
  if (m_Owner != nullptr && m_Owner->GetDesigner() != nullptr)
    m_Owner->GetDesigner()->LoadTemplate(m_Index);
}

// --- The window ---

CTemplateWindow::CTemplateWindow(CInGameScreen* controller, const CString& windowType, CDivisionDesigner* designer)
    : CReloadableInterface(CDesignerWindow(controller, windowType).GetSourceFile()), m_Window(controller, windowType),
      m_Controller(controller), m_Designer(designer)
{
  CreateAndBind();
}

CTemplateWindow::~CTemplateWindow() { m_Window.Release({"templates_queue"}); }

void CTemplateWindow::CreateAndBind()
{
  if (CFixedWindow* window = m_Window.Create())
    m_Window.GetBindings().Attach(window, "custom_unit_button", m_CustomObserver);
}

bool CTemplateWindow::Reload()
{
  if (GetWindow() == nullptr)
    return false;
  Hide();
  m_Window.Release({"templates_queue"});
  CreateAndBind();
  return true;
}

CGuiListbox* CTemplateWindow::GetList() const
{
  return GetWindow() != nullptr ? GetWindow()->GetListbox("templates_queue") : nullptr;
}

CTemplateItem* CTemplateWindow::FindItem(int32_t index) const
{
  CGuiListbox* list = GetList();
  for (int32_t row = 0; list != nullptr && row < list->GetItemCount(); ++row)
    if (auto* item = dynamic_cast<CTemplateItem*>(list->GetItem(row)); item != nullptr && item->GetTemplateIndex() == index)
      return item;
  return nullptr;
}

void CTemplateWindow::Show()
{
  RebuildList();
  m_Window.ShowInFront();
}

void CTemplateWindow::Hide() { m_Window.Hide(); }

bool CTemplateWindow::IsOpen() const { return m_Window.IsOpen(); }

void CTemplateWindow::RebuildList()
{
  CGuiListbox* list = GetList();
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (list == nullptr)
    return;
  CScrollbar* bar = list->GetScrollbar();
  const int32_t scroll = bar != nullptr ? bar->GetValueThousandths() : -1;
  list->DeleteAllItems();
  if (country != nullptr)
    for (size_t index = 0; index < country->GetSavedTemplates().size(); ++index)
    {
      const CDivisionTemplate& division = *country->GetSavedTemplates()[index];
      if (division.GetSubUnits().empty())
        continue;
      bool available = true;
      for (const CSubUnitDefinition* type : division.GetSubUnits())
      {
        available = country->GetTechnologyStatus().IsUnitAvailable(*type);
        KLOG(LOG_KERNEL_RELEASE) << "Templates: " << GetLocalised(division.GetName()) << " " << type->GetKey() << " "
                                 << (available ? 1 : 0) << std::endl;
        if (!available)
          break;
      }
      list->AddItem(std::make_unique<CTemplateItem>(m_Controller, division, this, static_cast<int32_t>(index), available),
                    false);
    }
  list->Relayout();
  if (bar != nullptr && scroll > -1)
    bar->SetValue(scroll, true, true);
}

void CTemplateWindow::OpenCustomUnit()
{
  if (m_Designer != nullptr)
    m_Designer->OpenPicker();
}

bool CTemplateWindow::GetToolTip(CGuiObject* element, SToolTipText& tip) const
{
  if (element == nullptr)
    return false;
  const CString name = element->GetName();
  for (const STip& row : TIPS)
    if (name == row.element)
    {
      tip.title = GetLocalised(row.first);
      if (row.second != nullptr)
        tip.text = GetLocalised(row.second);
      return true;
    }
  return false;
}
