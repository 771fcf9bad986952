/*
 * Runs the resource toolbar and writes its edits. Goods buttons, the step buttons and the typed
 * quantity all end in SetQuantity, which updates the bar, then the province and its history file
 * through SetResourceGoods, then the map. Refresh works the other way, taking the good and
 * quantity from a newly selected province. The window can be rebuilt at any time by Reload, so the
 * methods look its elements up by name and accept that it is missing. Show and Hide share a flag
 * that keeps the map mode's push and pop paired.
 */
#include "screens/resourcebar/resourcebar.h"

#include "core/exception.h"
#include "core/log.h"
#include "country/country.h"
#include "economy/economygoods.h"
#include "economy/provinceeconomy.h"
#include "files/filestream.h"
#include "files/virtualfilesystem.h"
#include "graphics/provincemanager.h"
#include "graphics/torgraphicalmap.h"
#include "gui/button.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "history/provincehistory.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/resourcebar/resourcebarentry.h"
#include "screens/topbar.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace
{
// Names the file that declares the window type, which the base class is given at construction. It
// is empty when there is no GUI or the type is unknown.
CString ResourceBarFile(const CInGameScreen& screen)
{
  const CGui* gui = screen.GetGui();
  const CGuiType* type = gui != nullptr ? gui->GetType(CResourceBar::WINDOW) : nullptr;
  return type != nullptr ? type->GetSourceFile() : CString();
}

// The province's first produced good; null without one.
const CEconomyGood* FirstResource(const CProvince& province)
{
  const auto& resources = province.GetProvinceEconomy().GetResources();
  return resources.empty() ? nullptr : resources.front().get();
}

// Colour codes placed inside a text, each the byte 0xA7 and a letter. WHITE follows a coloured
// name so that the colour does not run into the text after it.
const CString GREEN = CString("\xA7") + "G";
const CString WHITE = CString("\xA7") + "W";
const CString YELLOW = CString("\xA7") + "Y";
} // namespace

bool SetResourceGoods(CProvince& province, const CEconomyGoodsTemplate& goods, CFixedPoint amount)
{
  // The province in play changes before the file is tried, so a false result still leaves the new
  // good and amount in force.
  province.GetProvinceEconomy().SetOnlyResource(&goods, amount);
  const CString& path = province.GetHistoryFile();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (path.IsEmpty() || state == nullptr)
    return false;
  const CTorDate now = state->GetCurrentDate();
  // The hour of the day is taken off, giving the day's first hour: at hour 50 with hour of day 2,
  // the change is dated hour 48.
  const CTorDate today = CTorDate::FromHours(now.GetHours() - now.GetHourOfDay());
  try
  {
    // The file as it stands (the user folder's copy first), today's goods changes left out, today's added.
    CProvinceHistory history(&province);
    {
      // The inner scope destroys the reader before the same path is opened for writing further
      // down.
      ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
      history.ReadFile(reader);
    }
    std::vector<std::unique_ptr<CHistoryEntry>> entries = history.TakeEntries();
    // Whole days are compared, so a goods change at any hour of today is dropped. Stepping from 1
    // to 2 to 3 on one day therefore leaves a single entry, of 3, while entries of other days or
    // keywords are kept.
    for (std::unique_ptr<CHistoryEntry>& entry : entries)
      if (!(entry->GetKeyword() == KEYWORD_ECONOMY_GOODS && entry->GetDate().GetTotalDays() == today.GetTotalDays()))
        history.AddEntry(std::move(entry));
    auto change = std::make_unique<CEconomyGoodChange>(&province, goods);
    change->SetValue(amount);
    change->SetDate(today);
    history.AddEntry(std::move(change));
    ScriptWriter writer(new VirtualFile(path, FileStream::TYPE_TEXT, true), true);
    history.WriteMembers(writer);
  }
  catch (const CException& exception)
  {
    KLOG(LOG_ERROR) << "Could not write the history file " << path << ": " << exception.GetDescription() << std::endl;
    return false;
  }
  return true;
}

CResourceBar::CResourceBar(CInGameScreen& screen)
    : CReloadableInterface(ResourceBarFile(screen)), m_Screen(screen), m_Abort(this, &CResourceBar::OnAbort),
      m_Increase(this, &CResourceBar::OnIncrease), m_Decrease(this, &CResourceBar::OnDecrease),
      m_Statistics(this, &CResourceBar::OnStatistics),
      m_TextObserver(this, &CResourceBar::OnTextReserved, &CResourceBar::OnTextChanged,
                     &CResourceBar::OnQuantityTyped)
{
  Reload();
  if (m_Window != nullptr)
    m_Window->SetScope(SCOPE);
}

CResourceBar::~CResourceBar()
{
  // The observers are members of this object, so they must leave the window's elements before it
  // dies. The window itself is touched only while the GUI still knows it.
  DetachAll();
  if (m_Window != nullptr && m_Screen.GetGui() != nullptr && m_Screen.GetGui()->IsKnownObject(m_Window))
  {
    ClearGoodsList();
    m_Window->Remove();
  }
  m_Window = nullptr;
}

void CResourceBar::ClearGoodsList()
{
  // The rows name the screen, which goes before the GUI manager: they go while it stands.
  if (CGuiListbox* list = m_Window != nullptr ? m_Window->GetListbox("resources_box") : nullptr)
    list->DeleteAllItems();
}

void CResourceBar::DetachAll()
{
  CGui* gui = m_Screen.GetGui();
  m_Bindings.DetachAll(gui);
  // The flag makes a second call harmless: the text observer is removed only if Reload attached it
  // to the present window.
  if (m_TextAttached && m_Window != nullptr && gui != nullptr && gui->IsKnownObject(m_Window))
    if (CEditBox* edit = m_Window->GetEditBox("resource_qty"))
      edit->GetBuffer().RemoveObserver(&m_TextObserver);
  m_TextAttached = false;
}

bool CResourceBar::Reload()
{
  // An old window is taken down in order: Hide gives the map mode back, the observers and rows go
  // while their elements exist, and only then is the window removed.
  if (m_Window != nullptr)
  {
    if (m_Window->IsVisible())
      Hide();
    DetachAll();
    ClearGoodsList();
    m_Window->Remove();
    m_Window = nullptr;
  }
  CGui* gui = m_Screen.GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(WINDOW) : nullptr;
  // Without a GUI or the window type the bar stays without a window, and the other methods check
  // for that.
  if (m_Window == nullptr)
    return true;
  // A new window starts hidden and without goods rows; Show fills them.
  m_Window->Hide();
  m_Bindings.Attach(m_Window, "btn_abort", m_Abort);
  m_Bindings.Attach(m_Window, "qty_inc", m_Increase);
  m_Bindings.Attach(m_Window, "qty_dec", m_Decrease);
  m_Bindings.Attach(m_Window, "statview", m_Statistics);
  m_Window->SetMoveable(true);
  SetTitle(CString());
  if (CEditBox* edit = m_Window->GetEditBox("resource_qty"))
  {
    edit->GetBuffer().AddObserver(&m_TextObserver);
    m_TextAttached = true;
    edit->Clear("0");
    edit->UpdateDisplay();
  }
  return true;
}

bool CResourceBar::Show()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state != nullptr && state->IsMultiplayer())
  {
    KLOG(LOG_KERNEL_RELEASE) << "The resource toolbar edits the game directly: not in a network game" << std::endl;
    return false;
  }
  if (m_Window != nullptr)
    m_Window->Show();
  FillGoodsList();
  SetTitle(CString());
  // A second Show while the bar is open pushes nothing, so that one Hide is enough to restore the
  // earlier mode.
  if (!m_ModePushed)
  {
    m_Screen.PushMapMode();
    m_ModePushed = true;
  }
  m_Screen.SelectMapMode(MAP_MODE);
  return true;
}

void CResourceBar::Hide()
{
  if (m_Window != nullptr)
    m_Window->Hide();
  if (m_ModePushed)
  {
    // Cleared before the pop, so a Hide reached again from there would not pop a second mode.
    m_ModePushed = false;
    m_Screen.PopMapMode();
  }
}

bool CResourceBar::IsVisible() const { return m_Window != nullptr && m_Window->IsVisible(); }

void CResourceBar::FillGoodsList()
{
  CGuiListbox* list = m_Window != nullptr ? m_Window->GetListbox("resources_box") : nullptr;
  if (list == nullptr)
    return;
  // Starts from an empty list, so repeated calls do not double the rows. With 10 templates,
  // indices 1 to 8 get a button; with 20, the limit of 13 applies and indices 1 to 13 do.
  ClearGoodsList();
  const CEconomyGoodsTemplateDataBase& goods = *CEconomyGoodsTemplateDataBase::GetInstance();
  // Neither the null template nor the last one gets a button.
  for (int32_t index = 1; index <= MAX_GOODS_BUTTONS && index < goods.GetTemplateCount() - 1; ++index)
    list->AddItem(std::make_unique<CResourceBarEntry>(m_Screen, *this, *goods.GetTemplate(index)), true);
}

void CResourceBar::SetTitle(const CString& text)
{
  SetElementText(m_Window, "rbar_title",
                 GetText(TEXT_TAG, CString("RESTOOLBAR_TITLE")).ToString(GetDisplayGrammar()) + text);
}

void CResourceBar::ShowQuantity()
{
  CEditBox* edit = m_Window != nullptr ? m_Window->GetEditBox("resource_qty") : nullptr;
  if (edit == nullptr)
    return;
  const CString text(m_Quantity, 2);
  // The box's text is replaced only when it differs from the quantity's own text.
  if (edit->GetText() != text)
    edit->Clear(text);
  edit->UpdateDisplay();
}

void CResourceBar::Refresh()
{
  const CProvince* province = m_Screen.GetSelectedProvince();
  const CEconomyGoodsTemplateDataBase& goods = *CEconomyGoodsTemplateDataBase::GetInstance();
  CString text;
  // The good and quantity are read once per newly selected province, not every frame, so they do
  // not overwrite what is being typed. With nothing selected the last province is remembered, and
  // selecting it again keeps the bar's values.
  if (province != nullptr && province != m_LastProvince)
  {
    m_LastProvince = province;
    if (const CEconomyGood* resource = FirstResource(*province))
    {
      text = ": " + GREEN + resource->GetTemplate()->GetLocalisedName() + WHITE;
      m_SelectedGood = resource->GetTemplate()->GetIndex();
      m_Quantity = resource->GetAmount();
    }
    else
    {
      m_SelectedGood = 0;
      m_Quantity = CFixedPoint();
    }
    ShowQuantity();
    SetTitle(text);
  }
  // Replaces the text built above: the final title carries the province's name in yellow, then the
  // chosen good in green.
  if (province != nullptr)
    text = YELLOW + province->GetName() + WHITE;
  if (m_SelectedGood != 0)
    text += ": " + GREEN + goods.GetTemplate(m_SelectedGood)->GetLocalisedName() + WHITE;
  SetTitle(text);
  if (province == nullptr)
    return;
  // Only the first good of each owned province counts. If two provinces lead with the chosen good
  // at 2 and 1.5 and a third leads with another good, the total is 3.5. It stays zero without an
  // owner or a chosen good.
  CFixedPoint total;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountry* owner = province->GetOwner().IsValid() ? province->GetOwner().GetCountry() : nullptr;
  if (owner != nullptr && state != nullptr && m_SelectedGood != 0)
    for (const int32_t id : owner->GetOwnedProvinces())
      if (const CProvince* owned = state->GetProvince(id))
        if (const CEconomyGood* resource = FirstResource(*owned);
            resource != nullptr && resource->GetTemplate()->GetIndex() == m_SelectedGood)
          total += resource->GetAmount();
  SetElementText(m_Window, "total_qty", CString("Country total: ") + CString(total, 2));
}

void CResourceBar::SetQuantity(CFixedPoint quantity)
{
  CProvince* province = m_Screen.GetSelectedProvince();
  const CEconomyGoodsTemplate* goods = CEconomyGoodsTemplateDataBase::GetInstance()->GetTemplate(m_SelectedGood);
  // Index 0 means that no good is chosen. Returning here leaves the quantity, the box and the
  // province as they were.
  if (province == nullptr || m_SelectedGood == 0 || goods == nullptr)
    return;
  m_Quantity = quantity;
  ShowQuantity();
  SetResourceGoods(*province, *goods, quantity);
  // The province already holds the new good by now, so the refreshed map mode and the icon show
  // the edited state.
  m_Screen.FlagCountryRefresh(MAP_MODE);
  if (CTorGraphicalMap* map = m_Screen.GetGraphicalMap())
    if (CProvinceGraphics* entry = map->GetProvinceManager().Get(province->GetId()))
      entry->UpdateResourceIcons(map, CProvinceGraphics::GetCurrentViewer());
}

void CResourceBar::SelectGood(const CEconomyGoodsTemplate& goods)
{
  if (m_Screen.GetSelectedProvince() == nullptr)
    return;
  // Must be set before SetQuantity, which reads the chosen good from this member and does nothing
  // while it is 0.
  m_SelectedGood = goods.GetIndex();
  SetQuantity(CFixedPoint(1));
}

void CResourceBar::OnIncrease() { SetQuantity(m_Quantity + CFixedPoint(1)); }

void CResourceBar::OnDecrease()
{
  if (m_Quantity > CFixedPoint())
    SetQuantity(m_Quantity - CFixedPoint(1));
}

// Reads "  -12abc" as -12 and "2.75" as 2, since reading stops at the first character that is not
// a digit.
int32_t CResourceBar::ParseWholeNumber(const CString& text)
{
  const char* c = text.GetCharPtr();
  while (*c == ' ' || *c == '\t')
    ++c;
  bool negative = false;
  // Either sign is stepped over, but only a minus sets the flag.
  if (*c == '+' || *c == '-')
    negative = *c++ == '-';
  // Held within the fixed point's whole units, which the quantity is counted in.
  constexpr int64_t LARGEST = 2147483;
  // The cap is applied at each digit, so a long run of digits cannot overflow: 9999999 becomes
  // 2147483. In thousandths that is 2147483000, still below the 32-bit limit of 2147483647.
  int64_t value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*c)) != 0; ++c)
    value = std::min(value * 10 + (*c - '0'), LARGEST);
  return static_cast<int32_t>(negative ? -value : value);
}

void CResourceBar::OnQuantityTyped()
{
  CEditBox* edit = m_Window != nullptr ? m_Window->GetEditBox("resource_qty") : nullptr;
  // SetQuantity writes the number it accepted back into the box. Without a selected province or a
  // chosen good it returns earlier, and the typed text stays.
  if (edit != nullptr)
    SetQuantity(CFixedPoint(ParseWholeNumber(edit->GetText())));
}

void CResourceBar::OnAbort()
{
  if (CTorGraphicalMap* map = m_Screen.GetGraphicalMap())
    map->GetTools().SetActive(false);
  Hide();
}

void CResourceBar::OnStatistics()
{
  if (CTopBar* bar = m_Screen.GetTopBar())
    bar->ShowLedgerPage(RESOURCES_LEDGER_PAGE);
}

SToolTipText CResourceBar::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  const CGuiListbox* list = m_Window != nullptr ? m_Window->GetListbox("resources_box") : nullptr;
  if (list == nullptr || element == nullptr)
    return tip;
  // The element may be any part of a row, so each row is asked whether it contains it. An element
  // outside the rows gets an empty tip.
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
    if (const auto* entry = dynamic_cast<const CResourceBarEntry*>(list->GetItem(index));
        entry != nullptr && entry->Contains(element))
    {
      tip = SToolTipText();
      tip.title = entry->GetGoods().GetLocalisedName();
    }
  return tip;
}
