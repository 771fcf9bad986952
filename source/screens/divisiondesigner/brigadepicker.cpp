/*
 * Fills the picker's list and answers for its columns. A sort click picks a comparator,
 * RebuildList walks the country's types in that order and makes a row for each one that passes the
 * filter, and a row's button hands its type to the designer, which keeps the selection. Rows exist
 * only between Show and Hide; a reload drops the window and binds a new one.
 */
#include "screens/divisiondesigner/brigadepicker.h"

#include "combat/battletext.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "scene/graphics.h"
#include "screens/divisiondesigner/divisiondesigner.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unittypetexts.h"

#include <string>

namespace
{
// The value columns, whose tooltip is the same on every row.
struct SColumn
{
  const char* element;
  const char* key;
};
// The element names are the ones the entry's constructor fills and GetToolTip compares with, so a
// column renamed in one place must be renamed in the other.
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
  ShowBrigadeNameAndCounter(window, type);
  // Without a player country the row still has its name, counter and button, but its value columns
  // are not filled.
  const CCountry* country = GetPlayerCountry(controller);
  if (country == nullptr)
    return;
  // The columns show the type as the country would build it, while m_Type stays the database type,
  // which is what Select hands over.
  const CEffectiveUnitType built(*country, type);
  const CSubUnitDefinition& effective = built.Get();
  // The literal is split because F is a hex digit: written together, the escape would swallow it.
  // Softness is a fraction in thousandths, so raw 330 times 100 gives raw 33000, which shows as
  // 33%.
  const auto set = [window](const char* element, const CString& text)
  { SetElementText(window, element, CString("\xA7" "F") + text); };
  set("str", FormatManpower(effective.GetMaxManpowerStrength()));
  set("org", CString(effective.GetDefaultOrganisation(), 0));
  set("cw", CString(effective.GetCombatWidth(), 2));
  set("sa", CString(effective.GetSoftAttack(), 0));
  set("ha", CString(effective.GetHardAttack(), 0));
  set("aa", CString(effective.GetAirAttack(), 0));
  set("def", CString(effective.GetDefensiveness(), 0));
  set("ad", CString(effective.GetAirDefence(), 0));
  set("tou", CString(effective.GetToughness(), 0));
  set("sup", CString(effective.GetSuppression(), 0));
  set("sof", CString(CFixedPoint::FromSaturatedRaw(int64_t{effective.GetSoftness().GetRaw()} * 100), 0) + "%");
  set("speed", GetSpeedText(effective));
  set("sc", CString(effective.GetSupplyConsumption(), 2));
  set("fc", CString(effective.GetFuelConsumption(), 2));
  set("time", CString(std::to_string(country->GetBuildTime(&effective, built.GetLevelSum()))));
  set("perday", CString(effective.GetUnitMoneyCost(), 0));
}

// The observer is a member of the row, so the button has to let go of it before the row is gone.
CPossibleBrigadeEntry::~CPossibleBrigadeEntry()
{
  m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr);
}

// The designer keeps this pointer in its selection after the row is deleted, so the type must
// outlive the row.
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
  // The base class needs the layout file before m_Window exists, hence the temporary
  // CDesignerWindow in the initialiser list; it only looks the type up and makes no window.
  CreateAndBind();
}

CBrigadePicker::~CBrigadePicker() { m_Window.Release({"queue"}); }

// The sort buttons share one observer, and SortBy tells them apart by the clicked button's name.
void CBrigadePicker::CreateAndBind()
{
  CFixedWindow* window = m_Window.Create();
  if (window == nullptr)
    return;
  for (const SBrigadeSortKey& key : GetBrigadePickerSortKeys())
    m_Window.GetBindings().Attach(window, key.button, m_SortObserver);
  m_Window.GetBindings().Attach(window, "close_picker", m_CloseObserver);
}

// Hide deletes the rows first, so Release needs no list names here. The new window starts hidden
// and empty, and an open picker is therefore closed until the next Show.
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
  // Emptied before the country is looked up, so that without a country the list is blank and not
  // left with old rows.
  list->DeleteAllItems();
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (country == nullptr)
    return;
  // Sorted by the values the country's technology gives the types; each listed by its database type.
  ForEachSortedType(
      *country, *m_Comparator,
      [country](const CSubUnitDefinition& type)
      { return type.IsLand() && type.IsBuildable() && country->GetTechnologyStatus().IsUnitAvailable(type); },
      [](const CSubUnitDefinition&) { return true; },
      [&](const CSubUnitDefinition& type)
      { list->AddItem(std::make_unique<CPossibleBrigadeEntry>(m_Controller, type, m_Designer), false); });
  list->Relayout();
}

void CBrigadePicker::SortBy(CButton* button)
{
  const int32_t key = button != nullptr ? FindBrigadeSortKey(GetBrigadePickerSortKeys(), button->GetName()) : -1;
  if (key < 0)
    return;
  // The key also indexes m_Toggles, so the sort key table must not outgrow KEY_COUNT. A key's
  // first click makes its comparator with false and stores true, the second makes it with true and
  // stores false; the other keys keep their directions.
  bool& toggle = m_Toggles[static_cast<size_t>(key)];
  m_Comparator = GetBrigadePickerSortKeys()[static_cast<size_t>(key)].make(toggle);
  toggle = !toggle;
  RebuildList();
}

void CBrigadePicker::Close()
{
  if (m_Designer != nullptr)
    m_Designer->ClosePicker();
}

// The tip is left untouched when no column matches, so the caller can go on searching with the
// same one.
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
