/*
 * Builds the rows of a pop-up list, where each row's button runs an action, and sizes, places and
 * closes the window around them. A click reaches OnClick through the row's observer, which calls
 * Execute if the row is enabled. The reload and redeploy actions mark their row as chosen, and
 * UpdateRightClickMenu hides the window when it next finds such a row. The window functions return
 * without effect when the menu or its "options" list is missing.
 */
#include "graphics/maprightclickmenu.h"

#include "app/reloadregistry.h"
#include "combat/combat.h"
#include "commands/redeploycommand.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/listbox.h"
#include "gui/fixedwindow.h"
#include "gui/packedposition.h"
#include "province/province.h"
#include "net/session.h"
#include "text/localisedtext.h"

CRightClickItem::CRightClickItem(CGui* gui, const CString& text)
    : CStandardlistboxItem(gui, 0, ENTRY_TEMPLATE), m_Observer(this, &CRightClickItem::OnClick)
{
  if (CButton* button = GetButton())
  {
    button->SetText(text);
    button->AddObserver(&m_Observer);
  }
}

// The observer is a member of this row, so it must leave the button before it is destroyed, or the
// button would keep a dangling pointer.
CRightClickItem::~CRightClickItem()
{
  if (CButton* button = GetButton())
    button->RemoveObserver(&m_Observer);
}

CButton* CRightClickItem::GetButton() const { return GetWindow() != nullptr ? GetWindow()->GetButton("button") : nullptr; }

void CRightClickItem::UpdateButton()
{
  CButton* button = GetButton();
  if (button == nullptr)
    return;
  if (IsEnabled())
    button->Enable();
  else
    button->Disable();
}

// Asks IsEnabled again at the click, because the button's look dates from the last UpdateButton.
void CRightClickItem::OnClick()
{
  if (IsEnabled())
    Execute();
}

CRightClickCloseItem::CRightClickCloseItem(CGui* gui)
    : CRightClickItem(gui, GetText(TEXT_TAG, "CLOSE").ToString(GetDisplayGrammar()))
{
}

CRightClickReloadItem::CRightClickReloadItem(CGui* gui, const CString& file)
    : CRightClickItem(gui, CString("Reload: ") + file), m_File(file)
{
}

void CRightClickReloadItem::Execute()
{
  // Marked before the reload, which gets its own copy of the name, so nothing of this row is
  // needed once the reload has begun.
  SetChosen();
  ReloadChangedFile(CString(m_File));
}

void UpdateRightClickMenu(CFixedWindow* menu)
{
  CGuiListbox* options = menu != nullptr ? menu->GetListbox("options") : nullptr;
  if (options == nullptr)
    return;
  bool chosen = false;
  // Refreshes the remaining rows even after a chosen one is found, and hides the menu only when
  // the loop is done.
  for (int32_t index = 0; index < options->GetItemCount(); ++index)
    if (auto* item = dynamic_cast<CRightClickItem*>(options->GetItem(index)))
    {
      item->OnRefresh();
      chosen = chosen || item->IsChosen();
    }
  if (chosen)
    menu->Hide();
}

void ShowRightClickMenu(CFixedWindow* menu, int32_t margin)
{
  CGuiListbox* options = menu != nullptr ? menu->GetListbox("options") : nullptr;
  if (options == nullptr)
    return;
  // The added row guarantees that GetItem(0) exists. Each call adds another such row, so the list
  // must be filled afresh beforehand.
  options->AddItem(std::make_unique<CRightClickCloseItem>(menu->GetGui()), true);
  const uint32_t first = options->GetItem(0)->GetSize();
  const int32_t count = options->GetItemCount();
  // Leaves one row's height spare: 3 rows of 200 by 24 with margin 10 give 220 by (3 + 1) * 24 +
  // 10 = 106.
  menu->SetWindowSize(PackPosition(PackedX(first) + 20, (count + 1) * PackedY(first) + margin));
  menu->Show();
  options->Show();
}

void PlaceRightClickMenu(CFixedWindow* menu, CPoint<int32_t> at, CPoint<int32_t> screen)
{
  CGuiListbox* options = menu != nullptr ? menu->GetListbox("options") : nullptr;
  if (options == nullptr)
    return;
  int32_t width = 0;
  int32_t height = 0;
  if (options->GetItemCount() > 0)
  {
    const uint32_t first = options->GetItem(0)->GetSize();
    width = PackedX(first);
    height = options->GetItemCount() * PackedY(first);
  }
  // Flips the menu to the other side of the point when it would cross the screen edge: x 1850 with
  // width 200 on a 1920 screen becomes 1640. The height includes the closing row only if
  // ShowRightClickMenu has already run.
  if (at.x + width > screen.x)
    at.x -= width + 10;
  if (at.y + height > screen.y)
    at.y -= height + 10;
  menu->SetPosition(PackPosition(at.x, at.y));
}

CRightClickRedeployItem::CRightClickRedeployItem(CGui* gui, CSession* session, const CCountryTag& player,
                                                 const CString& text, const CString& buildingKey, int32_t count,
                                                 CProvince* province)
    : CRightClickItem(gui, text), m_Session(session), m_Player(player), m_BuildingKey(buildingKey), m_Count(count),
      m_Province(province)
{
}

void CRightClickRedeployItem::Execute()
{
  // Set even when the session or province is null, so the menu closes though no command is posted.
  SetChosen();
  // The command checks the levels and the owner where it runs: the menu may have stood open while they changed.
  if (m_Session != nullptr && m_Province != nullptr)
    m_Session->PostCommand(
        std::make_unique<CRedeployBuildingCommand>(m_Player, m_Province->GetId(), m_BuildingKey, m_Count));
}

// Goes by who controls the province, not who owns it. Manpower below 1 refuses only entries that
// need it, and a land battle refuses them all.
bool CanBuildUnitIn(const CCountry& country, const CProvince& province, const CBuildableEntry& entry)
{
  if (province.GetController().GetIndex() != country.GetCountryTag().GetIndex())
    return false;
  if (entry.NeedsManpower() && country.GetManpower() < CFixedPoint(1))
    return false;
  return !province.HasCombat(CCombat::KIND_LAND);
}

CRightClickBuildUnitsItem::CRightClickBuildUnitsItem(CGui* gui, const CCountryTag& player,
                                                     const CBuildableEntry& entry, const CProvince& province)
    : CRightClickItem(gui, entry.GetDisplayName()), m_Player(player), m_Entry(entry), m_Province(province)
{
}

bool CRightClickBuildUnitsItem::IsEnabled() const
{
  // Looks the country up from the tag at each call, so the row follows its current state; no
  // country means disabled.
  const CCountry* country = m_Player.GetCountry();
  return country != nullptr && CanBuildUnitIn(*country, m_Province, m_Entry);
}
