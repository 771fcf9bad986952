#include "screens/divisiondesigner/brigadepicker.h"

#include "country/country.h"
#include "gui/fixedwindow.h"
#include "screens/divisiondesigner/divisiondesigner.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The value columns, whose tooltip is the same on every row.
struct SColumn
{
  const char* element;
  const char* key;
};
constexpr SColumn COLUMNS[] = {
    {"str", "BUILD_STR_IRO"}, {"org", "ORGANIZATION"},   {"cw", "BUILD_CW_IRO"},       {"sa", "SOFT_ATTACK"},
    {"ha", "HARD_ATTACK"},    {"aa", "AIR_ATTACK"},      {"def", "DEFENSIVENESS"},     {"tou", "TOUGHNESS"},
    {"ad", "AIR_DEFENCE"},    {"sof", "SOFTNESS"},       {"speed", "SPEED"},           {"sup", "SUPPRESSION"},
    {"sc", "SUPPLY_CONSUMPTION"}, {"fc", "FUEL_CONSUMPTION"}, {"perday", "BUILD_PERDAY_DD_IRO"}, {"time", "TIME"},
};
} // namespace

// --- The entry ---

CPossibleBrigadeEntry::CPossibleBrigadeEntry(CInGameScreen* controller, const CSubUnitDefinition& type,
                                             CDivisionDesigner* designer)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE),
      m_Controller(controller), m_Type(type), m_Designer(designer)
{
  CFixedWindow* window = GetWindow();
  m_Bindings.Attach(window, "select", m_SelectObserver);
  SetElementText(window, "name", CString("\xA7" "F") + type.GetName());
  const CCountry* country = GetPlayerCountry(controller);
  SetElementText(window, "cw", CString(type.GetCombatWidth(), 2));
  SetElementText(window, "sa", CString(type.GetSoftAttack(), 0));
  SetElementText(window, "ha", CString(type.GetHardAttack(), 0));
  SetElementText(window, "def", CString(type.GetDefensiveness(), 0));
  if (country != nullptr)
    SetElementText(window, "time", CString(std::to_string(country->GetBuildTime(&type, 0))));
  SetElementText(window, "perday", CString(type.GetUnitMoneyCost(), 0));
}

CPossibleBrigadeEntry::~CPossibleBrigadeEntry()
{
  m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr);
}

void CPossibleBrigadeEntry::Select()
{
  if (m_Designer != nullptr)
    m_Designer->AddBrigade(&m_Type);
}

// --- The picker ---

CBrigadePicker::CBrigadePicker(CInGameScreen* controller, const CString& windowType, CDivisionDesigner* designer)
    : CReloadableInterface(CDesignerWindow(controller, windowType).GetSourceFile()), m_Window(controller, windowType),
      m_Controller(controller), m_Designer(designer)
{
  CreateAndBind();
}

CBrigadePicker::~CBrigadePicker() { m_Window.Release({"queue"}); }

void CBrigadePicker::CreateAndBind()
{
  if (CFixedWindow* window = m_Window.Create())
    m_Window.GetBindings().Attach(window, "close_picker", m_CloseObserver);
}

bool CBrigadePicker::Reload()
{
  Hide();
  m_Window.Release();
  CreateAndBind();
  return true;
}

CGuiListbox* CBrigadePicker::GetList() const { return GetWindow() != nullptr ? GetWindow()->GetListbox("queue") : nullptr; }

void CBrigadePicker::Show()
{
  RebuildList();
  m_Window.ShowInFront();
}

void CBrigadePicker::Hide()
{
  if (CGuiListbox* list = GetList())
    list->DeleteAllItems();
  m_Window.Hide();
}

bool CBrigadePicker::IsOpen() const { return m_Window.IsOpen(); }

void CBrigadePicker::RebuildList()
{
  CGuiListbox* list = GetList();
  if (list == nullptr)
    return;
  list->DeleteAllItems();
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (country == nullptr)
    return;
  const CSubUnitDataBase& database = *GetSubUnitDataBase();
  std::vector<const CSubUnitDefinition*> types;
  for (int32_t index = 0; index < database.GetCount(); ++index)
    if (const CSubUnitDefinition* type = database.GetSubUnitByIndex(index);
        type != nullptr && type->IsLand() && type->IsBuildable() && country->GetTechnologyStatus().IsUnitAvailable(*type))
      types.push_back(type);
  // Highest priority first; equal ones in the database's order.
  std::stable_sort(types.begin(), types.end(), [](const CSubUnitDefinition* a, const CSubUnitDefinition* b)
                   { return a->GetPriority() > b->GetPriority(); });
  for (const CSubUnitDefinition* type : types)
    list->AddItem(std::make_unique<CPossibleBrigadeEntry>(m_Controller, *type, m_Designer), false);
  list->Relayout();
}

void CBrigadePicker::Close()
{
  if (m_Designer != nullptr)
    m_Designer->ClosePicker();
}

bool CBrigadePicker::GetToolTip(CGuiObject* element, SToolTipText& tip) const
{
  if (element == nullptr)
    return false;
  const CString name = element->GetName();
  for (const SColumn& column : COLUMNS)
    if (name == column.element)
    {
      tip.title = GetLocalised(column.key);
      return true;
    }
  return false;
}
