/*
 * Checks and carries out missile launches, the nuclear flag of wings, the aftermath of an attack
 * and the trade in spy cards. Each Execute repeats its IsValid first and then dereferences what
 * that check established, so loosening a check can break the code that relies on it. A launch
 * builds a new air unit with one wing, gives it to the country with a strike order, and then
 * charges either the carrier or the silo it came from. The commands work on game state shared by
 * the machines, so ids and draws must be taken in the same order everywhere.
 */
#include "commands/nuclearcommands.h"

#include "commands/commandshape.h"
#include "config/defines.h"
#include "core/random.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/war.h"
#include "economy/economybuilding.h"
#include "economy/goodspool.h"
#include "economy/provinceeconomy.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "ingame/ingameidler.h"
#include "nuclear/nuclearforces.h"
#include "nuclear/nuclearstrikes.h"
#include "orders/nuclearmissions.h"
#include "orders/ordertype.h"
#include "province/province.h"
#include "province/unitbaseprovince.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "text/localisedtext.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>

namespace
{
// Null when no game state exists yet, so a check can run before a game is loaded.
CProvince* ProvinceOf(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetProvince(id) : nullptr;
}

// Index 0 is refused along with anything out of range: with a country count of 3, only 1 and 2
// give a country.
CCountry* CountryAt(int32_t index)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && index > 0 && index < state->GetCountryCount() ? state->GetCountry(index) : nullptr;
}

// An empty key is answered here with null and never reaches the database.
const CSubUnitDefinition* FindType(const CString& key)
{
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  return types != nullptr && !key.IsEmpty() ? types->GetSubUnit(key) : nullptr;
}

// A card type of the database the country does not hold, as the draw counts them.
bool HoldsCardTypesLeft(const CCountry& country)
{
  // Starts from the ids of the whole database and strikes out the held ones: with types 1, 2 and 3
  // and cards 1 and 3 held, 2 is left and the result is true. A held id that is not in the list,
  // or was struck out already, changes nothing.
  std::vector<int32_t> ids;
  for (const CSpyCardData* card : CSpyCardDatabase::AccessInstance().GetSpyCards())
    ids.push_back(card->GetID());
  for (const std::unique_ptr<CSpyCard>& card : country.GetSpyCards())
    if (const auto found = std::find(ids.begin(), ids.end(), card->GetID()); found != ids.end())
      ids.erase(found);
  return !ids.empty();
}

// A carrier is a sub-unit of a unit; a silo's missile, which has its own id, is none.
CSubUnit* FindCarrier(const CID& id)
{
  // The cast turns an id that belongs to another kind of object into null. The unit check lets
  // callers use GetUnit() without testing it again.
  auto* subUnit = id.IsNull() ? nullptr : dynamic_cast<CSubUnit*>(IdRegistry::Find(id));
  return subUnit != nullptr && subUnit->GetUnit() != nullptr ? subUnit : nullptr;
}

// nuclear_attack / 100 + range / 1000, each on the raw thousandths.
CFixedPoint PowerOf(const CSubUnitDefinition& type)
{
  // An attack of 50 (raw 50000) gives 500 and a range of 2000 (raw 2000000) gives 2000, together
  // raw 2500, or 2.5. Each quotient is cut to whole thousandths before the sum, so merging the
  // divisions could change the result. The widening to 64 bits keeps the products from
  // overflowing.
  return CFixedPoint::FromSaturatedRaw(int64_t{type.GetNuclearAttack().GetRaw()} * 1000 / 100000 +
                                       int64_t{type.GetRange().GetRaw()} * 1000 / 1000000);
}

// Needs the wing's definition to be set, since its type name fills the text's argument.
CString MissileName(const CSubUnit& wing)
{
  LocalisedText text = GetText(TEXT_TAG, CString("NUCLEAR_MISSILE_TRACK"));
  text.SetArgument(CString("TYPE"), wing.GetDefinition().GetName());
  return text.ToString(GetDisplayGrammar());
}
} // namespace

// --- The strike ---

bool CCreateNuclearMissileStrikeCommand::IsValid() const
{
  const CCountry* country = m_Country.IsValid() ? m_Country.GetCountry() : nullptr;
  // No creator sets client_only, and a strike carried out off the host alone would split the game.
  if (country == nullptr || m_ClientOnly || (!IsSentForCountry(*this, m_Country) && !IsSentByHost(*this)))
    return false;
  // An unknown definition is refused here because Execute dereferences the type without a test.
  if (!IsProvinceMember(m_Province, PROVINCE_ONLY) || !IsProvinceMember(m_Target, PROVINCE_ONLY) ||
      FindType(m_Definition) == nullptr)
    return false;
  const CProvince* launch = ProvinceOf(m_Province);
  // The launcher is the country's and holds a warhead.
  if (const CSubUnit* carrier = FindCarrier(m_Parent))
  {
    // A parent that resolves to a carrier settles the answer here, and the silo is not looked at.
    // Any other parent, including a null id, falls through to the silo test. Execute makes the
    // same choice.
    const CSubUnit* payload = carrier->FindNuclearPayload();
    return carrier->GetUnit()->GetOwner().GetIndex() == m_Country.GetIndex() && payload != nullptr &&
           carrier->GetCurrentAmmunition(payload->GetDefinition().GetAmmoStore()) > CFixedPoint();
  }
  const CSpecialBuilding* silo = launch->GetSpecialBuilding();
  return silo != nullptr && silo->HasMissiles() && launch->GetController().GetIndex() == m_Country.GetIndex();
}

void CCreateNuclearMissileStrikeCommand::Execute()
{
  if (!IsValid())
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CCountry& country = *m_Country.GetCountry();
  CNuclearForces& forces = country.GetNuclearForces();
  CProvince* launch = state.GetProvince(m_Province);
  CProvince* target = state.GetProvince(m_Target);
  const CSubUnitDefinition& type = *FindType(m_Definition);
  const CTorDate today = state.GetCurrentDate();

  // The game's unit counter, the same on every machine.
  CUnit* missile = CreateUnit(CUnit::KIND_AIR, m_Country).release();
  // The missile takes its id before the wing does. Swapping the two would give them different ids
  // than on a machine that kept this order.
  missile->RegisterId(NewUnitId());
  missile->SetUnitKind(CUnit::KIND_AIR);
  missile->SetOwner(m_Country);
  missile->SetMissile(true);

  auto wing = std::make_unique<CWing>();
  wing->RegisterId(NewUnitId());
  wing->SetDefinition(type);
  // Without a model list, or without this model in it, the wing keeps the plain definition.
  if (const CHistoricalModelList* models = country.GetUnitTypeModels(type.GetIndex()))
    if (const CHistoricalModel* model = models->GetModel(m_Model))
      model->ApplyToSubUnit(*wing);
  wing->UpdateDefinition(false);
  wing->SetOwnerTag(m_Country);
  wing->SetUnit(missile);
  // The strengths are filled from the wing's own maxima, so this has to follow the definition, the
  // model and the update above.
  wing->SetManpowerStrength(wing->GetMaxManpowerStrength());
  wing->SetEquipmentStrength(wing->GetMaxEquipmentStrength());
  wing->SetOrganisation(wing->GetMaxOrganisation());
  wing->SetNuclear(false);
  // The move below empties the smart pointer; the name and the launch notices still need the wing.
  CSubUnit* added = wing.get();
  missile->AddSubUnit(std::move(wing));
  missile->RecalculateStats(false);

  missile->SetDisplay(state.GetInGameIdler());
  missile->SetName(MissileName(*added));
  // The unit has been a bare pointer since its creation; here it is handed to the country.
  country.AddUnit(missile);
  missile->SetLocation(launch);
  missile->RebuildMapObject();

  // Ties the launch number carried by the command to the missile's new id, so it must follow the
  // id's registration.
  GetNuclearStrikes(forces).AssignStrike(m_Launch, missile->GetId());
  // The launchers pass 0, which names no province.
  if (IsProvinceMember(m_Base, PROVINCE_ONLY))
    missile->SetBase(&state.GetProvince(m_Base)->GetAirBase());

  // The activation time is added in hours: a launch at hour 100 with a time of 6 gives hour 106.
  // The unit and its order share this one date for both start and end.
  CTorDate arrival;
  arrival.SetHours(today.GetHours() + type.GetActivationTime());
  missile->SetStartDate(arrival);
  missile->SetEndDate(arrival);
  auto order = std::make_unique<CNuclearStrikeOrder>(missile, target);
  order->SetLaunchSite(m_Province);
  order->SetStartDate(arrival);
  order->SetDeathDate(arrival);
  order->SetTime(2);
  missile->SetOrder(std::move(order));
  missile->SetLocation(launch);
  missile->UpdateCounterStyle();

  // The launch is counted against the target's owner, whereas the notice further down goes to its
  // controller; in an occupied province these are two countries.
  forces.CountLaunchAgainst(target->GetOwner());

  // Stays null when the target has no controlling country, and then only the launching side is
  // notified.
  CNuclearForces* defender = target->GetController().IsValid() && target->GetController().GetCountry() != nullptr
                                 ? &target->GetController().GetCountry()->GetNuclearForces()
                                 : nullptr;
  // The carrier is charged one warhead, and the power removed is that of its payload, not of the
  // type the flying wing was built from. The return keeps the silo from being charged as well.
  if (CSubUnit* carrier = FindCarrier(m_Parent))
  {
    const CSubUnit* payload = carrier->FindNuclearPayload();
    const int32_t store = payload->GetDefinition().GetAmmoStore();
    carrier->SetCurrentAmmunition(store, carrier->GetCurrentAmmunition(store) - CFixedPoint::One());
    const CFixedPoint power = PowerOf(payload->GetDefinition());
    forces.AddSLBMs(-1);
    forces.NotifyLaunch(m_Country, *launch, *target, added->GetName());
    forces.AddNuclearPower(-power);
    if (defender != nullptr)
      defender->NotifyLaunch(target->GetController(), *launch, *target, added->GetName());
    return;
  }
  // Reached only without a carrier, when IsValid has already required a silo with missiles in the
  // launch province.
  CSpecialBuilding& silo = *launch->GetSpecialBuilding();
  const CSubUnit& held = *silo.GetSubUnit();
  const CFixedPoint power = PowerOf(held.GetDefinition());
  silo.SetLaunchDate(arrival);
  silo.SetAmmo(silo.GetAmmo() - 1);
  forces.AddICBMs(-1, &today);
  // The notices name the silo's model here, not the wing as for a carrier, so a silo without one
  // needs a substitute text.
  const CString weapon = silo.GetModel() != nullptr ? silo.GetModel()->GetDisplayName() : CString("N/A");
  forces.NotifyLaunch(m_Country, *launch, *target, weapon);
  forces.AddNuclearPower(-power);
  if (defender != nullptr)
    defender->NotifyLaunch(target->GetController(), *launch, *target, weapon);
  // A missile that strikes in its launch hour leaves the silo reloading at once; any other, waiting for it.
  silo.SetSiloState(type.GetActivationTime() < 1 ? 2 : 1);
}

void CCreateNuclearMissileStrikeCommand::WriteMembers(ScriptWriter& writer) const
{
  // Base members come first, then the command's own in the order of Fields().
  CCommand::WriteMembers(writer);
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Country);
  writer.WriteMember(KEYWORD_PROVINCE, m_Province);
  writer.WriteMember(KEYWORD_TYPE, m_Type);
  if (m_ClientOnly)
    writer.WriteMember(KEYWORD_CLIENT_ONLY, true);
  writer.WriteMember(KEYWORD_BASE, m_Base);
  writer.WriteMember(KEYWORD_DEFINITION, m_Definition);
  writer.WriteMember(KEYWORD_MODEL, m_Model);
  writer.WriteMember(KEYWORD_TARGET, m_Target);
  writer.WriteMember(KEYWORD_PARENT, m_Parent);
  writer.WriteMember(KEYWORD_UNIT, m_Launch);
}

// --- The nuclear option ---

CToggleNuclearOptionCommand::CToggleNuclearOptionCommand(const CSubUnit* subUnit, bool nuclearCarrier)
    : CCommand(KEYWORD_TOGGLE_NUCLEAR_OPTION, false, 0, 0), m_SubUnit(subUnit), m_NuclearCarrier(nuclearCarrier)
{
}

// This command derives from CCommand directly, so it supplies its own copying, writing and
// reading.
std::unique_ptr<CCommand> CToggleNuclearOptionCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CToggleNuclearOptionCommand::IsValid() const
{
  // The reference may no longer resolve by the time the command runs, hence the null test. IsWing
  // is what makes the cast in Execute valid.
  const CSubUnit* subUnit = m_SubUnit.Resolve();
  return subUnit != nullptr && subUnit->IsWing() && subUnit->GetUnit() != nullptr &&
         IsSentForUnits(*this, {subUnit->GetUnit()});
}

void CToggleNuclearOptionCommand::Execute()
{
  if (!IsValid())
    return;
  CSubUnit* subUnit = m_SubUnit.Resolve();
  static_cast<CWing*>(subUnit)->SetNuclear(m_NuclearCarrier);
  // The flag is already set at this point; for a unit whose owner has no country only the count is
  // skipped.
  CCountry* owner = subUnit->GetUnit()->GetOwner().GetCountry();
  if (owner == nullptr)
    return;
  owner->GetNuclearForces().AddNuclearCarriers(m_NuclearCarrier ? 1 : -1);
}

void CToggleNuclearOptionCommand::WriteMembers(ScriptWriter& writer) const
{
  m_SubUnit.Write(writer, KEYWORD_SUB_UNIT);
  writer.WriteMember(KEYWORD_NUCLEAR_CARRIER, m_NuclearCarrier);
  CCommand::WriteMembers(writer);
}

// Keys other than the two of this class go to the base, which reads its own members.
void CToggleNuclearOptionCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_SUB_UNIT)
    m_SubUnit.Read(reader);
  else if (key == KEYWORD_NUCLEAR_CARRIER)
    reader.ReadBool(m_NuclearCarrier);
  else
    CCommand::ReadMember(reader, key);
}

// --- The attack ---

bool CNuclearAttackCommand::IsValid() const
{
  // Both members are plain indices, so each goes through the range check; a default command, with
  // both at 0, is refused.
  const CCountry* attacker = CountryAt(m_Attacker);
  return CountryAt(m_Attacked) != nullptr && attacker != nullptr &&
         IsSentForCountry(*this, attacker->GetCountryTag());
}

void CNuclearAttackCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry& attacked = *CountryAt(m_Attacked);
  const CCountryTag attacker = CountryAt(m_Attacker)->GetCountryTag();
  attacked.SetDefconLevel(m_Defcon);
  // The war is looked up from the attacked country's side of the relation.
  if (CWar* war = attacked.GetRelation(attacker).GetWar())
    war->SetNuclear(true);
  attacked.GetNuclearForces().SetLastNuclearAttacker(attacker);
}

// --- Spy cards ---

bool CBuyRandomSpyCommand::IsValid() const
{
  const CCountry* country = CountryAt(m_Country);
  // The sender is checked before the card count, which walks the whole database.
  return country != nullptr && IsSentForCountry(*this, country->GetCountryTag()) &&
         HoldsCardTypesLeft(*country);
}

void CBuyRandomSpyCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *CountryAt(m_Country);
  // A draw without a result ends the command before anything is paid or added.
  const CSpyCardData* definition = CSpyCardDatabase::AccessInstance().PickRandomCard(country.GetCountryTag());
  if (definition == nullptr)
    return;
  auto card = std::make_unique<CSpyCard>(definition->GetID());
  card->Randomise(country.GetCountryTag());
  // Each card already held adds one to the price: with three cards it is the base cost plus 3. The
  // new card must be added afterwards, or it would raise its own price.
  const CFixedPoint price =
      GetDefine(DEFINE_COUNTRY_SPY_CARD_COST) + CFixedPoint(static_cast<int32_t>(country.GetSpyCards().size()));
  CGoodsPool& pool = country.GetPool();
  pool.Set(GOODS_SPIES, pool.Get(GOODS_SPIES) - price);
  country.AddSpyCard(std::move(card));
}

bool CDisbandSpyCommand::IsValid() const
{
  const CCountry* country = CountryAt(m_Country);
  return country != nullptr && IsSentForCountry(*this, country->GetCountryTag());
}

void CDisbandSpyCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *CountryAt(m_Country);
  // The key finds the card, but removal takes a position, so the list is searched for the same
  // pointer. With no card found the loop does not run.
  const CSpyCard* card = country.FindSpyCard(m_Card);
  const auto& cards = country.GetSpyCards();
  for (size_t at = 0; card != nullptr && at < cards.size(); ++at)
    if (cards[at].get() == card)
    {
      // Returns at once, because the removal changes the list being walked.
      country.RemoveSpyCard(static_cast<int32_t>(at));
      return;
    }
}
