/*
 * Carries out and describes the script effects that change a province or its ties to a country.
 * Reading fills an effect's members, and Describe and Execute later resolve them against the event
 * scope, so one effect can serve many scopes. Amounts are mostly fixed-point numbers held as raw
 * thousandths, and sums and products of them are widened to 64 bits where they could overflow. A
 * province or country that cannot be resolved makes Execute do nothing. The core effects also join
 * the names of neighbouring statements into one sentence through the pending text handed to
 * Describe.
 */
#include "effect/provinceeffects.h"

#include "core/log.h"
#include "country/country.h"
#include "country/publicsector.h"
#include "combat/battletext.h"
#include "commands/provincecommands.h"
#include "economy/building.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "effect/effecttexts.h"
#include "effect/spyeffects.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "politics/rebelfaction.h"
#include "politics/rebeltype.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Lets a description be made without a province: the text argument is then simply empty.
CString ProvinceName(const CProvince* province) { return province != nullptr ? province->GetName() : CString(); }

// The nearest whole number of a count in thousandths, halves away from zero.
int64_t RoundThousandths(int64_t raw) { return raw >= 0 ? (raw + 500) / 1000 : -((-raw + 500) / 1000); }

// The names a run of core statements lists: those before the last, then the last's own; the separator after
// the earlier ones goes when the last names none.
CString RunOfNames(const CString& pending, const CString& own)
{
  // The separator carries colour codes as well as the comma, so it has to match byte for byte what
  // stands at the end of the pending names for the cut below to work.
  static const CString SEPARATOR("\xA7W,\xA7Y ");
  // With both parts empty the result is empty too, which the callers take as a sign to write no
  // sentence at all.
  if (!own.IsEmpty() || pending.IsEmpty())
    return pending + own;
  const std::string text = pending.GetCharPtr();
  const size_t length = std::strlen(SEPARATOR.GetCharPtr());
  // The size is tested first because the subtraction is unsigned and would wrap for a text shorter
  // than the separator. Pending names of "A" plus the separator, with no own name, come back as
  // "A".
  return text.size() >= length && text.compare(text.size() - length, length, SEPARATOR.GetCharPtr()) == 0
             ? CString(text.substr(0, text.size() - length).c_str())
             : pending;
}

// Only reports, with the file and line the reader has reached; the caller keeps the value it read
// and parsing goes on.
void LogPopulationError(const ScriptReader& reader, const CString& message)
{
  KLOG(LOG_ERROR) << message << " (" << reader.GetFileName() << " line: " << reader.GetLine() << ")" << std::endl;
}
} // namespace

// --- Cores ---

void CCoreTarget::Read(const ScriptToken& value, bool& isThis, bool& isFrom)
{
  // For "this" and "from" only the caller's flags are set; tag and province id keep their empty
  // defaults, and the flags decide when the target is resolved.
  if (::ReadScopeWord(value, isThis, isFrom))
    return;
  // The order settles what a value means: a known country's tag first, then the rebels' letters,
  // and a province id last. The value 542, if no country has it as its tag, leaves the tag null
  // and m_Province at 542.
  m_Tag = CCountryDataBase::GetInstance()->GetCountryByTag(value.GetText());
  // The rebels' letters name their cause even where no country has them.
  if (m_Tag.IsNull() && IsRebelTag(CCountryTag(value.GetText(), 0)) && value.GetLength() == 3)
    m_Tag = CCountryTag(value.GetText(), 0);
  else if (m_Tag.IsNull())
    m_Province = value.ToInt();
}

CProvince* CCoreTarget::ResolveProvince(const CEventScope& scope, bool isFrom) const
{
  // Zero stands for "no id read", so the scope's province steps in. The from-province replaces
  // either of them when the flag is set.
  int32_t id = m_Province != 0 ? m_Province : scope.province;
  if (isFrom)
    id = scope.fromProvince;
  return CEffect::GetChangeableProvince(id);
}

// THIS wins over whatever tag was read. The rebels' tag is asked about before the null test, so it
// can never fall through to the scope's country.
CCountryTag CCoreTarget::ResolveCountry(const CEventScope& scope, bool isThis) const
{
  if (isThis)
    return scope.GetCountry();
  if (IsRebelTag(m_Tag))
  {
    // The cast gives null both for an id that finds nothing and for an object that is no rebel
    // faction. Without a faction, a type or a type that seeks independence the result is a null
    // tag, and the core effects then change nothing.
    const auto* faction = dynamic_cast<const CRebelFaction*>(IdRegistry::Find(scope.rebelFaction));
    return faction != nullptr && faction->GetType() != nullptr && faction->GetType()->HasIndependence()
               ? faction->GetIndependenceTag()
               : CCountryTag();
  }
  return m_Tag.IsNull() ? scope.country : m_Tag;
}

// Leaves the text untouched when the core is already there or a target is missing; Describe relies
// on that to drop the statement from the run of names.
CString& CAddCoreEffect::GetValueText(CString& out, const CEventScope& scope) const
{
  const CProvince* province = m_Target.ResolveProvince(scope, m_From);
  const CCountryTag country = m_Target.ResolveCountry(scope, m_This);
  if (province != nullptr && country.IsValid() && !province->IsCoreOf(country))
    out += province->GetName();
  return out;
}

CString& CAddCoreEffect::Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t) const
{
  // The name is gathered in a buffer of its own, as it has to go inside the localised sentence and
  // not straight to the output.
  CString own;
  const CString names = RunOfNames(pending, GetValueText(own, scope));
  if (names.IsEmpty())
    return out;
  return AppendLocalised(out, "NEW_CORE_EFFECT", {{"NEW", Highlighted(names)}});
}

void CAddCoreEffect::Execute(CEventScope& scope, int32_t) const
{
  CProvince* province = m_Target.ResolveProvince(scope, m_From);
  const CCountryTag country = m_Target.ResolveCountry(scope, m_This);
  // A core that is already there ends the effect here, so a repeated statement neither adds it
  // twice nor refreshes the country's knowledge again.
  if (province == nullptr || country.IsNull() || province->IsCoreOf(country))
    return;
  province->AddCore(country, true);
  // The core is added whether or not the tag leads to a country that can be changed; only the
  // knowledge update needs one.
  if (CCountry* holder = GetChangeableCountry(country))
    holder->UpdateKnowledge();
}

// The opposite condition to the adding effect: a name appears only while there is a core to lose.
CString& CRemCoreEffect::GetValueText(CString& out, const CEventScope& scope) const
{
  const CProvince* province = m_Target.ResolveProvince(scope, m_From);
  const CCountryTag country = m_Target.ResolveCountry(scope, m_This);
  if (province != nullptr && country.IsValid() && province->IsCoreOf(country))
    out += province->GetName();
  return out;
}

CString& CRemCoreEffect::Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t) const
{
  CString own;
  const CString names = RunOfNames(pending, GetValueText(own, scope));
  if (names.IsEmpty())
    return out;
  return AppendLocalised(out, "LOSE_CORE_EFFECT", {{"LOSE", Highlighted(names)}});
}

void CRemCoreEffect::Execute(CEventScope& scope, int32_t) const
{
  CProvince* province = m_Target.ResolveProvince(scope, m_From);
  const CCountryTag country = m_Target.ResolveCountry(scope, m_This);
  // Nothing is removed, and no knowledge is refreshed, where the country has no core.
  if (province == nullptr || country.IsNull() || !province->IsCoreOf(country))
    return;
  province->RemoveCore(country, true);
  if (CCountry* holder = GetChangeableCountry(country))
    holder->UpdateKnowledge();
}

// --- Capital ---

CString& CCapitalEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  // The id was read as a fixed-point amount, so 542 is held as 542000 and the division brings it
  // back.
  const int32_t id = m_Amount / 1000;
  const CCountry* country = GetChangeableCountry(scope.country);
  const CProvince* province = GetChangeableProvince(id);
  // A capital that already lies there gives no text, as nothing would change for the player.
  if (country == nullptr || province == nullptr || country->GetCapitalId() == id)
    return out;
  return AppendLocalised(out, "CAPITAL_CHANGE", {{"NEW", Highlighted(province->GetName())}});
}

void CCapitalEffect::Execute(CEventScope& scope, int32_t) const
{
  const int32_t id = m_Amount / 1000;
  CCountry* country = GetChangeableCountry(scope.country);
  // A capital outside the map would be read as province 0 wherever the capital is asked for.
  if (country == nullptr || GetChangeableProvince(id) == nullptr)
    return;
  country->SetCapital(id, true);
  // The acting capital is moved along with the real one, so the two name the same province once
  // the effect has run.
  country->SetActingCapital(id);
}

// --- Buildings ---

CString& CBuildingEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CProvince* province = GetChangeableProvince(scope.province);
  const CProvinceBuilding* record = province != nullptr ? province->GetBuilding(m_Building) : nullptr;
  const CFixedPoint amount = CFixedPoint::FromRaw(m_Amount);
  // A province without a record of this building counts as having size zero.
  const CFixedPoint size = record != nullptr ? record->GetMax() : CFixedPoint();
  return AppendLocalised(out, amount < size ? "REMOVE_BUILDING_EFFECT" : "ADD_BUILDING_EFFECT",
                         {{"BUILDING", m_Building->GetName()},
                          {"PROVINCE", ProvinceName(province)},
                          {"VALUE", CString(amount)}});
}

// The amount is a step from the present size for a building that stands, and the starting size for
// one that does not. A standing building of size 2 goes to 3 with an amount of 1 and to 1 with an
// amount of -1; with none standing, 2 builds it at 2 and -1 does nothing.
void CBuildingEffect::Execute(CEventScope& scope, int32_t) const
{
  CProvince* province = GetChangeableProvince(scope.province);
  if (province == nullptr || m_Building == nullptr)
    return;
  const CFixedPoint amount = CFixedPoint::FromRaw(m_Amount);
  CFixedPoint level = amount;
  // The step starts from the maximum, not from the current level, so damage to the building does
  // not lower the size it ends up with.
  if (const CProvinceBuilding* record = province->GetBuilding(m_Building); record != nullptr && record->IsBuilt())
    level = record->GetMax() + amount;
  else if (amount <= CFixedPoint())
    return;
  province->BuildBuilding(m_Building, level, true);
}

CString& CSpecialBuildingEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return AppendLocalised(out, m_Value ? "ADD_SPEC_BUILDING_EFFECT" : "REMOVE_SPEC_BUILDING_EFFECT",
                         {{"BUILDING", m_Template->GetName()},
                          {"PROVINCE", ProvinceName(GetChangeableProvince(scope.province))}});
}

// A template of any other kind leaves the province as it was, including the special building it
// already has.
void CSpecialBuildingEffect::Execute(CEventScope& scope, int32_t) const
{
  CProvince* province = GetChangeableProvince(scope.province);
  if (province == nullptr || m_Template == nullptr || m_Template->GetType() != KEYWORD_SPECIAL_BUILDING)
    return;
  CProvinceEconomy& economy = province->GetProvinceEconomy();
  // The old building goes in both cases: for "no" that is the whole effect, for "yes" it clears
  // the place for the new one.
  economy.SetSpecialBuilding(nullptr);
  if (!m_Value)
    return;
  economy.ConstructSpecialBuilding(m_Template);
  // The building is fetched afresh, since construction hands back nothing here, and the null test
  // covers the case that none came of it.
  if (CSpecialBuilding* built = economy.GetSpecialBuilding())
    built->SetCapacity(CFixedPoint(1));
}

// --- Population ---

CString& CPopulationChangeEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CProvince* province = scope.province > 0 ? GetChangeableProvince(scope.province) : nullptr;
  if (province == nullptr)
    return out;
  // A share is shown as a percentage: -0.25 is raw -250, times 100 is -25000, which reads as -25.
  // An absolute amount is shown as it is.
  const CString value = m_Percent ? CString(CFixedPoint::FromSaturatedRaw(int64_t{m_Amount.GetRaw()} * 100)) + "%"
                                  : CString(m_Amount);
  return AppendLocalised(out, "POPULATION_CHANGE_EFFECT",
                         {{"VALUE", value},
                          {"GROWTH", Localise(m_Amount < CFixedPoint() ? "DECREASE" : "INCREASE")},
                          {"AGEFROM", CString(m_AgeFrom.GetRaw() / 1000)},
                          {"AGETO", CString(m_AgeTo.GetRaw() / 1000)},
                          {"PROVINCE", province->GetName()}});
}

// Keys are handled in the order they stand in the block. "value" and "percent" write the same
// amount, so the later one wins, but once "percent" has been seen the amount counts as a share.
// Values out of range are logged and still kept.
void CPopulationChangeEffect::ReadMember(ScriptReader& reader, int32_t key)
{
  const ScriptToken& value = reader.GetValueToken();
  switch (key)
  {
  case KEYWORD_AGE_FROM:
    m_AgeFrom = value.ToFixedPoint();
    if (m_AgeFrom < CFixedPoint())
      LogPopulationError(reader, CString("Invalid age_from bracket in population change effect."));
    break;
  case KEYWORD_AGE_TO:
    m_AgeTo = value.ToFixedPoint();
    if (m_AgeTo < CFixedPoint())
      LogPopulationError(reader, CString("Invalid age_to bracket in population change effect."));
    break;
  case KEYWORD_VALUE:
    m_Amount = value.ToFixedPoint();
    // This test only applies when "percent" came earlier in the block; otherwise the value is a
    // head count and has no such range.
    if (m_Percent && (m_Amount < CFixedPoint(-1) || m_Amount > CFixedPoint(1)))
      LogPopulationError(reader,
                         CString("Invalid percentage value in population change effect. Use values between [-1;1]."));
    break;
  case KEYWORD_PERCENT:
    m_Amount = value.ToFixedPoint();
    m_Percent = true;
    if (m_Amount < CFixedPoint(-1) || m_Amount > CFixedPoint(1))
      LogPopulationError(reader,
                         CString("Invalid percentage value in population change effect. Use values between [-1;1]."));
    break;
  default:
    LogPopulationError(reader, CString("Invalid token ") + reader.GetKeyToken().GetText() +
                                   " in population change effect.");
    // The unknown key's value has to be passed over, or the reader would take it for the next key.
    reader.SkipValue();
    break;
  }
}

// Works on a copy of the bands and writes them back in one go at the end. The ages are used
// directly as indices into the bands, both ends included.
void CPopulationChangeEffect::Execute(CEventScope& scope, int32_t) const
{
  CProvince* province = GetChangeableProvince(scope.province);
  if (province == nullptr)
    return;
  CPopulationPyramid& pyramid = province->GetPopulation();
  // Has to come before the bands change, so that the total kept is the one from before the effect.
  // It is kept even when the age range turns out to be empty.
  pyramid.KeepTotalAsPrevious();
  std::vector<int32_t> bands = pyramid.GetBands();
  const int32_t count = static_cast<int32_t>(bands.size());
  // Ages beyond either end are drawn in: with 5 bands, a range of 3 to 9 covers bands 3 and 4.
  const int32_t first = std::max(m_AgeFrom.GetTruncated(), 0);
  const int32_t last = std::min(m_AgeTo.GetTruncated(), count - 1);
  // Also catches a pyramid without bands, where the last index is below zero, and so keeps the
  // bracket count below from being zero as a divisor.
  if (first > last)
    return;
  const int64_t brackets = last - first + 1;
  // Equal shares of an absolute amount, rounded; the last bracket takes what the rounding left.
  const int64_t people = m_Amount.GetTruncated();
  // For 100 people over 3 brackets the share is 33333 thousandths, rounded to 33; the last bracket
  // then gets 100 - 66 = 34, so the shares add up to the amount exactly.
  const int64_t share = RoundThousandths(people * 1000 / brackets);
  for (int32_t bracket = first; bracket <= last; ++bracket)
  {
    const int64_t heads = bands[static_cast<size_t>(bracket)];
    int64_t changed = 0;
    // The new head count is rounded, not the change: 5 heads at +0.1 give 5500 thousandths,
    // rounded to 6, a change of 1.
    if (m_Percent)
      changed = RoundThousandths(heads * 1000 + heads * 1000 * m_Amount.GetRaw() / 1000) - heads;
    else
      changed = bracket < last ? share : people - share * (brackets - 1);
    // A band stops at zero, and what it could not lose is not taken from the other bands, so fewer
    // people may go than the amount says.
    bands[static_cast<size_t>(bracket)] = static_cast<int32_t>(std::clamp<int64_t>(heads + changed, 0, INT32_MAX));
  }
  pyramid.SetBands(bands);
}

// --- Infrastructure, revolt risk and name ---

CString& CInfraChangeEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CProvince* province = GetChangeableProvince(scope.province);
  if (province == nullptr)
    return out;
  // Raw thousandths to whole percent, cut off towards zero: 0.25 is raw 250 and gives 25, and
  // 0.255 gives 25 as well.
  const int64_t percent = int64_t{m_Amount.GetRaw()} * 100000 / 1000 / 1000;
  return AppendLocalised(out, "INFRA_LOSS_EFFECT",
                         {{"VALUE", CString(static_cast<int32_t>(percent)) + "%"}, {"PROVINCE", province->GetName()}});
}

void CInfraChangeEffect::Execute(CEventScope& scope, int32_t) const
{
  CProvince* province = GetChangeableProvince(scope.province);
  const CBuilding* type = CBuildingDataBase::GetInstance()->GetBuilding(CString("infra"));
  CProvinceBuilding* record = province != nullptr && type != nullptr ? province->GetBuilding(type) : nullptr;
  // One test for three cases: no province, no building type called "infra", or no record of it in
  // the province.
  if (record == nullptr)
    return;
  const int64_t lost = m_Amount.GetRaw();
  int64_t size = record->GetCurrent().GetRaw();
  // The share is taken of the current level. With 8 of 10, a loss of 0.25 leaves 6, and a repair
  // of 0.5 would give 12 but stops at the maximum of 10. A level of zero stays zero however large
  // the repair.
  if (lost < 0)
    size = std::min<int64_t>(size + size * -lost / 1000, record->GetMax().GetRaw());
  else
    size = std::max<int64_t>(size - size * lost / 1000, 0);
  // Only the current level moves; the maximum is handed back unchanged.
  record->SetLevels(record->GetMax(), CFixedPoint::FromRaw(static_cast<int32_t>(size)));
}

CString& CRevoltRiskEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return DescribeWithKey(out, scope, "REVOLTRISK_EFFECT");
}

void CRevoltRiskEffect::Execute(CEventScope& scope, int32_t) const
{
  CProvince* province = GetChangeableProvince(scope.province);
  if (province == nullptr)
    return;
  // Read before the change, as the card's text below needs both the old and the new risk.
  const CFixedPoint old = province->GetBaseRevoltRisk();
  // Run by a spy card's action, the effect tells the card what it did.
  if (scope.value > 0)
  {
    const CSpyRun run(scope, false);
    if (run.HasResultSlot())
    {
      CString text;
      // The text key is the action's name with "_result" added. The joined string is a temporary,
      // but it lives until the whole call has ended, so its character pointer holds long enough.
      run.StoreResult(AppendLocalised(text, (run.GetActionName() + "_result").GetCharPtr(),
                                      {{"OLDVALUE", CString(old)},
                                       {"NEWVALUE", CString(old + m_Amount)},
                                       {"PROVINCE", province->GetName()}}));
    }
  }
  // Runs for every caller, whether or not a card took the result.
  province->SetRevoltRisk(old + m_Amount, true);
}

CString& CChangeManpowerEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CProvince* province = GetChangeableProvince(scope.province);
  const int32_t raw = m_Amount.GetRaw();
  // Gains, losses and zero each get a colour of their own. In such literals a hex escape swallows
  // any hex digit that follows, so a colour letter from A to F would need the string split.
  const char* colour = raw > 0 ? "\xA7G" : raw < 0 ? "\xA7R" : "\xA7Y";
  return AppendLocalised(out, "PROV_MANPOWER",
                         {{"VALUE", CString(colour) + FormatManpower(m_Amount) + "\xA7W"},
                          {"DIRECTION", Localise(raw < 0 ? "LOSE" : "GAIN")},
                          {"WHERE", LocalisedHighlighted(ProvinceName(province))}});
}

void CChangeManpowerEffect::Execute(CEventScope& scope, int32_t) const
{
  // The sum is made in 64 bits and then saturated, so a large amount stops at the limit of the
  // fixed-point range instead of wrapping.
  if (CProvince* province = GetChangeableProvince(scope.province))
    province->SetManpower(CFixedPoint::FromSaturatedRaw(int64_t{province->GetManpower().GetRaw()} + m_Amount.GetRaw()));
}

CString& CCPublicSectorEffect::Describe(CString& out, const CEventScope&, const CString&, int32_t) const
{
  AppendLocalised(out, "PUBLIC_SECTOR_EFFECT", {});
  out += "\xA7Y";
  // The share becomes a percentage: 0.35 is shown as 35, with 2 passed for the decimals.
  out += CString(CFixedPoint::FromSaturatedRaw(int64_t{m_Amount.GetRaw()} * 100), 2);
  out += "\xA7W";
  return out;
}

void CCPublicSectorEffect::Execute(CEventScope& scope, int32_t) const
{
  // The amount replaces the share outright; running the effect twice gives the same result as
  // running it once.
  if (const CCountry* country = GetChangeableCountry(scope.country))
    SetPublicSector(country->GetCountryTag().GetIndex(), m_Amount);
}

CString& CRenameProvinceEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CProvince* province = GetChangeableProvince(scope.province);
  if (province == nullptr)
    return out;
  // The old name is the one the province bears at this moment, so the text has to be made before
  // the effect runs.
  return AppendLocalised(out, "RENAME_PROV_EFF", {{"OLD", province->GetName()}, {"NEW", m_Name}});
}

void CRenameProvinceEffect::Execute(CEventScope& scope, int32_t) const
{
  CProvince* province = GetChangeableProvince(scope.province);
  if (province == nullptr)
    return;
  // The name is set before the refresh is requested, so the update finds the new one.
  province->SetName(m_Name);
  // The map's label and the province's textures follow, as for a rename by command; a headless game has none.
  if (CInGameIdler* idler = CCurrentGameState::GetInstance()->GetInGameIdler())
    idler->RequestUpdate(PROVINCE_NAME_REFRESH | 1u, province->GetId());
}
