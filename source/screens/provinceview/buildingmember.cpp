/*
 * Runs one building row: the constructor picks a shortcut letter and binds the icon, Refresh
 * redraws the icon's state and the pips from the province, and the click handlers post session
 * commands or open a screen. Levels are raw fixed-point values in thousandths, so 1000 is one
 * whole level. The handlers do not change the province themselves; a later Refresh shows what the
 * commands did. The pips, the pick-up and the tooltip need a province from SetProvince first,
 * while a build click works on the screen's selection instead.
 */
#include "screens/provinceview/buildingmember.h"

#include "commands/buildingcommands.h"
#include "commands/redeploycommand.h"
#include "config/defines.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/packedposition.h"
#include "map/selectable.h"
#include "modifier/modifierdefinition.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/economy/economyview.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "script/keywords.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"

#include <memory>

namespace
{
const char* const YELLOW = "\xA7Y";
const char* const WHITE = "\xA7W";

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

CString PipName(int32_t index) { return CString(("plupp_" + std::to_string(index)).c_str()); }
} // namespace

CBuildingMember::CBuildingMember(CInGameScreen& screen, const CBuilding* type, std::string& usedLetters)
    : CStandardlistboxItem(screen.GetGui(), 0, TEMPLATE), m_Screen(screen), m_Type(type)
{
  const std::string name = type != nullptr ? std::string(type->GetName().GetString()) : std::string();
  std::string shown;
  size_t at = 0;
  // Letters already taken are copied without highlight until a free one turns up. With "A" and "i"
  // taken, "Air base" keeps "Ai" plain and gets "r". The comparison is case sensitive, so "A" and
  // "a" count as different letters.
  for (; at < name.size() && usedLetters.find(name[at]) != std::string::npos; ++at)
    shown += name[at];
  // If every letter was taken, or the name is empty, the loop has copied the whole name already
  // and m_Shortcut stays 0.
  if (at < name.size())
  {
    m_Shortcut = name[at];
    // Noted in the caller's string so that rows built later with the same string skip this letter.
    usedLetters += m_Shortcut;
    shown += std::string(YELLOW) + m_Shortcut + WHITE + name.substr(at + 1);
  }
  m_DisplayName = CString(shown);

  CFixedWindow* window = GetWindow();
  CIcon* icon = window != nullptr ? window->GetIcon("building_icon") : nullptr;
  // The display name is set by now, so a row without an icon still has its name for the tooltip.
  if (icon == nullptr || type == nullptr)
    return;
  icon->SetSpriteType(CString("GFX_provinceview_") + type->GetKey());
  // The glue is chosen once, here: the infrastructure icon opens the economy screen and has no
  // pick-up handler, while the other icons order levels.
  m_Bindings.Attach(icon, IsInfrastructure() ? m_InfrastructureGlue : m_BuildGlue);
  icon->SetShortcut(m_Shortcut != 0 ? CString(m_Shortcut) : CString());
  if (IsInfrastructure())
  {
    // The infrastructure's icon stands apart from the row of the military buildings.
    const uint32_t position = icon->GetPosition();
    icon->SetPosition(PackPosition(PackedX(position) - 93, PackedY(position) - 65));
  }
}

// The glues are members of this object, so they are detached from the icon before they go.
CBuildingMember::~CBuildingMember() { m_Bindings.DetachAll(m_Screen.GetGui()); }

bool CBuildingMember::IsInfrastructure() const { return m_Type != nullptr && m_Type->GetKey() == "infra"; }

int32_t CBuildingMember::GetQueuedLevels(const CCountry& country) const
{
  // Sizes are added up, not orders counted: two constructions of sizes 1 and 2 for this type in
  // this province give 3.
  int32_t levels = 0;
  for (const CConstruction* construction : country.GetConstructions())
    if (construction->IsBuilding() && construction->GetBuilding() == m_Type && construction->GetProvince() == m_Province)
      levels += construction->GetSize();
  return levels;
}

void CBuildingMember::Refresh()
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr || m_Type == nullptr || m_Province == nullptr)
    return;
  const CCountryTag player = m_Screen.GetPlayerTag();
  const CCountry* country = player.GetCountry();
  CIcon* icon = window->GetIcon("building_icon");
  // The infrastructure icon is left alone because its click opens a screen and orders nothing.
  if (icon != nullptr && !IsInfrastructure())
  {
    // OnBuildClicked applies the same two tests to each selected province, since the selection may
    // hold others than the one shown here.
    const bool allowed = country != nullptr && m_Province->GetController().GetIndex() == player.GetIndex() &&
                         country->IsBuildingAllowed(m_Type, m_Province);
    if (allowed)
      icon->Enable();
    else
      icon->Disable();
  }

  const int32_t levels = m_Type->GetMaxLevel();
  if (IsInfrastructure())
  {
    // The infrastructure row shows no levels, so each of its pips is hidden.
    for (int32_t pip = 0; pip < levels; ++pip)
      ShowElement(window->GetIcon(PipName(pip)), false);
    return;
  }
  const CProvinceBuilding* record = m_Province->GetBuilding(m_Type);
  // A missing record means that nothing is built and counts as size 0 with nothing working.
  const int64_t size = record != nullptr ? record->GetMax().GetRaw() : 0;
  const int64_t active = record != nullptr ? record->GetCurrent().GetRaw() : 0;
  // With an intel level of 5 or less the first pip stands for any size above 0 and the others are
  // hidden, so the number of levels is not given away.
  if (m_Province->GetIntelLevel(player) <= 5)
  {
    ShowElement(window->GetIcon(PipName(0)), size > 0);
    for (int32_t pip = 1; pip < levels; ++pip)
      ShowElement(window->GetIcon(PipName(pip)), false);
    return;
  }
  for (int32_t level = 1; level <= levels; ++level)
  {
    CIcon* pip = window->GetIcon(PipName(level - 1));
    if (pip == nullptr)
      continue;
    // The size is cut to whole levels, while a level works only if the active value covers it in
    // full. With size 3000 and active 1500, level 1 works (1000 <= 1500), levels 2 and 3 are idle
    // (2000 and 3000 > 1500) and level 4 is empty (4 > 3).
    const int32_t frame = level > size / 1000 ? EMPTY_PIP : level * 1000 > active ? IDLE_PIP : WORKING_PIP;
    pip->SetFrame(frame);
    pip->Show();
  }
}

void CBuildingMember::OnBuildClicked()
{
  CSession* session = m_Screen.GetSession();
  const CCountryTag player = m_Screen.GetPlayerTag();
  const CCountry* country = player.GetCountry();
  if (session == nullptr || country == nullptr || m_Type == nullptr)
    return;
  for (CSelectable* object : m_Screen.GetSelection().GetList())
  {
    // The selection can hold other things than provinces, so the kind is tested before the cast.
    auto* province = object != nullptr && object->GetSelectionKind() == SELECTION_PROVINCE
                         ? dynamic_cast<CProvince*>(object)
                         : nullptr;
    // A province that fails is skipped and the loop goes on, so a mixed selection still builds
    // where it may.
    if (province == nullptr || province->GetController().GetIndex() != player.GetIndex() ||
        !country->IsBuildingAllowed(m_Type, province))
      continue;
    session->PostCommand(
        std::make_unique<CConstructBuildingCommand>(province->GetController(), m_Type, province->GetId(), 1));
  }
}

void CBuildingMember::OnInfrastructureClicked() { m_Screen.ShowCountryView(CEconomyView::LIST_INDEX); }

void CBuildingMember::OnPickUp(CButton* button)
{
  CSession* session = m_Screen.GetSession();
  // Refresh disables the icon where the player may not build, and this test makes that block the
  // pick-up as well.
  if (button == nullptr || button->IsDisabled() || session == nullptr || m_Province == nullptr || m_Type == nullptr)
    return;
  // These two types alone can be taken up; a right click on another row ends here.
  if (m_Type->GetKey() != "anti_air" && m_Type->GetKey() != "radar_station")
    return;
  const CProvinceBuilding* record = m_Province->GetBuilding(m_Type);
  // The command takes whole working levels; every machine checks it again.
  if (record == nullptr || record->GetCurrent().GetRaw() < 1000)
    return;
  session->PostCommand(
      std::make_unique<CRedeployBuildingCommand>(m_Screen.GetPlayerTag(), m_Province->GetId(), m_Type->GetKey(), 1));
}

SToolTipText CBuildingMember::GetTooltip(const CGuiObject* element) const
{
  SToolTipText tip;
  if (m_Type == nullptr || m_Province == nullptr || element == nullptr)
    return tip;
  const CCountryTag player = m_Screen.GetPlayerTag();
  const CProvinceBuilding* record = m_Province->GetBuilding(m_Type);
  // The same limit as in Refresh, written as below 6: without that intel the tip is the bare name
  // and tells nothing of levels or orders.
  if (m_Province->GetIntelLevel(player) < 6)
  {
    tip.title = record != nullptr ? record->GetName() : m_Type->GetName();
    return tip;
  }
  tip.title = m_DisplayName + "\n";
  if (IsInfrastructure())
  {
    tip.text = Localised("TOOLTIP_PROV_INFRA");
    return tip;
  }
  const CCountry* country = player.GetCountry();
  CFixedWindow* window = GetWindow();
  const int64_t size = record != nullptr ? record->GetMax().GetRaw() : 0;
  const int64_t active = record != nullptr ? record->GetCurrent().GetRaw() : 0;
  // Over the icon the tip explains why no level can be ordered; over another element, such as a
  // pip, the level report below applies.
  if (window != nullptr && element == window->GetIcon("building_icon"))
  {
    // Queued levels count towards the maximum: size 3000 with 2 levels queued gives 3 + 2 = 5,
    // which meets a maximum of 5.
    const int64_t levels = size / 1000 + (country != nullptr ? GetQueuedLevels(*country) : 0);
    // The first reason that applies wins, technology before control, size and port. If none
    // applies, the text stays empty and the tip is the name alone.
    if (country == nullptr || !country->GetTechnologyStatus().IsBuildingAvailable(*m_Type))
    {
      tip.text = Localised("PV_NB_TECH");
      if (m_Type->GetTechnology() != nullptr)
        tip.text = tip.text + "\n \xA7R(*) " + m_Type->GetTechnology()->GetName();
    }
    else if (m_Province->GetController().GetIndex() != player.GetIndex())
      tip.text = Localised("PV_NB_HOSTILE_TERR");
    else if (levels >= m_Type->GetMaxLevel())
      tip.text = Localised("PV_NB_MAX_SIZE");
    else if (!m_Province->HasPort() && m_Type->NeedsPort())
      tip.text = Localised("PV_BUILD_ONLY_IN_PORT");
    return tip;
  }

  // With size 3000 and active 3000 only the maximum is named. With active 1500 the current value
  // is added, with three decimals because a level may be partly working.
  if (size == 0)
    tip.title = tip.title + Localised("PV_BUILD_NO_YET");
  else if (active == size)
  {
    LocalisedText text = GetText(TEXT_TAG, CString("PV_BUILD_W_DESC"));
    text.SetArgument(CString("MAX"), CString(CFixedPoint::FromRaw(static_cast<int32_t>(size)), 0));
    tip.title = tip.title + text.ToString(GetDisplayGrammar());
  }
  else
  {
    LocalisedText text = GetText(TEXT_TAG, CString("PV_BUILD_DESC"));
    text.SetArgument(CString("CURR"), CString(CFixedPoint::FromRaw(static_cast<int32_t>(active)), 3));
    text.SetArgument(CString("MAX"), CString(CFixedPoint::FromRaw(static_cast<int32_t>(size)), 0));
    tip.title = tip.title + text.ToString(GetDisplayGrammar());
  }
  const CCountry* controller = m_Province->GetController().GetCountry();
  // The controller's orders are asked for here, not the player's, so the note also appears for a
  // province held by someone else.
  if (controller != nullptr && GetQueuedLevels(*controller) > 0)
    tip.title = tip.title + "\n" + Localised("PV_CURR_CONS_MORE");

  if (m_Type->GetKey() == "naval_base")
  {
    const CFixedPoint capacity = m_Province->GetProvinceModifier().GetValueFlexible(MODIFIER_NAVAL_CAPACITY);
    tip.title = tip.title + "\n" + Localised("MODIFIER_NAVAL_BASE_EFFICIENCY") + ": " + YELLOW +
                CString(m_Province->GetSupplyThroughput()) + WHITE + "\n" + Localised("MODIFIER_NAVAL_CAPACITY") +
                ": " + YELLOW + CString(capacity, 2) + WHITE;
    // Each line stands for the one before: the most particular source of the efficiency is named.
    tip.text = Localised("NAVAL_BASE_LOG_FACTOR") + ": " + YELLOW +
               CString(GetDefine(DEFINE_MILITARY_NAVAL_BASE_LOG_FACTOR).GetRaw() / 1000) + WHITE;
    const CFixedPoint technology =
        controller != nullptr ? controller->GetTechnologyStatus().GetValue(KEYWORD_NAVAL_BASE_EFFICIENCY) : CFixedPoint();
    // A value of zero or less leaves the previous line standing.
    if (technology.GetRaw() > 0)
      tip.text = Localised("MODIFIER_NAVAL_BASE_EFFICIENCY") + ": " + YELLOW + CString(technology, 2) + WHITE;
    if (controller != nullptr &&
        controller->GetGlobalModifier().GetValueFlexible(MODIFIER_NAVAL_BASE_EFFICIENCY).GetRaw() > 0)
      tip.text =
          controller->GetGlobalModifier().GetValueText(MODIFIER_NAVAL_BASE_EFFICIENCY, CFixedPoint::One()) + WHITE;
  }
  return tip;
}
