// The rebel types' members, scripts and choice of a province (politics/rebeltype.h), with the game state, as the
// politics folder sees neither the scripts' conditions nor the provinces.
#include "politics/rebeltype.h"

#include "config/defines.h"
#include "core/log.h"
#include "country/country.h"
#include "effect/effect.h"
#include "events/eventscope.h"
#include "events/meantimetohappen.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "politics/ideology.h"
#include "politics/rebelfaction.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "trigger/grouptrigger.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

namespace
{
// Turns the scripted blocks of rebel types into objects, answers questions about them and picks
// the type that would rise in a province. CRebelTypeDataBase::Load makes a CRebelType for each
// entry, which fills itself through ReadMember; conditions and effects are optional, with a fixed
// answer when absent. SelectRebelType ties the parts together: it passes over types whose
// FindIndependenceTag yields no nation and compares the rest by EvaluateSpawnChance.
constexpr int32_t INDEPENDENCE_BASE_SCORE = 1000;
constexpr int32_t INDEPENDENCE_CORE_SCORE = 200000;
// The scores add up to a ranking: a capital in the province without a core gives 301000 and beats
// a core alone with 201000, both together give 501000, and a capital next door stays at 1000.
constexpr int32_t INDEPENDENCE_CAPITAL_SCORE = 300000;

// Each call makes a new block, so a key given twice keeps the last block instead of adding to the
// first.
template <typename Block> std::shared_ptr<Block> ReadBlock(ScriptReader& reader)
{
  auto block = std::make_shared<Block>();
  reader.ReadObject(*block);
  return block;
}

// A value that does not read counts as no, and callers assign the result either way, so a
// malformed flag ends up false whatever its default.
bool IsYes(ScriptReader& reader)
{
  bool value = false;
  return reader.ReadBool(value) && value;
}

// The first capital of the country's history, else its capital.
int32_t CapitalOf(const CCountry& country) { return country.GetHistoricalCapital(); }

bool IsInOrNextTo(const CProvince& province, int32_t id)
{
  return id == province.GetId() || (province.GetTemplate() != nullptr && province.GetTemplate()->IsAdjacentTo(id));
}
} // namespace

// The delay is in months and counts whole years of the define, which holds thousandths: 2500 gives
// 2 years and so 24 months. KEYWORD_DEFECT_DELAY in the script replaces it with a number of
// months.
CRebelType::CRebelType(const CString& key, int32_t keyToken)
    : m_Key(key), m_KeyToken(keyToken), m_Ideology(CNullIdeology::GetInstance()),
      m_UnitType(GetNullSubUnitDefinition()),
      m_DefectDelay(12 * (GetDefine(DEFINE_COUNTRY_YEARS_UNTIL_BROKEN).GetRaw() / 1000))
{
}

CRebelType::~CRebelType() = default;

void CRebelType::ReadMember(ScriptReader& reader, int32_t key)
{
  const ScriptToken& value = reader.GetValueToken();
  switch (key)
  {
  case KEYWORD_SPAWN_CHANCE: m_SpawnChance = ReadBlock<CMeanTimeToHappen>(reader); return;
  case KEYWORD_MOVEMENT_EVALUATION: m_MovementEvaluation = ReadBlock<CMeanTimeToHappen>(reader); return;
  case KEYWORD_SIEGE_WON_TRIGGER: m_SiegeWonTrigger = ReadBlock<CAndTrigger>(reader); return;
  case KEYWORD_CAN_ENFORCE_TRIGGER: m_CanEnforceTrigger = ReadBlock<CAndTrigger>(reader); return;
  case KEYWORD_SIEGE_WON_EFFECT: m_SiegeWonEffect = ReadBlock<CEffect>(reader); return;
  case KEYWORD_DEMANDS_ENFORCED_EFFECT: m_DemandsEnforcedEffect = ReadBlock<CEffect>(reader); return;
  // One word is excluded for each of these three members: anything but KEYWORD_NATION makes the
  // type area-wide, and anything but KEYWORD_NONE switches defection or independence on.
  case KEYWORD_AREA: m_AreaWide = value.GetType() != KEYWORD_NATION; return;
  case KEYWORD_DEFECTION: m_Defection = value.GetType() != KEYWORD_NONE; return;
  case KEYWORD_INDEPENDENCE: m_Independence = value.GetType() != KEYWORD_NONE; return;
  case KEYWORD_IDEOLOGY:
  case KEYWORD_UNIT:
  {
    CString name;
    if (!reader.ReadString(name))
      return;
    // The default stays, as saves name the faction's type by key; the file is told where it went wrong.
    if (key == KEYWORD_IDEOLOGY)
    {
      if (const CIdeology* ideology = CIdeologyDataBase::GetInstance()->GetIdeology(name))
        m_Ideology = ideology;
      else
        KLOG(LOG_ERROR) << "Rebel type '" << m_Key << "': unknown ideology '" << name << "' in file "
                        << reader.GetFileName() << " line: " << reader.GetLine() << std::endl;
    }
    else
    {
      const CSubUnitDataBase* units = GetSubUnitDataBase();
      if (const CSubUnitDefinition* type = units != nullptr ? units->GetSubUnit(name) : nullptr)
        m_UnitType = type;
      else
        KLOG(LOG_ERROR) << "Rebel type '" << m_Key << "': unknown unit type '" << name << "' in file "
                        << reader.GetFileName() << " line: " << reader.GetLine() << std::endl;
    }
    return;
  }
  case KEYWORD_DEFECT_DELAY: reader.ReadInt(m_DefectDelay); return;
  case KEYWORD_RESILIENT: m_Resilient = IsYes(reader); return;
  case KEYWORD_REINFORCING: m_Reinforcing = IsYes(reader); return;
  case KEYWORD_SMART: m_Smart = IsYes(reader); return;
  case KEYWORD_AUTO_CONVERT: m_AutoConvert = IsYes(reader); return;
  case KEYWORD_UNIT_TRANSFER: m_UnitTransfer = IsYes(reader); return;
  case KEYWORD_SUPPORTED: reader.ReadFixedPoint(m_Supported); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

CFixedPoint CRebelType::EvaluateSpawnChance(const CEventScope& scope) const
{
  // A type without the block never rises.
  return m_SpawnChance != nullptr ? m_SpawnChance->Evaluate(scope) : CFixedPoint();
}

CFixedPoint CRebelType::EvaluateMovement(const CEventScope& scope) const
{
  return m_MovementEvaluation != nullptr ? m_MovementEvaluation->Evaluate(scope) : CFixedPoint();
}

// Without a trigger there is no further condition, so the answer is true.
bool CRebelType::IsSiegeWon(const CEventScope& scope) const
{
  return m_SiegeWonTrigger == nullptr || m_SiegeWonTrigger->IsTrue(scope);
}

void CRebelType::ExecuteSiegeWonEffect(CEventScope& scope) const
{
  if (m_SiegeWonEffect != nullptr)
    m_SiegeWonEffect->Execute(scope, 0);
}

CString CRebelType::GetSiegeWonEffectText(const CEventScope& scope) const
{
  CString out;
  if (m_SiegeWonEffect != nullptr)
  {
    CEventScope copy(scope);
    m_SiegeWonEffect->FormatDescription(out, copy, 0, CString(), 0);
  }
  return out;
}

// A missing trigger allows the demands; EnforceDemands asks here before it runs the effect.
bool CRebelType::CanEnforce(const CEventScope& scope) const
{
  return m_CanEnforceTrigger == nullptr || m_CanEnforceTrigger->IsTrue(scope);
}

void CRebelType::ExecuteDemandsEnforcedEffect(CEventScope& scope) const
{
  if (m_DemandsEnforcedEffect != nullptr)
    m_DemandsEnforcedEffect->Execute(scope, 0);
}

CString CRebelType::GetDemandsEnforcedEffectText(const CEventScope& scope) const
{
  CString out;
  if (m_DemandsEnforcedEffect != nullptr)
  {
    // Formatting works on a copy, so the caller's scope stays as it was.
    CEventScope copy(scope);
    m_DemandsEnforcedEffect->FormatDescription(out, copy, 0, CString(), 0);
  }
  return out.Trim();
}

// Collects the countries that could be freed here and returns the best scored one. The null tag
// comes back for a null province, a type without independence, an invalid owner area or no
// candidate.
CCountryTag CRebelType::FindIndependenceTag(const CProvince* province) const
{
  if (province == nullptr || !m_Independence)
    return CCountryTag();
  const COwnerArea* area = province->GetOwnerArea();
  if (area == nullptr || !area->IsValid())
    return CCountryTag();

  std::vector<CCountry*> candidates;
  const auto consider = [&candidates](CCountry* country)
  {
    // Countries that still own land cannot be set free, and the rebels are no nation.
    if (country == nullptr || IsRebelTag(country->GetCountryTag()) || country->GetNumberOfOwnedProvinces() > 0)
      return;
    // A country can arrive twice, by its core and by its capital; comparing tag indices keeps it
    // single.
    for (const CCountry* known : candidates)
      if (known->GetCountryTag().GetIndex() == country->GetCountryTag().GetIndex())
        return;
    candidates.push_back(country);
  };
  for (const CCountryTag& core : province->GetCores())
    consider(core.IsValid() ? core.GetCountry() : nullptr);
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (int32_t index = 0; index < countries.GetCountryCount(); ++index)
    if (CCountry* country = countries.GetCountry(index); country != nullptr && IsInOrNextTo(*province, CapitalOf(*country)))
      consider(country);

  CCountryTag best;
  int32_t bestScore = 0;
  for (const CCountry* country : candidates)
  {
    int32_t score = INDEPENDENCE_BASE_SCORE;
    if (province->HasCore(country->GetCountryTag()))
      score += INDEPENDENCE_CORE_SCORE;
    if (CapitalOf(*country) == province->GetId())
      score += INDEPENDENCE_CAPITAL_SCORE;
    // On a tie the earlier candidate stays: cores were gathered first, then countries by index.
    if (score > bestScore)
    {
      bestScore = score;
      best = country->GetCountryTag();
    }
  }
  return best;
}

void CRebelTypeDataBase::Load(ScriptReader& reader)
{
  Clear();
  ReadFileMembers(reader, [this](ScriptReader& in, const ScriptToken& key)
  {
    // The type gets its own heap object, so a pointer handed out by SelectRebelType keeps its
    // target when the vector grows.
    m_Types.push_back(std::make_unique<CRebelType>(key.GetString(), key.GetType()));
    in.ReadObject(*m_Types.back());
  });
  int32_t number = 0;
  for (const std::unique_ptr<CRebelType>& type : m_Types)
    KLOG(LOG_SETUP) << "Rebel Type #" << number++ << " tag = " << type->GetKey() << std::endl;
}

CRebelType* CRebelTypeDataBase::SelectRebelType(const CProvince& province) const
{
  // Rebel-owned land keeps to the type of its faction; chances are weighed when no faction is
  // found or it has no type.
  if (IsRebelTag(province.GetOwner()))
    if (const CRebelFaction* faction = CCurrentGameState::GetInstance()->FindRebelFactionOfProvince(province.GetId()))
      if (faction->GetType() != nullptr)
        return faction->GetType();
  CEventScope scope(0);
  // The chance is evaluated for the controller, not the owner.
  scope.country = province.GetController();
  scope.province = province.GetId();
  CRebelType* chosen = nullptr;
  CFixedPoint best;
  for (const std::unique_ptr<CRebelType>& type : m_Types)
  {
    if (type->HasIndependence() && type->FindIndependenceTag(&province).IsNull())
      continue;
    const CFixedPoint chance = type->EvaluateSpawnChance(scope);
    // The best starts at zero and must be exceeded, so the result is null when no type has a
    // positive chance. With chances 0, 2 and 2 the second type wins, as an equal one does not
    // replace it.
    if (chance > best)
    {
      best = chance;
      chosen = type.get();
    }
  }
  return chosen;
}
