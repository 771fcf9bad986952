/*
 * Supplies the outliner's rows, from headings and battles to theatres and constructions, with the
 * lookups and text helpers they share. A row fills its labels when constructed, rewrites changing
 * values in Refresh and answers clicks through observers bound to its buttons. Rows can outlast
 * the game objects they show, so many look the object up again by id, index or address before they
 * use it, and do nothing when it is gone. IsCurrent checks a row against gathered content, and
 * Collect adds the row's object to it. Which units are expanded is kept outside the rows, in one
 * shared set.
 */
#include "screens/outliner/outlinermembers.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "config/defines.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "gui/windowtype.h"
#include "ingame/ingameidler.h"
#include "province/province.h"
#include "province/revoltrisk.h"
#include "screens/combat/combatview.h"
#include "screens/elements.h"
#include "screens/espionage/spycardentry.h"
#include "screens/ingamescreen.h"
#include "screens/outliner/outlinercontent.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/deployment.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"
#include "unit/unitstandingflags.h"

#include <algorithm>
#include <set>
#include <string>

namespace
{
// Read directly by group number, so the order of the keys has to follow the numbering of the
// groups: moving one entry puts its title over another group's rows. Entry 0 is a filler, as
// groups start at 1, and GetOutlinerGroupTitle turns that index away before it reads the table.
constexpr const char* GROUP_TITLE_KEYS[] = {"",
                                            "OL_COMBATS",
                                            "OL_NAVAL_COMBAT",
                                            "OL_AIR_COMBAT",
                                            "ARMIES",
                                            "NAVIES",
                                            "OL_AIR_UNITS",
                                            "OL_ALLIED_OBJECTIVE",
                                            "OL_WE_BOMB",
                                            "OL_BOMB_ON_US",
                                            "OL_SPIES",
                                            "OL_REVOLTS",
                                            "OL_DEPLOYMENT",
                                            "OL_THEATRE",
                                            "OL_BUILDING"};

// Colour marks are put in front of the piece of text they apply to. Each literal is written in two
// pieces because a hex escape swallows all hex digits that follow it: joined up, the mark ending
// in the letter A would be read as the one escape A7A instead of the byte A7 and a letter.
const CString COLOUR_G("\xA7" "G");
const CString COLOUR_R("\xA7" "R");
const CString COLOUR_W("\xA7" "W");
const CString COLOUR_Y("\xA7" "Y");
const CString COLOUR_U("\xA7" "U");
const CString COLOUR_A("\xA7" "A");
const CString COLOUR_L("\xA7" "L");

// Supplies below whole (1000 thousandths) colour a unit's row red.
bool IsShortOfSupplies(const CUnit& unit) { return unit.GetSupplies().GetRaw() < 1000; }

// The walk starts at the unit itself and climbs to the top of its hierarchy, so an AI unit set on
// a headquarters also counts for every unit below it. CArmyMember turns the answer into a green
// name.
bool HasAgentHere(const CUnit& unit)
{
  for (const CUnit* above = &unit; above != nullptr; above = above->GetParent())
    if (above->GetAIUnit() != nullptr)
      return true;
  return false;
}

// The map in place of a country screen.
void ReturnToMap(CInGameIdler& controller)
{
  controller.CloseTransientPanels();
  // The controller need not be an in-game screen. When the cast fails, closing the transient
  // panels above is all that happens.
  if (auto* screen = dynamic_cast<CInGameScreen*>(&controller); screen != nullptr && screen->IsAnyCountryViewOpen())
    screen->ShowCountryView(screen->GetCurrentCountryView());
}

// The window is asked for the name once per kind of element, and the match is by address. A name
// found as one kind but with another address does not end the search; the next kind is still
// tried.
bool IsElementOf(const CFixedWindow* window, const CGuiObject* element, const char* name)
{
  if (window == nullptr || element == nullptr)
    return false;
  if (CInstantTextBox* box = window->GetInstantTextBox(name); box != nullptr && box == element)
    return true;
  if (CTextBox* box = window->GetTextBox(name); box != nullptr && box == element)
    return true;
  CButton* button = window->GetButton(name);
  return button != nullptr && button == element;
}

CString Decimal(int64_t value) { return CString(std::to_string(value).c_str()); }

// Rows are deleted and rebuilt, so the expanded state can't live in them. This one set serves all
// rows, is created on first use and lasts until the program ends; an entry leaves it only through
// SetExpanded with false or through ClearExpanded, not because its unit is gone. The key is the
// type and number of the id.
std::set<std::pair<uint32_t, uint32_t>>& ExpandedUnits()
{
  static std::set<std::pair<uint32_t, uint32_t>> units;
  return units;
}
} // namespace

namespace outliner
{
CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

CUnit* FindUnit(const CID& id)
{
  if (id.IsNull() || id.GetType() == NO_UNIT_TYPE)
    return nullptr;
  // The registry hands out objects of other kinds too, so an id that belongs to something else
  // gives null here rather than a wrongly typed pointer.
  return dynamic_cast<CUnit*>(IdRegistry::Find(id));
}

// The result is at most 21 bytes long: a name of 21 stays whole, while one of 22 is cut to its
// first 18 plus three dots. The length is counted in bytes of the string, not in drawn width.
CString ShortName(const CString& name)
{
  const std::string& text = name.GetString();
  if (text.size() <= 21)
    return name;
  return CString(text.substr(0, 18).c_str()) + "...";
}

CLeader* BestLeader(const CCombatant* side)
{
  if (side == nullptr)
    return nullptr;
  CLeader* best = nullptr;
  for (const CUnit* unit : side->GetUnits())
    if (unit != nullptr && unit->HasLeader())
    {
      CLeader* leader = unit->GetLeader();
      // Only a strictly higher rank replaces the leader held so far, so among equals the first in
      // the side's unit order wins: ranks 2, 4, 4 give the second unit's leader. Null comes back
      // when no unit has a leader, and callers have to allow for that.
      if (best == nullptr || leader->GetRank() > best->GetRank())
        best = leader;
    }
  return best;
}

namespace
{
// Adds up sub-units, not units, and only from units of the wanted kind. A side with fleets of 5
// and 3 ships and one air unit of 4 wings gives 8 for CountShips and 4 for CountPlanes. A missing
// side counts as 0.
int32_t CountSubUnits(const CCombatant* side, bool air)
{
  int32_t count = 0;
  if (side != nullptr)
    for (const CUnit* unit : side->GetUnits())
      if (unit != nullptr && (air ? unit->IsAir() : unit->IsNavy()))
        count += unit->GetSubUnitCount();
  return count;
}
} // namespace

int32_t CountShips(const CCombatant* side) { return CountSubUnits(side, false); }
int32_t CountPlanes(const CCombatant* side) { return CountSubUnits(side, true); }

int32_t CountRegiments(const CList<CUnit*>& units)
{
  int32_t count = 0;
  // Units that are not armies may stand in the same list and are passed over, so the sum holds
  // land sub-units only.
  for (const CUnit* unit : units)
    if (unit != nullptr && unit->IsArmy())
      count += unit->GetSubUnitCount();
  return count;
}

bool IsOnSide(const CCombatant* side, int32_t countryIndex)
{
  if (side == nullptr)
    return false;
  for (const CCountryTag& tag : side->GetCountries())
    if (tag.GetIndex() == countryIndex)
      return true;
  return false;
}

void CentreOn(CInGameIdler& controller, CProvince* province)
{
  // Click handlers pass on whatever province they have, including null for one that can't be
  // found, and rely on this check to make the click do nothing.
  if (province == nullptr)
    return;
  controller.CenterOnProvince(province);
  controller.CenterOnProvinceIndex(province->GetId());
}

bool IsExpanded(const CID& unit) { return ExpandedUnits().count({unit.GetType(), unit.GetNumber()}) != 0; }

void SetExpanded(const CID& unit, bool expanded)
{
  if (expanded)
    ExpandedUnits().insert({unit.GetType(), unit.GetNumber()});
  else
    ExpandedUnits().erase({unit.GetType(), unit.GetNumber()});
}

void ClearExpanded() { ExpandedUnits().clear(); }
} // namespace outliner

using namespace outliner;

CString GetOutlinerGroupTitle(int32_t index)
{
  if (index < 1 || index > GROUP_CONSTRUCTIONS)
    return CString();
  return Localised(GROUP_TITLE_KEYS[index]);
}

// --- The member base ---

COutLinerMember::COutLinerMember(CInGameIdler& controller, const char* rowTemplate)
    : CStandardlistboxItem(controller.GetGui(), 0, rowTemplate), m_Controller(controller)
{
  if (GetWindow() != nullptr)
    GetWindow()->SetScope(SCOPE);
}

COutLinerMember::~COutLinerMember() { m_Bindings.DetachAll(m_Controller.GetGui()); }

// The entry window is built separately and kept in its own pointer, so both windows are searched.
// Row types that want fewer elements to count as theirs replace this test with a narrower one.
bool COutLinerMember::OwnsElement(const CGuiObject* element) const
{
  if (element == nullptr)
    return false;
  if (GetWindow() != nullptr && GetWindow()->Contains(element))
    return true;
  return m_Entry != nullptr && m_Entry->Contains(element);
}

// The list box item gives its size as one packed number; only the vertical half matters here.
int32_t COutLinerMember::GetRowHeight() const { return PackedY(GetSize()); }

// Adds the inner window that holds the labels to the row's "items" element. If the gui, the row or
// the template is missing, m_Entry stays null, which is why the code that reaches into the entry
// window tests it first.
void COutLinerMember::CreateEntryWindow(const char* entryTemplate, int32_t indentLevel)
{
  CGui* gui = m_Controller.GetGui();
  CFixedWindow* row = GetWindow();
  if (gui == nullptr || row == nullptr)
    return;
  m_Entry = gui->CreateWindow(entryTemplate);
  if (m_Entry == nullptr)
    return;
  m_Entry->SetScope(SCOPE);
  row->AddWindow("items", m_Entry);
  const CWindowType* type = m_Entry->GetType();
  int32_t x = type != nullptr ? type->GetPosition().x : 0;
  const int32_t y = type != nullptr ? type->GetPosition().y : 0;
  // The indent is added to the template's own x and leaves y alone. With a template x of 10, an
  // offset of 12 and level 2 the window lands at 10 + 12 × 2 = 34. If the offset type is not
  // defined, the row appears without an indent.
  if (indentLevel > 0)
    if (const auto* offset = dynamic_cast<const CPositionType*>(gui->GetType("outliner_browser_offset")))
      x += offset->GetPosition().x * indentLevel;
  m_Entry->SetPositionXY(x, y);
}

// Buttons have to be attached through here, because the destructor detaches only what m_Bindings
// has recorded. A missing window is skipped, so constructors can pass the entry window without
// testing it.
void COutLinerMember::Bind(CFixedWindow* window, const char* button, CButtonObserver& observer)
{
  if (window != nullptr)
    m_Bindings.Attach(window, button, observer);
}

void COutLinerMember::SetRowText(const char* name, const CString& text) const { SetElementText(GetWindow(), name, text); }

void COutLinerMember::SetEntryText(const char* name, const CString& text) const { SetElementText(m_Entry, name, text); }

SToolTipText COutLinerMember::Tooltip(const CString& text)
{
  SToolTipText result;
  result.title = text;
  result.number = 0;
  result.flag = 1;
  return result;
}

// --- Headings ---

CTitleMember::CTitleMember(CInGameIdler& controller, int32_t group) : COutLinerMember(controller, TEMPLATE), m_Group(group)
{
  SetRowText("entry_text", GetOutlinerGroupTitle(group));
}

bool CTitleMember::OwnsElement(const CGuiObject* element) const
{
  return element != nullptr && GetWindow() != nullptr && GetWindow()->Contains(element);
}

// --- Battles ---

CBattleMemberBase::CBattleMemberBase(CInGameIdler& controller, CCombat* combat)
    : COutLinerMember(controller, TEMPLATE), m_Combat(combat)
{
  if (combat == nullptr)
    return;
  // Province and side are read once, while the battle is known to exist, and later calls work from
  // these copies. A player who is not among the attacker's countries is treated as the defender in
  // colours and texts.
  m_Province = combat->GetProvince();
  const CCountryTag player = controller.GetPlayerTag();
  m_PlayerAttacks = player.IsValid() && IsOnSide(combat->GetAttacker(), player.GetIndex());
}

// The battle may have ended since the row was built, so the stored pointer is only compared with
// the battles the province lists now and is not followed until a match is found. Code that needs
// the battle should come through here and accept null, not read m_Combat.
CCombat* CBattleMemberBase::GetCombat() const
{
  if (m_Combat == nullptr || m_Province == nullptr)
    return nullptr;
  for (CCombat* listed : m_Province->GetCombats())
    if (listed == m_Combat)
      return m_Combat;
  return nullptr;
}

// Narrower than the base test: only these three elements count as the battle's, not everything
// inside the row's window.
bool CBattleMemberBase::OwnsElement(const CGuiObject* element) const
{
  for (const char* name : {"entry_text", "outliner_standard", "info_text"})
    if (IsElementOf(GetWindow(), element, name))
      return true;
  return false;
}

void CBattleMemberBase::SelectBattle(CCombat& combat)
{
  // Clearing first makes the battle the sole selection. The map moves to the province even when
  // the selection refuses the battle.
  m_Controller.ClearSelection();
  CSelection& selection = m_Controller.GetSelection();
  if (selection.CanAdd(combat))
    selection.Add(combat);
  CentreOn(m_Controller, combat.GetProvince());
}

void CBattleMemberBase::OnClick()
{
  if (CCombat* combat = GetCombat())
    SelectBattle(*combat);
}

CCombatMember::CCombatMember(CInGameIdler& controller, CCombat* combat) : CBattleMemberBase(controller, combat)
{
  if (combat == nullptr || combat->GetKind() != CCombat::KIND_LAND)
  {
    // Dropping the pointer turns a row made for the wrong kind of battle into an inert one:
    // GetCombat then gives null, so Refresh and Collect do nothing, the tooltip is empty and
    // IsCurrent says no.
    m_Combat = nullptr;
    return;
  }
  SetRowText("entry_text", m_Province != nullptr ? m_Province->GetName() : CString());
  Bind(GetWindow(), "outliner_standard", m_Click);
  Refresh();
}

int32_t CCombatMember::WholePercent(int32_t share)
{
  // share thousandths × 100 in whole percent, half away from zero.
  const int64_t tenths = int64_t{share} * 100000 / 1000;
  // The value being rounded is in thousandths of a percent. A share of 455 becomes 45500, plus 500
  // is 46000, and the division gives 46; a share of -455 gives -46. Subtracting for negative
  // values matters because integer division cuts towards zero.
  const int64_t whole = (tenths >= 0 ? tenths + 500 : tenths - 500) / 1000;
  return static_cast<int32_t>(whole);
}

CString CCombatMember::ProgressText(int32_t share)
{
  // Keeps one decimal where WholePercent rounds to a whole number: a share of 456 becomes the raw
  // value 45600, which is 45.6.
  return CString(CFixedPoint::FromSaturatedRaw(int64_t{share} * 100000 / 1000), 1);
}

void CCombatMember::Refresh()
{
  const CCombat* combat = GetCombat();
  if (combat == nullptr)
    return;
  const int32_t percent = WholePercent(combat->GetAttackerShare().GetRaw());
  // The share is counted from the attacker's point of view, so a defending player sees it with the
  // sign turned: 300 reads 30% for the attacker and -30% for the defender. The colour tells which
  // side the player is on, not who is ahead.
  SetRowText("info_text", m_PlayerAttacks ? COLOUR_G + Decimal(percent) + "%" : COLOUR_R + Decimal(-percent) + "%");
}

SToolTipText CCombatMember::GetTooltip(const CGuiObject*)
{
  const CCombat* combat = GetCombat();
  if (combat == nullptr)
    return SToolTipText();
  const CCombatant* attacker = combat->GetAttacker();
  const CCombatant* defender = combat->GetDefender();
  // Both sides must exist and be land forces before any text is built. The code below follows the
  // enemy side's pointer without a further test and depends on this loop.
  for (const CCombatant* side : {attacker, defender})
    if (side == nullptr || side->IsNaval() || side->IsAir())
      return SToolTipText();
  const CCombatant* ours = m_PlayerAttacks ? attacker : defender;
  const CCombatant* theirs = m_PlayerAttacks ? defender : attacker;
  LocalisedText text = GetText(TEXT_TAG, m_PlayerAttacks ? "OL_LAND_COMBAT_ATTACK" : "OL_LAND_COMBAT_DEFEND");
  text.SetArgument("PROGRESS", ProgressText(combat->GetAttackerShare().GetRaw()));
  const CLeader* ourLeader = BestLeader(ours);
  const CLeader* theirLeader = BestLeader(theirs);
  text.SetArgument("OUR_LEAD", ourLeader != nullptr ? ourLeader->GetName() : Localised("NO_COMMANDER"));
  text.SetArgument("THEIR_LEAD", theirLeader != nullptr ? theirLeader->GetName() : Localised("NO_COMMANDER"));
  // A side may have several countries; only the first in its list is named as the enemy.
  text.SetArgument("ENEMY", theirs->GetCountries().IsEmpty() ? CString("NONE")
                                                             : theirs->GetCountries().GetHeadData().GetAdjective());
  // The front and the reserves belong to the land type of combatant, hence the casts. A side that
  // is not of that type reports zeros.
  const auto* ourLand = dynamic_cast<const CLandCombatant*>(ours);
  const auto* theirLand = dynamic_cast<const CLandCombatant*>(theirs);
  text.SetArgument("OUR_NUM", ourLand != nullptr ? CountRegiments(ourLand->GetFront()) : 0);
  text.SetArgument("OUR_RES", ourLand != nullptr ? CountRegiments(ourLand->GetReserves()) : 0);
  text.SetArgument("THEIR_NUM", theirLand != nullptr ? CountRegiments(theirLand->GetFront()) : 0);
  text.SetArgument("THEIR_RES", theirLand != nullptr ? CountRegiments(theirLand->GetReserves()) : 0);
  return Tooltip(text.ToString(GetDisplayGrammar()));
}

// A row stays valid only while its battle is both still listed in the province and among the land
// battles just gathered.
bool CCombatMember::IsCurrent(const SOutLinerContent& content) const
{
  const CCombat* combat = GetCombat();
  return combat != nullptr && content.landCombats.Find(const_cast<CCombat*>(combat)) != nullptr;
}

void CCombatMember::Collect(SOutLinerContent& content) const
{
  if (CCombat* combat = GetCombat())
    content.collectedLandCombats.Append(combat);
}

CCountedBattleMember::CCountedBattleMember(CInGameIdler& controller, CCombat* combat, bool planes)
    : CBattleMemberBase(controller, combat), m_Planes(planes)
{
  if (combat == nullptr)
    return;
  Bind(GetWindow(), "outliner_standard", m_Click);
  SetRowText("entry_text", m_Province != nullptr ? m_Province->GetName() : CString());
  Refresh();
}

void CCountedBattleMember::Refresh()
{
  const CCombat* combat = GetCombat();
  if (combat == nullptr)
    return;
  const int32_t attacker = m_Planes ? CountPlanes(combat->GetAttacker()) : CountShips(combat->GetAttacker());
  const int32_t defender = m_Planes ? CountPlanes(combat->GetDefender()) : CountShips(combat->GetDefender());
  // The label is rewritten only when a count has changed. The two fields also feed GetTooltip, so
  // they must be stored whenever the label is.
  if (attacker == m_AttackerCount && defender == m_DefenderCount)
    return;
  m_AttackerCount = attacker;
  m_DefenderCount = defender;
  const CString& first = m_PlayerAttacks ? COLOUR_G : COLOUR_R;
  const CString& second = m_PlayerAttacks ? COLOUR_R : COLOUR_G;
  // The attacker always stands first, and the colours show which number is the player's. With 12
  // attackers and 8 defenders, a defending player sees a red 12 and then a green 8.
  SetRowText("info_text", first + Decimal(attacker) + COLOUR_W + " - " + second + Decimal(defender) + COLOUR_W);
}

SToolTipText CCountedBattleMember::GetTooltip(const CGuiObject*)
{
  const CCombat* combat = GetCombat();
  if (combat == nullptr)
    return SToolTipText();
  const CString unitWord = Localised(m_Planes ? "OL_WING" : "OL_SHIPS");
  CString text = combat->GetName();
  if (const CLeader* leader = BestLeader(combat->GetAttacker()))
    text = text + "\n" + leader->GetName();
  // The counts are those of the last Refresh, so the tooltip agrees with the number shown in the
  // row.
  text = text + "\n" + (m_PlayerAttacks ? " " + COLOUR_G : " " + COLOUR_R) + Decimal(m_AttackerCount) + COLOUR_W + " " +
         unitWord;
  text = text + "\n-";
  if (const CLeader* leader = BestLeader(combat->GetDefender()))
    text = text + "\n" + leader->GetName();
  text = text + "\n" + (m_PlayerAttacks ? " " + COLOUR_R : " " + COLOUR_G) + Decimal(m_DefenderCount) + COLOUR_W + " " +
         unitWord;
  return Tooltip(text);
}

bool CCountedBattleMember::IsCurrent(const SOutLinerContent& content) const
{
  CCombat* combat = GetCombat();
  return combat != nullptr && (m_Planes ? content.airCombats : content.navalCombats).Find(combat) != nullptr;
}

void CCountedBattleMember::Collect(SOutLinerContent& content) const
{
  if (CCombat* combat = GetCombat())
    content.collectedNavalAndAirCombats.Append(combat);
}

void CAirCombatMember::OnClick()
{
  const CCombatView* view = m_Controller.GetCombatView();
  // When the battle view already shows this battle, a click leaves the selection and the map as
  // they are. The stored pointer is only compared here, so it doesn't matter whether the battle
  // still exists.
  if (view != nullptr && view->GetCombat() == m_Combat)
    return;
  CBattleMemberBase::OnClick();
}

CBombCombatMember::CBombCombatMember(CInGameIdler& controller, CCombat* combat) : CBattleMemberBase(controller, combat)
{
  if (combat == nullptr)
    return;
  SetRowText("entry_text", m_Province != nullptr ? m_Province->GetName() : CString());
  Bind(GetWindow(), "outliner_standard", m_Click);
}

// A province keeps its bombing apart from its list of battles, in a single place, so the stored
// pointer is checked against that one. As with other battles, null means the bombing is over or
// another has replaced it.
CCombat* CBombCombatMember::GetCombat() const
{
  return m_Combat != nullptr && m_Province != nullptr && m_Province->GetBombing() == m_Combat ? m_Combat : nullptr;
}

bool CBombCombatMember::IsCurrent(const SOutLinerContent& content) const
{
  CCombat* combat = GetCombat();
  return combat != nullptr && content.landCombats.Find(combat) != nullptr;
}

void CBombCombatMember::Collect(SOutLinerContent& content) const
{
  if (CCombat* combat = GetCombat())
    (m_PlayerAttacks ? content.collectedBombingsOurs : content.collectedBombingsOnUs).Append(combat);
}

// The caller receives a new row and has to pass it to an owner, such as the group that lists it. A
// kind other than these three gives null.
COutLinerMember* CreateCombatOutlinerMember(CInGameIdler& controller, CCombat* combat, int32_t kind)
{
  switch (kind)
  {
  case CCombat::KIND_LAND: return new CCombatMember(controller, combat);
  case CCombat::KIND_NAVAL: return new CNavalCombatMember(controller, combat);
  case CCombat::KIND_AIR: return new CAirCombatMember(controller, combat);
  default: return nullptr;
  }
}

// --- Units ---

CUnitMemberBase::CUnitMemberBase(CInGameIdler& controller, CUnit* unit, CProvince* location, int32_t indentLevel)
    : COutLinerMember(controller, TEMPLATE), m_Cached(unit), m_Location(location)
{
  // The location passed in counts only for rows without a unit, which stand for a base. With a
  // unit, its own location takes the place of the argument.
  if (unit != nullptr)
  {
    m_UnitId = unit->GetId();
    m_Location = unit->GetLocation();
  }
  CreateEntryWindow(ENTRY_TEMPLATE, indentLevel);
}

// The unit is looked up by id on every call because it may have been disbanded since the row was
// made. m_Cached merely holds the latest answer and can be out of date, so other methods should
// call this instead of reading it.
CUnit* CUnitMemberBase::GetUnit() const
{
  m_Cached = FindUnit(m_UnitId);
  return m_Cached;
}

bool CUnitMemberBase::IsExpandedNow() const
{
  const CUnit* unit = GetUnit();
  return unit != nullptr && IsExpanded(unit->GetId());
}

void CUnitMemberBase::Select()
{
  if (CFixedWindow* entry = GetEntryWindow())
    if (CButton* expand = entry->GetButton("expand_button"))
      expand->SetFrame(IsExpandedNow() ? 2 : 1);
  Refresh();
}

void CUnitMemberBase::OnClick()
{
  CUnit* unit = GetUnit();
  const CCountryTag player = m_Controller.GetPlayerTag();
  const bool commanded = unit != nullptr && player.IsValid() && unit->GetOwner() == player;
  // Only a unit owned by the player is selected itself. Everything else goes on to the province
  // branch below or is ignored.
  if (commanded)
  {
    if (m_Controller.IsSelected(unit))
      m_Controller.Deselect(unit);
    // The old selection has to go before Select, so that the clicked unit ends up as the only one
    // selected.
    m_Controller.ClearSelection();
    ReturnToMap(m_Controller);
    m_Controller.Select(unit);
    CentreOn(m_Controller, unit->GetLocation());
    return;
  }
  // A land unit the player does not command: nothing. A foreign fleet or air unit, or a base: its province.
  if (GetType() == GROUP_ARMIES || m_Location == nullptr)
    return;
  m_Controller.ClearSelection();
  ReturnToMap(m_Controller);
  CSelection& selection = m_Controller.GetSelection();
  if (selection.CanAdd(*m_Location))
    selection.Add(*m_Location);
  CentreOn(m_Controller, m_Location);
}

// Only the flag in the shared set changes here; no row is added or removed. For armies the effect
// shows in CArmyMember::IsCurrent, which disowns rows whose parent is no longer expanded.
void CUnitMemberBase::OnExpand()
{
  if (const CUnit* unit = GetUnit())
    SetExpanded(unit->GetId(), !IsExpanded(unit->GetId()));
}

// The button is disabled, not hidden, for a unit without children. Its state is touched only when
// it differs from the wanted one, so repeated refreshes leave it alone.
void CUnitMemberBase::RefreshExpandButton(bool hasChildren) const
{
  CButton* expand = GetEntryWindow() != nullptr ? GetEntryWindow()->GetButton("expand_button") : nullptr;
  if (expand == nullptr)
    return;
  if (!hasChildren && !expand->IsDisabledState())
    expand->DisableState();
  else if (hasChildren && expand->IsDisabledState())
    expand->EnableState();
}

void CUnitMemberBase::RefreshIcons(const CUnit& unit) const
{
  CFixedWindow* entry = GetEntryWindow();
  if (entry == nullptr)
    return;
  // The spelling "movment" is the icon's name in the window, and CArmyMember::GetTooltip compares
  // the hovered element with the same string. Changing one without the other would lose the icon
  // or its tooltip.
  ShowElement(entry->GetIcon("movment"), unit.IsMoving());
  ShowElement(entry->GetIcon("valhalla_icon"), unit.IsVictoryOrValhalla());
  ShowElement(entry->GetIcon("scorched_icon"), unit.IsScorchedEarth());
  ShowElement(entry->GetIcon("prioritized_icon"), unit.GetStandingFlags().IsPrioritized());
  ShowElement(entry->GetIcon("no_leader"), !unit.HasLeader());
}

// Builds the text in layers: the commander's line is made first and then put into the summary as
// an argument, after which the movement and supply notes are added. The two keys let armies,
// fleets and air units share this code with wording of their own.
CString CUnitMemberBase::UnitSummary(const CUnit& unit, const char* key, const char* moveKey) const
{
  LocalisedText commander = GetText(TEXT_TAG, "OL_COMMANDER");
  commander.SetArgument("COMMANDER", unit.HasLeader() ? unit.GetLeader()->GetName() : Localised("OL_NOCOMMANDER"));
  LocalisedText summary = GetText(TEXT_TAG, key);
  summary.SetArgument("COMMANDER", commander.ToString(GetDisplayGrammar()));
  summary.SetArgument("PROV", unit.GetLocation() != nullptr ? unit.GetLocation()->GetName() : CString());
  CString text = summary.ToString(GetDisplayGrammar());
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // The path is tested for being empty because taking the last element of an empty one is
  // undefined. That last element is the destination, whereas the army row's movement icon names
  // the first, the next province on the way.
  if (unit.IsMoving() && !unit.GetPath().empty() && state != nullptr)
  {
    LocalisedText move = GetText(TEXT_TAG, moveKey);
    const CProvince* last = state->GetProvince(unit.GetPath().back());
    move.SetArgument("DEST", last != nullptr ? last->GetName() : CString());
    text = text + "\n" + move.ToString(GetDisplayGrammar());
  }
  if (IsShortOfSupplies(unit))
    text = text + Localised("OL_LACK_SUPPLY");
  return text;
}

// The indent is worked out before the base is constructed, which is possible because
// CountAncestors is static. A unit with a corps and an army above it gets level 2, a top-level
// unit level 0.
CArmyMember::CArmyMember(CInGameIdler& controller, CUnit* unit)
    : CUnitMemberBase(controller, unit, nullptr, unit != nullptr ? CountAncestors(*unit) : 0)
{
  if (unit != nullptr)
    m_DisplayName = unit->GetName();
  BuildEntryText();
  Bind(GetWindow(), "outliner_standard", m_Click);
  Bind(GetEntryWindow(), "expand_button", m_Expand);
}

int32_t CArmyMember::CountAncestors(const CUnit& unit)
{
  int32_t count = 0;
  for (const CUnit* above = unit.GetParent(); above != nullptr; above = above->GetParent())
    ++count;
  return count;
}

void CArmyMember::BuildEntryText()
{
  const CUnit* unit = GetUnit();
  if (unit == nullptr)
    return;
  const bool short_ = IsShortOfSupplies(*unit);
  CString text;
  if (HasAgentHere(*unit))
    text = COLOUR_G;
  // Tested after the green case on purpose: a lack of supplies replaces the green instead of
  // adding to it, so red wins when both apply.
  if (short_)
    text = COLOUR_R;
  m_DisplayName = text + unit->GetName();
  text = text + ShortName(unit->GetName());
  // A negative number means the unit is in no control group. Otherwise the number follows the name
  // in yellow, and a second colour mark before the closing bracket ends the yellow: red for a unit
  // short of supplies, white for others.
  m_ControlGroup = m_Controller.GetControlGroupOf(unit);
  if (m_ControlGroup >= 0)
    text = text + "(" + COLOUR_Y + Decimal(m_ControlGroup) + (short_ ? COLOUR_R : COLOUR_W) + ") ";
  CFixedWindow* entry = GetEntryWindow();
  if (entry == nullptr)
    return;
  // The window has two text boxes in the same role, one for top-level units and one for the rest.
  // The unused one is hidden each time, so a unit that changes level never shows its name twice.
  const bool top = unit->IsTopLevel();
  ShowElement(entry->GetInstantTextBox(top ? "entry_text" : "entry_text_hq"), false);
  SetEntryText(top ? "entry_text_hq" : "entry_text", text);
  ShowElement(entry->GetInstantTextBox(top ? "entry_text_hq" : "entry_text"), true);
}

void CArmyMember::Refresh()
{
  const CUnit* unit = GetUnit();
  if (unit == nullptr)
    return;
  if (unit->GetName() != m_DisplayName || m_Controller.GetControlGroupOf(unit) != m_ControlGroup)
    BuildEntryText();
  const int64_t manpower = unit->GetManpowerStrength().GetRaw();
  const float strength = static_cast<float>(manpower) / 1000.0f;
  if (strength != m_Strength)
  {
    m_Strength = strength;
    // Gives the percentage in thousandths. Manpower of 7500 against a maximum of 10000 becomes
    // 750000, then 750000 × 1000 / 10000 = 75000, shown as 75.0%. A maximum of 0 skips the
    // division, which would otherwise fail.
    int64_t value = manpower * 100000 / 1000;
    const int64_t full = unit->GetTotalMaxManpowerStrength().GetRaw();
    if (full != 0)
      value = value * 1000 / full;
    SetEntryText("info_text", CString(CFixedPoint::FromSaturatedRaw(value), 1) + "%");
  }
  RefreshIcons(*unit);
  RefreshExpandButton(!unit->GetChildren().IsEmpty());
}

SToolTipText CArmyMember::GetTooltip(const CGuiObject* element)
{
  const CUnit* unit = GetUnit();
  if (unit == nullptr)
    return SToolTipText();
  const CString name = element != nullptr ? element->GetName() : CString();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Hovering over the movement icon names the next province on the path. Elsewhere on the row, or
  // when there is no path, the full summary is shown.
  if (name == "movment" && !unit->GetPath().empty() && state != nullptr)
  {
    LocalisedText moving = GetText(TEXT_TAG, "OL_UNIT_MOVING");
    const CProvince* first = state->GetProvince(unit->GetPath().front());
    moving.SetArgument("TARGET", first != nullptr ? first->GetName() : CString());
    return Tooltip(moving.ToString(GetDisplayGrammar()));
  }
  return Tooltip(UnitSummary(*unit, "OL_ARMY", "OL_ARMY_MOVE"));
}

bool CArmyMember::IsCurrent(const SOutLinerContent& content) const
{
  CUnit* unit = GetUnit();
  if (unit == nullptr)
    return false;
  // A row below a collapsed parent is out of date at once, even though its unit still exists. This
  // is how a click on the expand button reaches the list.
  if (const CUnit* parent = unit->GetParent(); parent != nullptr && !IsExpanded(parent->GetId()))
    return false;
  return content.armies.Find(unit) != nullptr;
}

void CArmyMember::Collect(SOutLinerContent& content) const
{
  if (CUnit* unit = GetUnit())
    content.collectedArmies.Append(unit);
}

// One class serves two sorts of row: without a unit the row stands for a base in the given
// province, with a unit for a fleet or an air unit. m_BaseRow is settled here, and the other
// methods branch on it, since a base has no unit to look up.
CSeaAirMemberBase::CSeaAirMemberBase(CInGameIdler& controller, CUnit* unit, CProvince* province, bool air)
    : CUnitMemberBase(controller, unit, province, 0), m_Air(air), m_BaseRow(unit == nullptr)
{
  if (m_BaseRow)
  {
    if (m_Location != nullptr)
      m_DisplayName = m_Location->GetName();
    SetEntryText("entry_text", (air ? COLOUR_L : COLOUR_U) + m_DisplayName);
  }
  else
  {
    m_DisplayName = unit->GetName();
    BuildEntryText();
  }
  Bind(GetWindow(), "outliner_standard", m_Click);
  Bind(GetEntryWindow(), "expand_button", m_Expand);
}

int32_t CSeaAirMemberBase::BaseUnitCount() const
{
  if (m_Location == nullptr)
    return 0;
  return m_Air ? m_Location->GetAirBase().GetUnits().GetSize() : m_Location->GetNavalBase().GetUnits().GetSize();
}

bool CSeaAirMemberBase::IsExpandedNow() const
{
  // An empty base never counts as expanded, whatever the set says. The two first numbers keep the
  // bases of one province apart: in province 120 the air base is {0xfffd, 120} and the naval base
  // {0xfffc, 120}.
  if (!m_BaseRow)
    return CUnitMemberBase::IsExpandedNow();
  // A base's flag is kept under the province's id with the base's kind as the first number.
  return BaseUnitCount() > 0 && m_Location != nullptr &&
         IsExpanded(CID(m_Air ? 0xfffd : 0xfffc, static_cast<uint32_t>(m_Location->GetId())));
}

void CSeaAirMemberBase::BuildEntryText()
{
  const CUnit* unit = GetUnit();
  if (unit == nullptr)
    return;
  const bool short_ = IsShortOfSupplies(*unit);
  const bool submarine = !m_Air && unit->HasSubmarine();
  // Air units, fleets with submarines and other fleets each have a colour of their own, and red
  // for missing supplies overrides them all. The same colour is set again after the control
  // group's yellow number.
  CString colour = m_Air ? COLOUR_L : (submarine ? COLOUR_A : COLOUR_U);
  if (short_)
    colour = COLOUR_R;
  CString text = colour + ShortName(unit->GetName());
  m_ControlGroup = m_Controller.GetControlGroupOf(unit);
  if (m_ControlGroup >= 0)
    text = text + "(" + COLOUR_Y + Decimal(m_ControlGroup) + colour + ") ";
  SetEntryText("entry_text", text);
  m_DisplayName = unit->GetName();
}

void CSeaAirMemberBase::Refresh()
{
  // A base has no strength, leader or movement to show, so only its expand button depends on what
  // is stationed there.
  if (m_BaseRow)
  {
    RefreshExpandButton(BaseUnitCount() > 0);
    return;
  }
  const CUnit* unit = GetUnit();
  if (unit == nullptr)
    return;
  RefreshExpandButton(!unit->GetChildren().IsEmpty());
  if (unit->GetName() != m_DisplayName || m_Controller.GetControlGroupOf(unit) != m_ControlGroup)
    BuildEntryText();
  RefreshIcons(*unit);
  // Here m_Strength holds the number of sub-units, not manpower as in CArmyMember. It serves only
  // to skip rewriting the label when nothing has changed.
  const auto count = static_cast<float>(unit->GetSubUnitCount());
  if (count != m_Strength)
  {
    m_Strength = count;
    SetEntryText("info_text", Decimal(unit->GetSubUnitCount()));
  }
}

SToolTipText CSeaAirMemberBase::GetTooltip(const CGuiObject*)
{
  if (m_BaseRow)
  {
    if (m_Location == nullptr)
      return SToolTipText();
    LocalisedText text = GetText(TEXT_TAG, m_Air ? "OL_AIR_BASE" : "OL_NAVAL_BASE");
    text.SetArgument("PROV", m_Location->GetName());
    text.SetArgument("NUM", BaseUnitCount());
    return Tooltip(text.ToString(GetDisplayGrammar()));
  }
  const CUnit* unit = GetUnit();
  if (unit == nullptr)
    return SToolTipText();
  CString text = UnitSummary(*unit, m_Air ? "OL_AIR" : "OL_NAVY", m_Air ? "OL_AIR_MOVE" : "OL_NAVY_MOVE");
  if (!m_Air)
    text = text + Localised(unit->HasSubmarine() ? "OL_NAVY_UBOOT" : "OL_NAVY_SURFACE");
  return Tooltip(text);
}

bool CSeaAirMemberBase::IsCurrent(const SOutLinerContent& content) const
{
  if (m_Location != nullptr &&
      (m_Air ? m_Location->GetAirBaseLevel() : m_Location->GetNavalBaseLevel()).GetRaw() > 0)
    return true;
  CUnit* unit = GetUnit();
  return unit != nullptr && (m_Air ? content.airUnits : content.navies).Find(unit) != nullptr;
}

void CSeaAirMemberBase::Collect(SOutLinerContent& content) const
{
  // Bases are recorded as provinces, in separate lists for air and naval bases, while fleets and
  // air units share one list of units.
  if (m_BaseRow)
  {
    if (m_Location != nullptr)
      (m_Air ? content.collectedAirBases : content.collectedNavalBases).Append(m_Location);
    return;
  }
  if (CUnit* unit = GetUnit())
    content.collectedFleetsAndAirUnits.Append(unit);
}

// Only armies and navies are made here. Another group gives null, so the caller has to be ready
// for that, and it takes over the new row.
COutLinerMember* CreateUnitOutlinerMember(CInGameIdler& controller, CUnit* unit, int32_t kind)
{
  switch (kind)
  {
  case GROUP_ARMIES: return new CArmyMember(controller, unit);
  case GROUP_NAVIES: return new CNavyMember(controller, unit, nullptr);
  default: return nullptr;
  }
}

// --- Allied objectives ---

CAlliedObjectiveMember::CAlliedObjectiveMember(CInGameIdler& controller, int32_t provinceId, bool requestedOfUs)
    : COutLinerMember(controller, TEMPLATE), m_ProvinceId(provinceId), m_RequestedOfUs(requestedOfUs)
{
  // The row keeps the province's id, not a pointer, and asks the game state for it whenever it is
  // needed. Red marks an objective that others ask of the player, green one the player asks of
  // others.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* province = state != nullptr ? state->GetProvince(provinceId) : nullptr;
  SetRowText("entry_text", (requestedOfUs ? COLOUR_R : COLOUR_G) + (province != nullptr ? province->GetName() : CString()));
  Bind(GetWindow(), "outliner_standard", m_Click);
}

CString CAlliedObjectiveMember::JoinAllies(const CList<int32_t>& countries)
{
  CString text;
  const int32_t count = countries.GetSize();
  int32_t position = 0;
  for (const int32_t index : countries)
  {
    // Nothing precedes the first name, the word for "and" precedes the last, and commas separate
    // the rest: one country stands alone, two read "A and B", three "A, B and C". The test for the
    // first comes before the one for the last, so a single name gets no joining word.
    if (position > 0)
      text = text + (position == count - 1 ? " " + Localised("AND") + " " : CString(", "));
    const CCountry* country = CCountryDataBase::GetInstance()->GetCountry(index);
    text = text + COLOUR_Y + (country != nullptr ? country->GetName() : CString()) + COLOUR_W;
    ++position;
  }
  return text;
}

SToolTipText CAlliedObjectiveMember::GetTooltip(const CGuiObject*)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountryTag player = m_Controller.GetPlayerTag();
  if (state == nullptr || !player.IsValid())
    return SToolTipText();
  const CList<SAlliedObjectiveRequest>* requests =
      m_RequestedOfUs ? state->GetRequestsTo(player.GetIndex()) : state->GetRequestsFrom(player.GetIndex());
  const CProvince* province = state->GetProvince(m_ProvinceId);
  if (requests == nullptr || province == nullptr)
    return SToolTipText();
  const CCountry* owner = province->GetOwner().GetCountry();
  const CCountry* own = player.GetCountry();
  const bool sameFaction = (owner != nullptr ? owner->GetFaction() : nullptr) == (own != nullptr ? own->GetFaction() : nullptr);
  CString text;
  // Several requests may name the same province. Each adds its own sentence to one text, with the
  // allies first when they ask and after the opening words when the player does.
  for (const SAlliedObjectiveRequest& request : *requests)
  {
    if (request.provinceId != m_ProvinceId)
      continue;
    if (!m_RequestedOfUs)
      text = text + Localised("OL_AO_WE_REQUEST");
    text = text + JoinAllies(request.countries);
    if (m_RequestedOfUs)
      text = text + Localised("OL_AO_THEY_REQUEST");
    text = text + Localised(sameFaction ? "OL_AO_DEFEND" : "OL_AO_ATTACK");
    text = text + COLOUR_Y + province->GetName() + COLOUR_W + ".";
  }
  return Tooltip(text);
}

bool CAlliedObjectiveMember::OwnsElement(const CGuiObject* element) const
{
  return IsElementOf(GetWindow(), element, "entry_text");
}

// The gathered content plays no part here. The row asks the game state directly whether a request
// for its province is still there, in the direction the row was made for.
bool CAlliedObjectiveMember::IsCurrent(const SOutLinerContent&) const
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountryTag player = m_Controller.GetPlayerTag();
  if (state == nullptr || !player.IsValid())
    return false;
  const CList<SAlliedObjectiveRequest>* requests =
      m_RequestedOfUs ? state->GetRequestsTo(player.GetIndex()) : state->GetRequestsFrom(player.GetIndex());
  if (requests != nullptr)
    for (const SAlliedObjectiveRequest& request : *requests)
      if (request.provinceId == m_ProvinceId)
        return true;
  return false;
}

void CAlliedObjectiveMember::OnClick()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  CentreOn(m_Controller, state != nullptr ? state->GetProvince(m_ProvinceId) : nullptr);
}

// --- Spies ---

CSpyMember::CSpyMember(CInGameIdler& controller, int32_t cardIndex) : COutLinerMember(controller, TEMPLATE), m_CardIndex(cardIndex)
{
  CreateEntryWindow(ENTRY_TEMPLATE, 0);
  if (const CSpyCard* card = FindCard())
    SetEntryText("entry_text", card->GetCodeName());
}

const CSpyCard* CSpyMember::FindCard() const
{
  // Tests country and index on every call, because the player's list of cards can be shorter than
  // when the row was made. The returned pointer is borrowed from that list and should not be kept.
  const CCountry* country = m_Controller.GetPlayerTag().GetCountry();
  if (country == nullptr || m_CardIndex < 0 || m_CardIndex >= static_cast<int32_t>(country->GetSpyCards().size()))
    return nullptr;
  return country->GetSpyCards()[static_cast<size_t>(m_CardIndex)].get();
}

void CSpyMember::Refresh()
{
  const CSpyCard* card = FindCard();
  if (card == nullptr)
    return;
  const CCountry* target = card->GetTarget().GetCountry();
  // A card without a target shows the inactive text, and so does one whose target country can't be
  // found.
  m_InfoText = card->GetTarget() == NULL_COUNTRY_TAG || target == nullptr ? Localised("spy_inactive") : target->GetName();
  SetEntryText("info_text", m_InfoText);
}

SToolTipText CSpyMember::GetTooltip(const CGuiObject*)
{
  const CSpyCard* card = FindCard();
  if (card == nullptr)
    return SToolTipText();
  LocalisedText text = GetText(TEXT_TAG, "outliner_spy");
  text.SetArgument("NAME", card->GetName());
  text.SetArgument("SIGN", card->GetSkillName());
  // These defaults stay in the tooltip unless something better is found. The title needs a running
  // action; the date also needs the card's entry, so a mission can show with "-" for its date.
  CString mission = Localised("spy_inactive");
  CString date("-");
  const CSpyAction* action = card->IsOnMission()
                                 ? CSpyCardDatabase::AccessInstance().FindSpyAction(card->GetAction(), card->GetID())
                                 : nullptr;
  const CCountry* owner = m_Controller.GetPlayerTag().GetCountry();
  // The end date is reckoned in hours: a mission that began at hour 1000 and lasts 10 days ends at
  // 1000 + 10 × 24 = 1240. The length is worked out for the owner of the card, not its target.
  if (action != nullptr && owner != nullptr)
  {
    mission = action->GetLocalisedTitle();
    // The mission's start is kept with the card's entry in the target's record of the owner's spies.
    if (const SSpyCardEntry entry = FindSpyCardEntry(*owner, *card); entry.found)
      date = CTorDate::FromHours(entry.start.GetHours() + action->GetDuration(*owner) * 24).ToDisplayText(false, false);
  }
  text.SetArgument("MISSION", mission);
  text.SetArgument("DATE", date);
  text.SetArgument("SKILL", card->GetSkill());
  return Tooltip(text.ToString(GetDisplayGrammar()));
}

// --- Revolts ---

CRevoltMember::CRevoltMember(CInGameIdler& controller, CProvince* province) : COutLinerMember(controller, TEMPLATE), m_Province(province)
{
  CreateEntryWindow(ENTRY_TEMPLATE, 0);
  if (province != nullptr)
    SetEntryText("entry_text", province->GetName());
  Bind(GetWindow(), "outliner_standard", m_Click);
}

// The division drops the fraction instead of rounding: 7900 thousandths reads 7%, and a risk below
// 1000 reads 0%.
CString CRevoltMember::RiskText(int64_t riskThousandths) { return Decimal(riskThousandths / 1000) + "% "; }

void CRevoltMember::Refresh()
{
  if (m_Province != nullptr)
    SetEntryText("info_text", RiskText(GetRevoltRisk(*m_Province).GetRaw()));
}

void CRevoltMember::OnClick() { CentreOn(m_Controller, m_Province); }

// --- Deployments ---

CDeploymentMember::CDeploymentMember(CInGameIdler& controller, const CUnit& unit, int32_t count)
    : COutLinerMember(controller, TEMPLATE), m_UnitId(unit.GetId()), m_Count(count)
{
  CreateEntryWindow(ENTRY_TEMPLATE, 0);
  // The icon text comes from the first sub-unit alone, so a mixed unit is represented by that one.
  // The check matters because an empty unit has no first element to read.
  if (!unit.GetSubUnits().empty())
    SetEntryText("info_icon", CString(" \xA3") + unit.GetSubUnits().front()->GetDefinition().GetKey());
  SetEntryText("entry_text", unit.GetName());
}

// The count is given to the constructor and does not change in this code; Refresh only writes it
// out. A different count therefore calls for a new row.
void CDeploymentMember::Refresh() { SetEntryText("info_text", Decimal(m_Count)); }

CBuildingDeploymentMember::CBuildingDeploymentMember(CInGameIdler& controller, const CBuildingDeployment& deployment)
    : COutLinerMember(controller, CDeploymentMember::TEMPLATE), m_Deployment(&deployment)
{
  CreateEntryWindow(CDeploymentMember::ENTRY_TEMPLATE, 0);
  if (const CBuilding* building = deployment.GetBuilding())
    SetEntryText("entry_text", building->GetName());
}

// A deployment can vanish once it is placed, so the stored pointer is only compared with those the
// player's country holds now. It is returned, and may be followed, only after a match.
const CBuildingDeployment* CBuildingDeploymentMember::FindDeployment() const
{
  const CCountry* country = m_Controller.GetPlayerTag().GetCountry();
  if (country != nullptr)
    for (const auto& deployment : country->GetDeployments())
      if (deployment.get() == m_Deployment)
        return m_Deployment;
  return nullptr;
}

void CBuildingDeploymentMember::Refresh()
{
  if (const CBuildingDeployment* deployment = FindDeployment())
    SetEntryText("info_text", Decimal(deployment->GetCount()));
}

SToolTipText CBuildingDeploymentMember::GetTooltip(const CGuiObject*)
{
  const CBuildingDeployment* deployment = FindDeployment();
  // Gives a tooltip with a single blank, unlike the empty result other rows return when their
  // object is gone.
  if (deployment == nullptr || !deployment->IsInPool())
    return Tooltip(" ");
  CTorDate arrival = deployment->GetDate();
  // The define is in thousandths and only whole days are added: 7500 would add 7.
  arrival.AddDays(GetDefine(DEFINE_MILITARY_BUILDING_REDEPLOYMENT_TIME).GetRaw() / 1000);
  LocalisedText text = GetText(TEXT_TAG, "BUILDING_ARRIVAL");
  text.SetArgument("DATE", arrival.ToDisplayText(false, true));
  return Tooltip(text.ToString(GetDisplayGrammar()));
}

// --- Theatres ---

CTheatreMember::CTheatreMember(CInGameIdler& controller, CUnit& unit, int32_t subUnitType)
    : COutLinerMember(controller, TEMPLATE), m_UnitId(unit.GetId()), m_SubUnitType(subUnitType)
{
  // A negative type makes the row stand for the theatre itself, at the left edge. Any other value
  // makes a row for one sub-unit type, indented one level beneath it.
  CreateEntryWindow(ENTRY_TEMPLATE, subUnitType < 0 ? 0 : 1);
  if (subUnitType < 0)
    SetEntryText("entry_text", unit.GetName());
  else if (const CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnitByIndex(subUnitType))
    SetEntryText("entry_text", CString("\xA3") + type->GetKey());
  Bind(GetWindow(), "outliner_standard", m_Click);
  Refresh();
}

// The table is indexed by sub-unit type, the same number the row keeps. It is copied into the
// caller's vector, whose former contents are lost.
void CTheatreMember::MissingCounts(const CUnit& unit, std::vector<int32_t>& counts)
{
  counts = unit.GetForceTables().deficit;
}

void CTheatreMember::Refresh()
{
  const CUnit* unit = FindUnit(m_UnitId);
  // The heading is ruled out before the type is turned into an unsigned index, as its type is
  // negative. A theatre that no longer exists clears the number instead of leaving the old one.
  if (IsHeading() || unit == nullptr)
  {
    SetEntryText("info_text", CString());
    return;
  }
  std::vector<int32_t> counts;
  MissingCounts(*unit, counts);
  const auto index = static_cast<size_t>(m_SubUnitType);
  // A type beyond the end of the unit's table shows 0.
  SetEntryText("info_text", Decimal(index < counts.size() ? counts[index] : 0));
}

void CTheatreMember::OnClick()
{
  CUnit* unit = FindUnit(m_UnitId);
  // Rows for single sub-unit types ignore clicks; only the theatre's own row reacts.
  if (!IsHeading() || unit == nullptr)
    return;
  CentreOn(m_Controller, unit->GetLocation());
  // The theatre mode works on the selected unit: the theatre.
  m_Controller.ClearSelection();
  m_Controller.Select(unit);
  if (auto* screen = dynamic_cast<CInGameScreen*>(&m_Controller))
    screen->ShowTheatreMapMode(unit);
}

// --- Constructions ---

CConstructionMember::CConstructionMember(CInGameIdler& controller, CConstruction& construction)
    : COutLinerMember(controller, TEMPLATE), m_Construction(construction)
{
  CreateEntryWindow(ENTRY_TEMPLATE, 0);
  Bind(GetWindow(), "outliner_standard", m_Click);
  Refresh();
}

// The name is the only thing the row shows, so it is read afresh each time and follows any change
// in the construction.
void CConstructionMember::Refresh() { SetEntryText("entry_text", m_Construction.GetName()); }

void CConstructionMember::OnClick() { CentreOn(m_Controller, m_Construction.GetProvince()); }
