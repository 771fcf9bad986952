/*
 * Carries a battle from the joining of its units to its end and through the save. A unit that
 * joins is entered both with its side and with the unit itself, and leaving has to undo both. The
 * province learns of the battle through RegisterWithProvince, and m_Registered sees to it that
 * Detach and End take it back only once. DecideBattle settles the outcome a single time, with
 * messages, battle counts and on-actions; End then hands the losses to the war and releases the
 * units. After a load, AfterRead ties the units and the province to the battle again.
 */
#include "combat/combat.h"

#include "combat/battledisplay.h"
#include "combat/combatant.h"
#include "combat/battletext.h"
#include "combat/combatevent.h"
#include "config/defines.h"
#include "core/assert.h"
#include "core/numberformat.h"
#include "core/random.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/war.h"
#include "economy/building.h"
#include "events/eventscope.h"
#include "events/onactions.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/terrain.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/unit.h"
#include "unit/unitcombatstate.h"

#include <algorithm>
#include <array>

namespace
{
constexpr const char* RANDOM_SOURCE = "combat";

// A loss record's five counters as a plain list: manpower, money, regiments, wings, ships.
class CLossCounters : public CPersistent
{
public:
  explicit CLossCounters(const CGreatBattle& record) : m_Record(record) {}
  void WriteMembers(ScriptWriter& writer) const override
  {
    // The order is the format: ReadLosses takes the five values back by position, so a change here
    // has to be made there too.
    for (const int32_t value : {m_Record.GetManpowerLost(), m_Record.GetMoneyLost(), m_Record.GetRegimentsDestroyed(),
                                m_Record.GetAirWingsDestroyed(), m_Record.GetShipsLost()})
      writer.WriteElement(value);
  }

private:
  // Only a reference, so the record has to outlive this object; WriteMembers makes one just for
  // the length of a write.
  const CGreatBattle& m_Record;
};

// The chance of the event for the side: its first country's, or that of the tag "---" for a side without one.
CFixedPoint GetEventChance(const CCombatant& side, const CCombatEvent& event)
{
  // The first country speaks for the whole side, so the technology of its partners has no say in
  // the chance.
  const CCountryTag tag = side.GetCountries().IsEmpty() ? CCountryTag::Find("---") : side.GetCountries().GetHeadData();
  const CCountry* country = tag.GetCountry();
  return country != nullptr ? country->GetTechnologyStatus().GetCombatEventValue(event) : CFixedPoint();
}

CProvince* FindProvinceById(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && id > 0 ? state->GetProvince(id) : nullptr;
}
} // namespace

// The event starts as the null event object and not as a null pointer, which lets the width, speed
// and save code use it without a test. SetCombatEvent turns a null into the same object.
CCombat::CCombat() : m_CombatEvent(GetNullCombatEvent()), m_Mission(KEYWORD_NONE) {}

CCombat::~CCombat()
{
  // A unit never keeps a battle that is gone.
  RemoveFromUnits();
  // The sides go only after the units have dropped the battle, because RemoveFromUnits finds the
  // units through them.
  m_Attacker.reset();
  m_Defender.reset();
  m_Losses.clear();
  // The derived part is already gone in this destructor, so only the base step can run. It needs
  // neither side, and a battle detached before is not taken from its province twice.
  CCombat::Detach();
  m_InfoLines.RemoveAll();
}

CCombatant* CCombat::GetAttacker() const
{
  // The check names the member as the battle's own debugging texts do.
  static bool s_Ignore = false;
  if (m_Attacker == nullptr && !s_Ignore)
  {
    bool breakHere = false;
    // The answer is kept in a static, so one choice to ignore silences the check for every battle
    // until the program ends. The method returns null all the same, and callers still have to test
    // for it.
    s_Ignore = AssertFailed("_pAttacker != NULL", "combat", 451, &breakHere, &s_Ignore);
    if (breakHere)
      AssertDebugBreak();
  }
  return m_Attacker.get();
}

void CCombat::SetCombatEvent(CCombatEvent* event, int32_t counter)
{
  m_CombatEvent = event != nullptr ? event : GetNullCombatEvent();
  m_Counter = counter;
}

// Makes the country's record on first use, with its counters yet to be filled, and so never fails.
// The index is set on every call because a new record does not know its own key.
CGreatBattle& CCombat::GetLossRecord(int32_t countryIndex)
{
  CGreatBattle& record = m_Losses[countryIndex];
  record.SetCountryIndex(countryIndex);
  return record;
}

void CCombat::SetProvince(CProvince* province)
{
  m_Location = province;
  // The terrain follows the province. A saved terrain read after the location replaces this one,
  // which is why the save writes the location first.
  m_Terrain = province != nullptr && province->GetTemplate() != nullptr ? province->GetTemplate()->GetTerrain() : nullptr;
}

namespace
{
CInGameIdler* Controller()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetInGameIdler() : nullptr;
}
} // namespace

void CCombat::OnSelect(CSelection&)
{
  if (CInGameIdler* idler = Controller())
    idler->ShowCombatView(this);
}

void CCombat::OnDeselect()
{
  if (CInGameIdler* idler = Controller())
    idler->CloseCombatView(this);
}

void CCombat::Detach()
{
  if (IsSelected())
    SetSelected(false);
  if (CInGameIdler* idler = Controller())
    idler->CloseCombatView(this);
  m_StatusWindow.reset();
  m_StatusClose.reset();
  // The flag makes a second call harmless: End may have taken the battle from the province
  // already, and the destructor comes through here again.
  if (m_Location != nullptr && m_Registered)
    m_Location->RemoveCombat(this);
  m_Registered = false;
}

void CCombat::Enlist(CCombatant& side, CUnit* unit, bool attacking)
{
  side.AddUnit(unit);
  unit->AddCombat(this);
  // Units in a bombing get the battle on their list but are not put into combat by it.
  if (!IsBombing())
    unit->EnterCombat(attacking);
}

void CCombat::RemoveUnitFromBattle(CUnit* unit, bool keepAnimation, bool noDecision)
{
  if (unit == nullptr)
    return;
  // A side whose last unit leaves has lost. This is settled before the unit is removed, since the
  // result still reads the countries and units of both sides. With noDecision set the battle stays
  // undecided and the unit's animation is left alone too.
  if (!noDecision)
  {
    const auto lastOf = [unit](const CCombatant* side)
    { return side != nullptr && side->GetUnits().GetSize() == 1 && side->GetUnits().GetHeadData() == unit; };
    if (lastOf(m_Attacker.get()))
      DecideBattle(true);
    else if (lastOf(m_Defender.get()))
      DecideBattle(false);
  }
  if (!noDecision && !keepAnimation)
    unit->SetIdleAnimation(IsBombing());
  WithdrawAttacker(unit);
  unit->RemoveCombat(this);
  // The caller does not say which side the unit fought on, so both are told.
  for (CCombatant* side : {m_Attacker.get(), m_Defender.get()})
    if (side != nullptr)
      side->RemoveUnit(unit, keepAnimation);
}

void CCombat::ApplyPushbackDamage()
{
  if (m_Location == nullptr)
    return;
  // A whole percentage: 25 damages a building on the draws 0 to 24. Each finished building has its
  // own draw, and the others make none.
  const int32_t chance = GetDefine(DEFINE_MILITARY_COMBAT_PUSHBACK_CHANCE_FOR_DAMAGE).GetTruncated();
  const CFixedPoint damage = GetDefine(DEFINE_MILITARY_COMBAT_PUSHBACK_DAMAGE);
  bool damaged = false;
  for (const auto& building : m_Location->GetBuildings())
    if (building != nullptr && building->IsBuilt() &&
        NextRandom(RandomLocation(RANDOM_SOURCE, 1186)) % 100 < chance)
    {
      // A level of 0.3 with a damage of 0.5 ends at 0 and not below. The maximum level is kept.
      building->SetLevels(building->GetMax(), std::max(building->GetCurrent() - damage, CFixedPoint()));
      damaged = true;
    }
  // The modifiers follow the levels at once: a loaded game works them out from the saved levels.
  if (damaged)
    m_Location->UpdateModifiers();
}

void CCombat::AddAttackingUnit(CUnit* unit)
{
  if (unit != nullptr && GetAttacker() != nullptr)
    Enlist(*m_Attacker, unit, true);
}

void CCombat::AddDefendingUnit(CUnit* unit)
{
  if (unit != nullptr && m_Defender != nullptr)
    Enlist(*m_Defender, unit, false);
}

// Picks the side by enmity: an enemy of the defender joins the attacker, an enemy of the attacker
// joins the defender. A unit hostile to both, or to neither, is refused. AddAttackingUnit and
// AddDefendingUnit make no such test and leave the choice to the caller.
bool CCombat::AddUnit(CUnit* unit)
{
  CCombatant* attacker = GetAttacker();
  if (unit == nullptr || attacker == nullptr || m_Defender == nullptr)
    return false;
  const bool attackerEnemy = attacker->IsEnemyOf(unit);
  const bool defenderEnemy = m_Defender->IsEnemyOf(unit);
  if (defenderEnemy)
  {
    if (attackerEnemy)
      return false;
    Enlist(*attacker, unit, true);
    return true;
  }
  if (!attackerEnemy)
    return false;
  // Aircraft in flight do not join the bombed side; only those caught at their base count among
  // the bombed.
  if (unit->IsAir() && IsBombing() && !unit->IsAtBase())
    return false;
  Enlist(*m_Defender, unit, false);
  return true;
}

CFixedPoint CCombat::GetAttackerShare() const
{
  // The smallest raw value stands in for no strength, so the sum below is never zero: two empty
  // sides share 0.5 each. Strengths of 3 and 1 give 3000 * 1000 / 4000 = 750 raw, or 0.75. The
  // product is made in 64 bits because it can pass the 32-bit range. Both sides must exist.
  const CFixedPoint least = CFixedPoint::FromRaw(1);
  const int64_t attack = std::max(GetAttacker()->GetStrength(), least).GetRaw();
  const int64_t defence = std::max(m_Defender->GetStrength(), least).GetRaw();
  return CFixedPoint::FromRaw(static_cast<int32_t>(attack * 1000 / (attack + defence)));
}

bool CCombat::IsHostile() const
{
  const CCombatant* attacker = GetAttacker();
  if (attacker == nullptr || m_Defender == nullptr || attacker->GetCountries().IsEmpty() ||
      m_Defender->GetCountries().IsEmpty())
    return false;
  // A country is left out of its own side's test: the rebels, everyone's enemy, would count as their own.
  const auto stillAtWar = [](const CCombatant& own, const CCombatant& other)
  {
    // Each country has to be at odds with the other side and not with its own partners. One that
    // fails either test is enough to end the hostility, and the test is then made the other way
    // round.
    for (const CCountryTag& tag : own.GetCountries())
    {
      CCountryList partners;
      for (const CCountryTag& partner : own.GetCountries())
        if (partner.GetIndex() != tag.GetIndex())
          partners.Append(partner);
      CCountryList enemies;
      for (const CCountryTag& enemy : other.GetCountries())
        enemies.Append(enemy);
      if (partners.IsEnemy(tag) || !enemies.IsEnemy(tag))
        return false;
    }
    return true;
  };
  return stillAtWar(*attacker, *m_Defender) && stillAtWar(*m_Defender, *attacker);
}

// Adds the event's width, the base width for the first direction of attack and the additional
// width for each further one. With defines of 10 and 5, attackers from three provinces get 20 and
// the event's share.
CFixedPoint CCombat::GetCombatWidth() const
{
  CFixedPoint width = m_CombatEvent->GetCombatWidth();
  const CCombatant* attacker = GetAttacker();
  if (attacker == nullptr)
    return width;
  CList<const CProvince*> directions;
  bool paradropCounted = false;
  for (const CUnit* unit : attacker->GetUnits())
  {
    // Paradropped units add at most one direction between them, wherever each of them came from.
    if (unit->WasParadropped() && paradropCounted)
      continue;
    const CProvince* direction = GetAttackDirection(*unit, m_Location);
    if (directions.Contains(direction))
      continue;
    width = width + GetDefine(directions.IsEmpty() ? DEFINE_MILITARY_BASE_COMBAT_WIDTH
                                                   : DEFINE_MILITARY_ADDITIONAL_COMBAT_WIDTH);
    directions.Append(direction);
    paradropCounted = paradropCounted || unit->WasParadropped();
  }
  return width;
}

// A unit that already stands in the battle's province is counted by where it came from. With no
// previous location the province itself serves as the direction.
const CProvince* CCombat::GetAttackDirection(const CUnit& unit, const CProvince* battle)
{
  if (unit.GetLocation() == battle && unit.GetPreviousLocation() != nullptr)
    return unit.GetPreviousLocation();
  return unit.GetLocation();
}

CFixedPoint CCombat::GetMovementSpeed() const
{
  return m_CombatEvent->GetMovementSpeed() + GetDefine(DEFINE_MILITARY_COMBAT_MOVEMENT_SPEED);
}

namespace
{
// Each pair of an attacking and a defending country at war, with the first one's diplomatic entry.
template <typename Visit> void ForEachWarringPair(const CCombatant* attacker, const CCombatant* defender, Visit&& visit)
{
  if (attacker == nullptr || defender == nullptr)
    return;
  for (const CCountryTag& own : attacker->GetCountries())
  {
    CCountry* country = own.GetCountry();
    if (country == nullptr)
      continue;
    for (const CCountryTag& enemy : defender->GetCountries())
    {
      CDiplomacyStatus& entry = country->GetRelation(enemy);
      if (entry.HasWar())
        visit(entry);
    }
  }
}
} // namespace

CWar* CCombat::FindWar() const
{
  CWar* found = nullptr;
  ForEachWarringPair(GetAttacker(), m_Defender.get(), [&found](const CDiplomacyStatus& entry)
  {
    // The walk does not stop at the first match, so with several wars between the sides the last
    // pair's war is the answer.
    if (entry.GetWar() != nullptr)
      found = entry.GetWar();
  });
  return found;
}

void CCombat::UpdateWarDates() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  const CTorDate now = state->GetCurrentDate();
  ForEachWarringPair(GetAttacker(), m_Defender.get(), [&now](const CDiplomacyStatus& entry)
  {
    if (entry.GetWar() != nullptr)
      entry.GetWar()->SetDate(now);
  });
}

void CCombat::UpdateCombatEvent()
{
  if (GetKind() != KIND_LAND)
    return;
  // A counter of 3 lets three calls pass and the fourth chooses again. Without an event the
  // counter stays below zero, so every call makes a new choice.
  if (--m_Counter >= 0)
    return;
  m_CombatEvent = GetNullCombatEvent();
  const CCombatEventTable& table = CCombatEventTable::Get();
  // Index 0 is left out. Every other event has its draw even when its chance is 0, and the loop
  // does not stop at a success, so the last event to succeed is the one kept.
  for (int32_t index = 1; index < table.Size(); ++index)
  {
    CCombatEvent* event = table.GetByIndex(index);
    const CCombatant* side = event->IsAttacker() ? GetAttacker() : m_Defender.get();
    const CFixedPoint chance = side != nullptr ? GetEventChance(*side, *event) : CFixedPoint();
    const int32_t draw = NextRandom(RandomLocation(RANDOM_SOURCE, 412));
    if (draw % 1000 < chance.GetWholePartPlusOne().GetTruncated())
    {
      m_CombatEvent = event;
      m_Counter = GetDefine(DEFINE_MILITARY_COMBAT_EVENT_DURATION).GetTruncated();
    }
  }
  // From here on the local player matters, and only for the text on the map. The event and its
  // counter are already set, whoever is playing.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCombatant* side = m_CombatEvent->IsAttacker() ? GetAttacker() : m_Defender.get();
  if (m_CombatEvent->IsValid() && state != nullptr && side != nullptr && IsFoughtBy(state->GetLocalCountry()))
    side->ShowFloatingText(CString("(") + m_CombatEvent->GetName() + CString(")"));
}

bool CCombat::IsFoughtBy(const CCountryTag& country) const
{
  const CCombatant* attacker = GetAttacker();
  return attacker != nullptr && m_Defender != nullptr &&
         (attacker->GetCountries().Contains(country) || m_Defender->GetCountries().Contains(country));
}

// Keeps a line only when the local player's country fights here, so m_InfoLines differs between
// machines and must not feed anything that all of them have to agree on.
void CCombat::AddInfoLine(const CString& text)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCombatant* attacker = GetAttacker();
  if (state == nullptr || attacker == nullptr || m_Defender == nullptr)
    return;
  if (!IsFoughtBy(state->GetLocalCountry()))
    return;
  const int32_t hour = state->GetCurrentDate().GetHourOfDay();
  // The hour and the distance go above the first line of a new hour; further lines in the same
  // hour follow without them.
  if (hour != m_LastInfoHour)
  {
    // The escape ends after A7 because G is no hexadecimal digit. A letter from A to F written
    // directly behind it would be read as part of the escape.
    CString stamp("\xA7G");
    if (hour < 10)
      stamp += "0";
    stamp += CString(std::to_string(hour).c_str());
    stamp += ":00\xA7W ";
    stamp += GetText(TEXT_TAG, CString("DISTANCE")).ToString(GetDisplayGrammar());
    stamp += ": \xA7Y";
    stamp += FormatFixedPoint(m_Distance, 2);
    stamp += "\xA7W km";
    m_InfoLines.Append(stamp);
    if (CInGameIdler* idler = GetKind() == KIND_NAVAL ? Controller() : nullptr)
      idler->AddCombatLogLine(this, stamp);
  }
  CString line("          ");
  line += text;
  m_InfoLines.Append(line);
  m_LastInfoHour = hour;
  if (GetKind() == KIND_NAVAL)
    if (CInGameIdler* idler = Controller())
      idler->AddCombatLogLine(this, line);
  if (IsLogCategoryEnabled(LOG_COMBAT))
    KLOG(LOG_COMBAT) << text << std::endl;
}

void CCombat::UpdateStatusWindow()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCombatant* attacker = GetAttacker();
  CBattleDisplay* display = CBattleDisplay::GetActive();
  if (state == nullptr || attacker == nullptr || m_Defender == nullptr || m_Location == nullptr)
    return;
  // The two objects are made once and only moved afterwards. Each may be missing, which is why
  // they are tested one by one here and below.
  if (m_StatusWindow == nullptr)
  {
    if (display == nullptr)
      return;
    m_StatusWindow = display->CreateObject(CString("combat_status"));
    m_StatusClose = display->CreateObject(CString("combat_status_close"));
    for (CBattleDisplayObject* object : {m_StatusWindow.get(), m_StatusClose.get()})
      if (object != nullptr)
      {
        object->PlaceAtProvince(m_Location->GetId());
        object->Show();
      }
  }
  // Between the two sides' first units, where they stand; a unit's own place and facing on the map come with
  // the units' map objects.
  const auto centre = [this](const CCombatant& side, float& x, float& y)
  {
    // A side without units is placed at the battle's own province, so the midpoint can still be
    // worked out.
    const CProvince* at = side.GetUnits().IsEmpty() ? m_Location : side.GetUnits().GetHeadData()->GetLocation();
    const CProvinceTemplate* shape = at != nullptr ? at->GetTemplate() : nullptr;
    x = shape != nullptr ? static_cast<float>(shape->GetCenterX()) : 0.0f;
    y = shape != nullptr ? static_cast<float>(shape->GetCenterY()) : 0.0f;
  };
  float ax = 0.0f;
  float ay = 0.0f;
  float dx = 0.0f;
  float dy = 0.0f;
  centre(*attacker, ax, ay);
  centre(*m_Defender, dx, dy);
  constexpr float QUARTER_TURN = 1.57079633f;
  const CFixedPoint share = GetAttackerShare();
  // Three bands of the attacker's share: above 0.66 gives 0, above 0.33 gives 1 and the rest 2.
  const int32_t leading = share > CFixedPoint::FromRaw(660) ? 0 : share > CFixedPoint::FromRaw(330) ? 1 : 2;
  const bool defending = m_Defender->GetCountries().Contains(state->GetLocalCountry());
  const CString percent = FormatFixedPoint(share * CFixedPoint(100), 0);
  for (CBattleDisplayObject* object : {m_StatusWindow.get(), m_StatusClose.get()})
    if (object != nullptr)
    {
      object->SetPlacement((ax + dx) / 2.0f, (ay + dy) / 2.0f, CBattleDisplay::STATUS_HEIGHT, QUARTER_TURN);
      // A defending player sees the frame mirrored: at a share of 0.75 the attacker gets frame 0
      // and the defender frame 2. An onlooker gets the attacker's view.
      object->SetFrame(defending ? 2 - leading : leading);
      object->SetText(percent);
    }
}

// Strikes the battle from the units' lists and leaves the sides' own lists alone, so the loop does
// not change what it walks.
void CCombat::RemoveFromUnits()
{
  for (CCombatant* side : {m_Attacker.get(), m_Defender.get()})
    if (side != nullptr)
      for (CUnit* unit : side->GetUnits())
        unit->RemoveCombat(this);
}

void CCombat::RegisterWithProvince()
{
  if (m_Location == nullptr)
    return;
  // A bombing has a place of its own with the province, apart from the list of its other battles.
  if (IsBombing())
    m_Location->SetBombing(this);
  else
    m_Location->AddCombat(this);
  m_Registered = true;
}

void CCombat::ReceiveOrder(CProvince* target, bool firstFlag, bool secondFlag)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  const CCountryTag& player = state->GetLocalCountry();
  for (const CCombatant* side : {GetAttacker(), m_Defender.get()})
    if (side != nullptr && side->GetCountries().Contains(player))
    {
      // An order reaches only the player's own units; partners on the same side keep theirs.
      for (CUnit* unit : side->GetUnits())
        if (unit->GetOwner().GetIndex() == player.GetIndex())
          unit->ReceiveOrder(target, firstFlag, secondFlag);
      return;
    }
}

CString CCombat::GetName() const
{
  CString name = GetText(TEXT_TAG, CString(IsBombing() ? "BOMBING_OF" : "BATTLE_OF")).ToString(GetDisplayGrammar());
  name += " ";
  if (m_Location != nullptr)
    name += m_Location->GetName();
  return name;
}

// --- Save ---

void CCombat::WriteMembers(ScriptWriter& writer) const
{
  // A battle without a province writes 0, which FindProvinceById turns back into null.
  writer.WriteMember(KEYWORD_LOCATION, m_Location != nullptr ? m_Location->GetId() : 0);
  writer.WriteMember(KEYWORD_DAY, m_Day);
  writer.WriteMember(KEYWORD_DURATION, m_Duration);
  if (m_Attacker != nullptr)
    writer.WriteMember(KEYWORD_ATTACKER, *m_Attacker);
  if (m_Defender != nullptr)
    writer.WriteMember(KEYWORD_DEFENDER, *m_Defender);
  if (m_Terrain != nullptr)
    writer.WriteMember(KEYWORD_TERRAIN, m_Terrain->GetKey());
  // The counter goes with the event. With no event nothing is written, and the battle read back
  // simply chooses anew.
  if (m_CombatEvent->IsValid())
  {
    writer.WriteMemberToken(KEYWORD_COMBAT_EVENT, m_CombatEvent->GetToken());
    writer.WriteMember(KEYWORD_COUNTER, m_Counter);
  }
  // What the battle's end and its report read later.
  if (!m_Losses.empty())
  {
    writer.WriteKey(KEYWORD_COUNTRYLOSS);
    writer.BeginBlock();
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    // Written under the country's tag, not its index, and left out when the country cannot be
    // found.
    for (const auto& [index, record] : m_Losses)
      if (const CCountry* country = state != nullptr ? state->GetCountry(index) : nullptr)
        writer.WriteNamedObject(CString(country->GetCountryTag().GetTag()), CLossCounters(record));
    writer.EndBlock();
  }
  // Says only that the battle has been decided, not by whom. Read back, it keeps DecideBattle from
  // sending the messages and counting the battle a second time.
  if (m_Reported)
    writer.WriteMember(KEYWORD_WINNER, true);
  if (m_War != nullptr)
    writer.WriteMember(KEYWORD_WAR, m_War->GetName());
  // A long-range attack is fought, and ends, otherwise: its mission with the province it is fired from.
  if (m_Mission == KEYWORD_LONG_RANGE_SHIP_ATTACK)
    writer.WriteMember(KEYWORD_LONG_RANGE_SHIP_ATTACK, m_Origin != nullptr ? m_Origin->GetId() : 0);
  // The fleets' distance decides which ships reach a target: a battle read back goes on at it, not at 0.
  if (m_Distance != CFixedPoint())
    writer.WriteMember(KEYWORD_DISTANCE, m_Distance);
}

void CCombat::ReadLosses(ScriptReader& reader)
{
  ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken& name)
  {
    if (in.GetEqualsToken().IsType(TOKEN_NONE) || !in.HasUnreadBlock())
    {
      in.ReportMalformed();
      return;
    }
    const CCountryTag tag = CCountryTag::Find(name.GetText());
    std::vector<int32_t> values;
    // The values are read before the tag is tested, so that an unknown country's block is used up
    // and the reader goes on with the next one.
    ReadIntegerList(in, values);
    if (tag.IsNull())
    {
      KLOG(LOG_ERROR) << "Unknown country in battle losses in " << in.GetFileName() << " # " << in.GetLine()
                      << std::endl;
      return;
    }
    // A short list is filled up with zeros and a longer one cut, which makes the five accesses
    // below valid.
    values.resize(5);
    CGreatBattle& record = GetLossRecord(tag.GetIndex());
    record.SetManpowerLost(values[0]);
    record.SetMoneyLost(values[1]);
    record.SetRegimentsDestroyed(values[2]);
    record.SetAirWingsDestroyed(values[3]);
    record.SetShipsLost(values[4]);
  });
}

void CCombat::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_LOCATION:
  {
    int32_t id = 0;
    if (ReadStateProvinceId(reader, id))
      SetProvince(FindProvinceById(id));
    return;
  }
  case KEYWORD_DAY: reader.ReadInt(m_Day, -1, INT32_MAX); return;
  case KEYWORD_DURATION: reader.ReadInt(m_Duration, 0, INT32_MAX); return;
  case KEYWORD_ATTACKER:
  case KEYWORD_DEFENDER:
  {
    // The side must have been made by CreateCombatants before the battle is read; otherwise its
    // block goes to the base class.
    CCombatant* side = key == KEYWORD_ATTACKER ? m_Attacker.get() : m_Defender.get();
    if (side != nullptr)
      reader.ReadObject(*side);
    else
      CPersistent::ReadMember(reader, key);
    return;
  }
  case KEYWORD_TERRAIN:
  {
    CString name;
    if (reader.ReadString(name))
      if (const CMap* map = GetMap())
        m_Terrain = map->FindTerrainCategory(name);
    return;
  }
  case KEYWORD_COMBAT_EVENT:
  {
    CString name;
    if (reader.ReadString(name))
      m_CombatEvent = CCombatEventTable::Get().GetByName(name);
    return;
  }
  case KEYWORD_COUNTER: reader.ReadInt(m_Counter, INT32_MIN, INT32_MAX); return;
  case KEYWORD_LONG_RANGE_SHIP_ATTACK:
  {
    int32_t id = 0;
    if (ReadStateProvinceId(reader, id))
      SetMission(KEYWORD_LONG_RANGE_SHIP_ATTACK, FindProvinceById(id));
    return;
  }
  case KEYWORD_COUNTRYLOSS: ReadLosses(reader); return;
  case KEYWORD_DISTANCE:
  {
    CFixedPoint distance;
    if (!reader.ReadFixedPoint(distance))
      return;
    if (distance < CFixedPoint())
      reader.ReportMalformed();
    else
      m_Distance = distance;
    return;
  }
  case KEYWORD_WINNER: reader.ReadBool(m_Reported); return;
  case KEYWORD_WAR:
  {
    // The name is kept because the war may not be found at this point of the load. ResolveWar can
    // then be called again later.
    if (!reader.ReadString(m_ReadWarName))
      return;
    m_War = nullptr;
    ResolveWar();
    return;
  }
  default: CPersistent::ReadMember(reader, key); return;
  }
}

// Can be called as often as needed: it does nothing once the war is found or when no name was
// read. Active wars come before previous ones and the first with the name wins. The name is
// cleared only on success, so a failed search can be repeated.
void CCombat::ResolveWar()
{
  if (m_War != nullptr || m_ReadWarName.IsEmpty())
    return;
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    for (CList<CWar*>* wars : {&state->GetActiveWars(), &state->GetPreviousWars()})
      for (CWar* war : *wars)
        if (m_War == nullptr && war->GetName() == m_ReadWarName)
          m_War = war;
  if (m_War != nullptr)
    m_ReadWarName = CString();
}

void CCombat::AfterRead()
{
  m_Started = true;
  for (CCombatant* side : {m_Attacker.get(), m_Defender.get()})
    if (side != nullptr)
      for (CUnit* unit : side->GetUnits())
      {
        // A battle read back is no new one: the unit keeps the date it last entered one, as it was saved.
        const CTorDate fought = unit->GetCombatState().GetLastCombatDate();
        // Only the unit's own list is filled here; the sides already hold their units from the
        // save.
        unit->AddCombat(this);
        unit->GetCombatState().SetLastCombatDate(fought);
      }
  RegisterWithProvince();
  if (GetKind() == KIND_LAND)
    for (CCombatant* side : {m_Attacker.get(), m_Defender.get()})
      if (auto* land = dynamic_cast<CLandCombatant*>(side))
        land->ArrangeFront();
}

// --- The three kinds ---

void CLandCombat::CreateCombatants()
{
  m_Attacker = std::make_unique<CLandCombatant>(this, true);
  m_Defender = std::make_unique<CLandCombatant>(this, false);
}

// The units let go of the battle first, while both sides still stand to name them, and the base
// then closes the view and leaves the province. Naval and air battles keep the same order.
void CLandCombat::Detach()
{
  RemoveFromUnits();
  CCombat::Detach();
}

int32_t CLandCombat::GetTypeToken() const { return KEYWORD_LAND_COMBAT; }

void CNavalCombat::CreateCombatants()
{
  m_Attacker = std::make_unique<CNavalCombatant>(this, true);
  m_Defender = std::make_unique<CNavalCombatant>(this, false);
}

void CNavalCombat::Detach()
{
  RemoveFromUnits();
  CCombat::Detach();
}

int32_t CNavalCombat::GetTypeToken() const { return KEYWORD_NAVAL_COMBAT; }

void CAirCombat::CreateCombatants()
{
  m_Attacker = std::make_unique<CAirCombatant>(this, true);
  m_Defender = std::make_unique<CAirCombatant>(this, false);
}

void CAirCombat::Detach()
{
  RemoveFromUnits();
  CCombat::Detach();
}

int32_t CAirCombat::GetTypeToken() const { return KEYWORD_AIR_COMBAT; }

namespace
{
int32_t SizeClassOf(const CProvince* province)
{
  const CProvinceTemplate* shape = province != nullptr ? province->GetTemplate() : nullptr;
  // Never below 1, not even without a province, so a sighting range built on it is not zero.
  return shape != nullptr ? std::max(1, shape->GetSizeClass()) : 1;
}
} // namespace

void CCombat::SpotNavalBattle()
{
  const CCombatant* attacker = GetAttacker();
  if (attacker == nullptr || m_Defender == nullptr)
    return;
  const CList<CUnit*>& defenders = m_Defender->GetUnits();
  // The first defending unit alone decides whether the ranges against submarines or those against
  // ships are compared.
  const int32_t kind = !defenders.IsEmpty() && defenders.GetHeadData()->HasSubmarine() ? KEYWORD_ASW : KEYWORD_NAVAL;
  CFixedPoint reach;
  CFixedPoint sensors;
  const CUnit* spotter = nullptr;
  for (const CUnit* unit : attacker->GetUnits())
  {
    const CFixedPoint sensor = unit->GetMaxSensorRange(kind);
    const CFixedPoint unitReach = std::max(unit->GetMaxWeaponRangeOfKind(kind), sensor);
    sensors = std::max(sensors, sensor);
    // The first unit is taken whatever its reach, so an attacker with any units has a spotter even
    // when all their ranges are 0.
    if (spotter == nullptr || unitReach > reach)
    {
      reach = unitReach;
      spotter = unit;
    }
  }
  const CCountryTag country =
      attacker->GetCountries().IsEmpty() ? NULL_COUNTRY_TAG : attacker->GetCountries().GetHeadData();
  const bool fog = CCurrentGameState::GetInstance()->IsFogOfWar();
  const int32_t intel = m_Location != nullptr && country.IsValid() ? m_Location->GetIntelLevel(country) : 0;
  // Under fog and with little intelligence, guns cannot outreach sight: a weapon range of 30 with
  // sensors of 18 opens the battle at 18.
  if (fog && intel < 2)
    reach = std::min(reach, sensors);

  const bool longRange = m_Mission == KEYWORD_LONG_RANGE_SHIP_ATTACK && m_Origin != nullptr;
  // A province of size class 2 allows 200, which cuts a reach of 250 down to 200. A long-range
  // attack uses its origin's class and adds the way to the target: class 1 at a distance of 140
  // gives 240.
  int32_t sighting = 100 * SizeClassOf(longRange ? m_Origin : m_Location);
  if (longRange && m_Location != nullptr)
    sighting += m_Origin->GetDistance(m_Location->GetId());
  m_Distance = std::min(reach, CFixedPoint(sighting));

  LocalisedText text = GetText(TEXT_TAG, CString("NAVALCOMBAT_SPOTTED"));
  text.SetArgument(CString("RANGE"), FormatFixedPoint(m_Distance, 2));
  // The province keeps no record of a naval contact yet, so an informed attacker sees a friendly report.
  text.SetArgument(CString("SHIP"), !longRange && fog && intel < 8 && spotter != nullptr
                                        ? spotter->GetName()
                                        : GetText(TEXT_TAG, CString("NAVALCOMBAT_FRIENDLY")).ToString(GetDisplayGrammar()));
  AddInfoLine(text.ToString(GetDisplayGrammar()));

  // The ships start at 1 or more, while m_Distance itself may stay at 0.
  const CFixedPoint start = std::max(m_Distance, CFixedPoint(1));
  // The cast gives both entries one type; a braced list in a loop cannot be made from a const and
  // a non-const pointer.
  for (const CCombatant* side : {attacker, static_cast<const CCombatant*>(m_Defender.get())})
    for (const CUnit* unit : side->GetUnits())
      for (const auto& ship : unit->GetSubUnits())
        ship->SetCurrentDistance(start);
}

// --- The decision ---

int32_t CCombat::GetSideSize(const CCombatant& side)
{
  int32_t size = 0;
  // Each type is cut to whole numbers before it is added, so 2.7 and 1.6 make 3 and not 4.
  for (const CFixedPoint& entry : side.GetTypeSize())
    size += entry.GetTruncated();
  return size;
}

int32_t CCombat::GetSideLosses(const CCombatant& side) { return side.GetTotalLosses().GetTruncated(); }

// Settles the battle for one side. The loss slots, the relations and the messages come first; then
// each country on both sides has its battle counted and its on-action fired. A convoy battle is
// never decided here.
void CCombat::DecideBattle(bool attackerBeaten)
{
  if (m_Reported || m_Convoy || m_Attacker == nullptr || m_Defender == nullptr)
    return;
  // Set before anything is sent or fired, so that a call arriving in the meantime, such as a last
  // unit leaving, returns at once. It stays set on the early way out below as well.
  m_Reported = true;
  CCombatant& winner = attackerBeaten ? *m_Defender : *m_Attacker;
  CCombatant& loser = attackerBeaten ? *m_Attacker : *m_Defender;
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  const int32_t kind = GetKind();
  const bool bothHaveCountries = !winner.GetCountries().IsEmpty() && !loser.GetCountries().IsEmpty();
  // Land and air battles need a country on both sides to have a result. A naval battle goes on
  // without, and its message makes the test for itself.
  if (!bothHaveCountries && kind != KIND_NAVAL)
    return;
  if (bothHaveCountries && state != nullptr)
  {
    // Each kind has a pair of slots, the winner's losses first: 0 and 1 for land, 2 and 3 for air,
    // 4 and 5 for naval battles.
    const int32_t first = kind == KIND_LAND ? 0 : kind == KIND_AIR ? 2 : 4;
    state->SetLastBattleLoss(first, GetSideLosses(winner));
    state->SetLastBattleLoss(first + 1, GetSideLosses(loser));
  }
  if (bothHaveCountries && kind == KIND_LAND && m_Location != nullptr)
  {
    const CCountryTag& owner = m_Location->GetOwner();
    const CCountry* ownerCountry = owner.GetCountry();
    const CCountry* beaten = loser.GetCountries().GetHeadData().GetCountry();
    // When the beaten side's first country is an enemy of the province's owner, the winners fought
    // on the owner's behalf. Each of them that is the owner's friend, and not the owner, gains 5
    // in relations with it.
    if (ownerCountry != nullptr && beaten != nullptr && ownerCountry->IsEnemy(beaten->GetCountryTag()))
      for (const CCountryTag& tag : winner.GetCountries())
        if (CCountry* friendly = tag.GetCountry();
            friendly != nullptr && tag.GetIndex() != owner.GetIndex() && friendly->IsFriend(owner, true))
          friendly->AddRelationValue(owner, CFixedPoint(5));
  }
  if (kind == KIND_NAVAL)
    SendNavalResultMessage(attackerBeaten);
  else if (bothHaveCountries)
    SendResultMessage(attackerBeaten);
  // Everything below runs on every machine alike.
  const int32_t counter = kind == KIND_LAND ? 0 : kind == KIND_AIR ? 1 : 2;
  const char* won = kind == KIND_LAND ? "on_battle_won" : kind == KIND_AIR ? "on_air_battle_won" : "on_naval_battle_won";
  const char* lost =
      kind == KIND_LAND ? "on_battle_lost" : kind == KIND_AIR ? "on_air_battle_lost" : "on_naval_battle_lost";
  // Done for each country of a side, with the other side's first country as the source. The
  // scope's random number is drawn before the country is looked up, so a missing country does not
  // change the number of draws.
  const auto count = [&](const CCombatant& side, const CCombatant& other, const char* onAction)
  {
    const CCountryTag from = other.GetCountries().IsEmpty() ? CCountryTag() : other.GetCountries().GetHeadData();
    for (const CCountryTag& tag : side.GetCountries())
    {
      CEventScope scope(static_cast<int32_t>(NextRandom(RandomLocation(RANDOM_SOURCE, 2140))));
      scope.country = tag;
      scope.fromCountry = from;
      scope.province = m_Location != nullptr ? m_Location->GetId() : 0;
      if (CCountry* country = tag.GetCountry())
        country->SetBattlesFought(counter, country->GetBattlesFought(counter) + 1);
      COnActionTable::Get()->Fire(CString(onAction), scope);
    }
  };
  count(winner, loser, won);
  count(loser, winner, lost);
}

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// The local player's country when it fought on one of the sides; null otherwise.
CCountry* LocalFighter(const CCombatant& attacker, const CCombatant& defender)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return nullptr;
  const CCountryTag& local = state->GetLocalCountry();
  if (!attacker.GetCountries().Contains(local) && !defender.GetCountries().Contains(local))
    return nullptr;
  return local.GetCountry();
}
} // namespace

void CCombat::SendResultMessage(bool attackerBeaten) const
{
  CCountry* player = LocalFighter(*m_Attacker, *m_Defender);
  if (player == nullptr)
    return;
  const CCountryTag local = player->GetCountryTag();
  const bool defending = m_Defender->GetCountries().Contains(local);
  // For a defender the result is turned round: a beaten attacker means that a defending player has
  // won.
  const bool playerLost = defending ? !attackerBeaten : attackerBeaten;
  TextVariableList variables = player->GetTextVariables();
  if (GetKind() == KIND_LAND)
    for (const char* key : {"OUREXHAUSTION", "ENEMYEXHAUSTION"})
      variables.push_back({CString(key), FormatModifierLine(CString("WE"), CFixedPoint(), CFixedPoint(-1))});
  variables.push_back({CString("WINORLOSE"), Localised(playerLost ? "YOU_LOST" : "YOU_WON")});
  variables.push_back({CString("MESSENGER"), Localised("MESSAGE_HEAD_MARS")});
  variables.push_back({CString("NAME"), GetName()});
  const CCombatant& own = defending ? *m_Defender : *m_Attacker;
  const CCombatant& other = defending ? *m_Attacker : *m_Defender;
  variables.push_back({CString("USLOSS"), CString(GetSideLosses(own))});
  variables.push_back({CString("THEIRLOST"), CString(GetSideLosses(other))});
  variables.push_back({CString("USNUM"), CString(GetSideSize(own))});
  variables.push_back({CString("THEIRNUM"), CString(GetSideSize(other))});
  variables.push_back({CString("OTHER"), FormatCountryNames(other.GetUnits())});
  variables.push_back({CString("RESULT"), Localised(playerLost ? "RESULT_LOSS" : "RESULT_WON")});
  variables.push_back({CString("OTHERRESULT"), Localised(playerLost ? "RESULT_WON" : "RESULT_LOSS")});
  CMessageHandler& handler = CMessageHandler::Get();
  // The defender's first country is read without a test, which holds because DecideBattle comes
  // here only when both sides have one.
  const CCountryTag second = m_Defender->GetCountries().GetHeadData();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(GetKind() == KIND_AIR ? "AIRBATTLEOVER" : "LANDBATTLEOVER")),
                                 variables, local, m_Location, second),
                        &handler, &CMessageHandler::GotoProvince);
}

void CCombat::SendNavalResultMessage(bool attackerBeaten) const
{
  CCountry* player = LocalFighter(*m_Attacker, *m_Defender);
  // The countries are tested here because DecideBattle lets a naval battle through without them,
  // and the message below reads the other side's first country.
  if (player == nullptr || m_Attacker->GetCountries().IsEmpty() || m_Defender->GetCountries().IsEmpty())
    return;
  const CCountryTag local = player->GetCountryTag();
  const bool defending = m_Defender->GetCountries().Contains(local);
  const bool playerLost = defending ? !attackerBeaten : attackerBeaten;
  TextVariableList variables = player->GetTextVariables();
  variables.push_back({CString("WINORLOSE"), Localised(playerLost ? "YOU_LOST" : "YOU_WON")});
  const auto sunk = [](const CCombatant& side)
  { return side.GetSunkShips().IsEmpty() ? Localised("NONE") : FormatSubUnitList(side.GetSunkShips()); };
  const CString attackerShips = sunk(*m_Attacker);
  const CString defenderShips = sunk(*m_Defender);
  variables.push_back({CString("MESSENGER"), Localised("MESSAGE_HEAD_MARS")});
  variables.push_back({CString("NAME"), CString("\xA7Y") + GetName() + CString("\xA7W")});
  const CCombatant& other = defending ? *m_Attacker : *m_Defender;
  variables.push_back({CString("RESULT"), Localised(playerLost ? "RESULT_LOSS" : "RESULT_WON")});
  variables.push_back({CString("OTHER"), FormatCountryNames(other.GetUnits())});
  variables.push_back({CString("OTHERRESULT"), Localised(playerLost ? "COMBAT_TRIUMPH" : "COMBAT_FLEE")});
  variables.push_back({CString("SHIPS"), defending ? defenderShips : attackerShips});
  variables.push_back({CString("THEIRSHIP"), defending ? attackerShips : defenderShips});
  variables.push_back({CString("WINNER"), Localised(playerLost ? "COMBAT_WINNERTYPE_THEIR" : "COMBAT_WINNERTYPE_OUR")});
  CString log;
  // Every kept line goes in under the same key, in the order it was noted, and all of them
  // together once more as a single text under LOG.
  for (const CString& line : m_InfoLines)
  {
    variables.push_back({CString("COMBATHISTORY"), line});
    log += line;
    log += "\n";
  }
  variables.push_back({CString("LOG"), log});
  CMessageHandler& handler = CMessageHandler::Get();
  CMessageType* type = handler.FindMessageType(CString("NAVALBATTLEOVER"));
  // The null type of an unknown name is shared by every unknown name and keeps its layout.
  if (type != &CMessageHandler::GetNullMessageType())
    type->SetLayout(CMessageType::LAYOUT_COMBAT_HISTORY);
  handler.HandleMessage(CMessage(type, variables, local, m_Location, other.GetCountries().GetHeadData()), &handler,
                        &CMessageHandler::GotoProvince);
}

void CCombat::End()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CTorDate today = state != nullptr ? state->GetCurrentDate() : CTorDate();
  const bool logging = IsLogCategoryEnabled(LOG_COMBAT);
  if (logging)
    KLOG(LOG_COMBAT) << "combat end " << GetName() << " " << today.ToText() << std::endl;
  // Without a war nothing is booked, and no great battle can come of the losses.
  if (m_War != nullptr)
  {
    std::vector<int32_t> booked;
    int64_t manpower = 0;
    int64_t money = 0;
    const auto book = [&](const CList<CCountryTag>& side, const char* label)
    {
      // Walks the war's countries, not the battle's, so a country that took no part is passed over
      // for want of a record. The records count under the war's sides, whichever side attacked in
      // this battle.
      for (const CCountryTag& tag : side)
      {
        const auto found = m_Losses.find(tag.GetIndex());
        if (found == m_Losses.end())
          continue;
        const CGreatBattle& record = found->second;
        m_War->AddLosses(tag.GetIndex(), record.ToLossRecord());
        if (logging)
          KLOG(LOG_COMBAT) << "combat loss " << label << " " << tag.GetTag() << " " << record.GetManpowerLost() << " "
                           << record.GetMoneyLost() << " " << record.GetShipsLost() << std::endl;
        if (CCountry* country = tag.GetCountry())
          country->RecordCombatLosses(*this);
        booked.push_back(tag.GetIndex());
        manpower += record.GetManpowerLost();
        money += record.GetMoneyLost();
      }
    };
    book(m_War->GetAttackers(), "attacker");
    book(m_War->GetDefenders(), "defender");
    // The sums cover both sides together, and passing either limit is enough; meeting it exactly
    // is not.
    const bool great = manpower > GetDefine(DEFINE_MILITARY_GREATBATTLE_MP).GetTruncated() ||
                       money > GetDefine(DEFINE_MILITARY_GREATBATTLE_EQ).GetTruncated();
    if (great && state != nullptr)
      for (const int32_t index : booked)
      {
        // Each booked country gets an entry of its own, a copy that no longer depends on this
        // battle. The access by index cannot fail, since only countries with a record were booked.
        // The pointer is handed to the state's list and not freed here.
        auto* entry = new CGreatBattle(m_Losses.at(index));
        entry->SetProvinceId(m_Location != nullptr ? m_Location->GetId() : 0);
        entry->SetCountryIndex(index);
        entry->SetDate(today);
        state->GetGreatBattles().Append(entry);
      }
  }
  // Both sides take their bombing step before either releases its units, hence two loops and not
  // one.
  for (CCombatant* side : {m_Attacker.get(), m_Defender.get()})
    if (side != nullptr)
      side->BombingStep();
  for (CCombatant* side : {m_Attacker.get(), m_Defender.get()})
    if (side != nullptr)
      side->ReleaseUnits();
  // The province forgets a bombing as its bombing and any other battle from its list alike.
  if (m_Location != nullptr && m_Registered)
    m_Location->RemoveCombat(this);
  // Cleared so that a later Detach does not ask the province to remove the battle again.
  m_Registered = false;
}
