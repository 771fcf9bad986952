/*
 * Gives each kind of tradable item its worth, its handover, its copy and its script form. The
 * worths feed the sums the AI weighs against each other, while Transfer only passes the item and
 * its side back to the action, which does the actual work. Goods and licences carry their own
 * data, but a unit is remembered by id and looked up whenever it is needed, so every use has to
 * cope with finding none.
 */
#include "diplomacy/negotiationitem.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/negotiationaction.h"
#include "economy/goodspool.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "unit/deployment.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

namespace
{
// Wraps a 64-bit product as the engine's fixed point does: the worth of absurd amounts stays defined.
int64_t Times(int64_t raw, int64_t factor)
{
  // The multiplication is done unsigned because overflow is undefined for signed integers in C++,
  // while unsigned values wrap.
  return static_cast<int64_t>(static_cast<uint64_t>(raw) * static_cast<uint64_t>(factor));
}
} // namespace

// --- Base ---

void CNegotiationItem::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(KEYWORD_ACTOR, m_Actor); }

// For an item inside a list block this value is provisional, as the block sets the side again
// after the read.
void CNegotiationItem::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_ACTOR)
    reader.ReadBool(m_Actor);
  else
    CPersistent::ReadMember(reader, key);
}

// --- Goods ---

CFixedPoint64 CGoodsNegotiationItem::GetWorth() const
{
  // The factors in halves: supplies are worth one and a half.
  int64_t halves = 0;
  switch (m_Category)
  {
  case GOODS_SUPPLIES: halves = 3; break;
  case GOODS_FUEL: halves = 8; break;
  case GOODS_MONEY: halves = 2; break;
  case GOODS_CRUDE_OIL: halves = 10; break;
  case GOODS_METAL: halves = 10; break;
  case GOODS_ENERGY: halves = 20; break;
  case GOODS_RARE_MATERIALS: halves = 6; break;
  // Goods without a factor here add nothing to the worth, though TransferGoods still moves them if
  // their category is valid.
  default: return CFixedPoint64();
  }
  // Multiplying before halving keeps the odd factor: 10 supplies give 10 * 3 / 2 = 15, whereas 3 /
  // 2 taken first would be 1. Metal at ten halves makes 10 units worth 50.
  return CFixedPoint64::FromRaw(Times(CFixedPoint64::FromFixedPoint(m_Amount).GetRaw(), halves) / 2);
}

void CGoodsNegotiationItem::Transfer(CNegotiationAction& action) const { action.TransferGoods(IsActor(), *this); }

std::unique_ptr<CNegotiationItem> CGoodsNegotiationItem::Clone() const
{
  auto clone = std::make_unique<CGoodsNegotiationItem>(m_Amount, m_Category, m_Name, IsActor());
  // The constructor does not take this flag, so it is copied by hand. WriteMembers leaves it out
  // too, so it does not survive a trip through script.
  clone->m_AutoAdded = m_AutoAdded;
  return clone;
}

void CGoodsNegotiationItem::WriteMembers(ScriptWriter& writer) const
{
  CNegotiationItem::WriteMembers(writer);
  writer.WriteMember(KEYWORD_AMOUNT, m_Amount);
  writer.WriteMember(KEYWORD_CATEGORY, m_Category);
  writer.WriteMember(KEYWORD_NAME, m_Name);
}

void CGoodsNegotiationItem::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_AMOUNT: reader.ReadFixedPoint(m_Amount); return;
  // The upper bound is NO_CATEGORY itself, so an item that has none can be read back as it was
  // written.
  case KEYWORD_CATEGORY: reader.ReadInt(m_Category, 0, NO_CATEGORY); return;
  case KEYWORD_NAME: reader.ReadString(m_Name); return;
  default: CNegotiationItem::ReadMember(reader, key); return;
  }
}

// --- Unit ---

CUnitNegotiationItem::CUnitNegotiationItem(const CUnit* unit, const CString& name, bool actor)
    : CNegotiationItem(actor), m_Unit(unit != nullptr ? unit->GetId() : CID()), m_Name(name)
{
}

CUnit* CUnitNegotiationItem::FindUnit() const
{
  // Searches the registry whoever owns the unit; an id that belongs to another kind of object
  // fails the cast and gives null. GetWorth uses this lookup, the handover uses FindUnitOf.
  return m_Unit.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(m_Unit));
}

// Looks through the owner's listed units first, then through those its deployments hold. Null
// means that this country does not have the unit, which makes the transfer do nothing.
CUnit* CUnitNegotiationItem::FindUnitOf(const CCountry& owner) const
{
  if (m_Unit.IsNull())
    return nullptr;
  // The owner is compared as well as the id, so a listed unit that carries another country's tag
  // is not given away.
  for (CUnit* unit : owner.GetUnits())
    if (unit->GetId() == m_Unit && unit->GetOwner() == owner.GetCountryTag())
      return unit;
  for (const std::unique_ptr<CDeployment>& deployment : owner.GetDeployments())
    if (const auto* pooled = dynamic_cast<const CUnitDeployment*>(deployment.get()))
      if (CUnit* unit = pooled->GetUnit(); unit != nullptr && unit->GetId() == m_Unit)
        return unit;
  return nullptr;
}

CFixedPoint64 CUnitNegotiationItem::GetWorth() const
{
  const CUnit* unit = FindUnit();
  // A unit that cannot be found is worth nothing, which leaves the rest of the trade's sum intact.
  if (unit == nullptr)
    return CFixedPoint64();
  const CCountry* owner = unit->GetOwner().GetCountry();
  CFixedPoint64 total;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
  {
    const CSubUnitDefinition& type = subUnit->GetDefinition();
    total += CFixedPoint64::FromFixedPoint(type.GetUnitMoneyCost());
    // Without an owner or a model list the pointers stay null and the gap is 0, so the sub-unit
    // counts at its plain money cost.
    const CHistoricalModelList* models = owner != nullptr ? owner->GetUnitTypeModels(type.GetIndex()) : nullptr;
    const CHistoricalModel* exact = models != nullptr ? models->GetCurrentExactModel() : nullptr;
    const CHistoricalModel* current = models != nullptr ? models->GetCurrentModel() : nullptr;
    const int32_t gap = exact != nullptr && current != nullptr ? exact->GetIndex() - current->GetIndex() : 0;
    // An outdated design is worth less: the sum so far over half the models it is behind.
    if (gap > 0)
      total = CFixedPoint64::FromRaw(total.GetRaw() * 2 / gap);
  }
  // Applied once to the finished sum: a total of 12 with a multiplier of 0.500 gives 6.
  return total * CFixedPoint64::FromFixedPoint(GetDefine(DEFINE_DIPLOMACY_NEGOTIATION_UNIT_MULTIPLIER));
}

void CUnitNegotiationItem::Transfer(CNegotiationAction& action) const { action.TransferUnit(IsActor(), *this); }

std::unique_ptr<CNegotiationItem> CUnitNegotiationItem::Clone() const
{
  auto clone = std::make_unique<CUnitNegotiationItem>(FindUnit(), m_Name, IsActor());
  return clone;
}

void CUnitNegotiationItem::WriteMembers(ScriptWriter& writer) const
{
  CNegotiationItem::WriteMembers(writer);
  // Only the id is stored, never the unit's contents, so the item means something only while a
  // unit with that id exists.
  writer.WriteMember(KEYWORD_UNIT, m_Unit);
  writer.WriteMember(KEYWORD_NAME, m_Name);
}

void CUnitNegotiationItem::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_UNIT: reader.ReadId(m_Unit); return;
  case KEYWORD_NAME: reader.ReadString(m_Name); return;
  default: CNegotiationItem::ReadMember(reader, key); return;
  }
}

// --- Licence ---

CFixedPoint CLicenseNegotiationItem::GetAmount() const
{
  // Runs one after another times runs side by side, scaled to thousandths: 4 serial and 2 parallel
  // give 8000, or 8.000. Widening the first factor keeps the product from overflowing 32 bits.
  return CFixedPoint::FromSaturatedRaw(int64_t{m_Serial} * m_Parallel * 1000);
}

CFixedPoint64 CLicenseNegotiationItem::GetWorth() const
{
  if (m_Definition == nullptr)
    return CFixedPoint64();
  const int64_t cost = CFixedPoint64::FromFixedPoint(m_Definition->GetUnitMoneyCost()).GetRaw();
  // Five times the money cost for every run: a type costing 10 with 4 serial and 2 parallel runs
  // is worth 10 * 5 * 8 = 400.
  return CFixedPoint64::FromRaw(Times(Times(cost, 5), int64_t{m_Serial} * m_Parallel));
}

void CLicenseNegotiationItem::Transfer(CNegotiationAction& action) const { action.TransferLicence(IsActor(), *this); }

std::unique_ptr<CNegotiationItem> CLicenseNegotiationItem::Clone() const
{
  auto clone = std::make_unique<CLicenseNegotiationItem>(IsActor(), m_Definition, m_Name);
  // The constructor takes no counts, so without these two lines the copy would have the default
  // ones.
  clone->m_Serial = m_Serial;
  clone->m_Parallel = m_Parallel;
  return clone;
}

void CLicenseNegotiationItem::WriteMembers(ScriptWriter& writer) const
{
  CNegotiationItem::WriteMembers(writer);
  // The type is stored by its index, with -1 for none, which ReadMember accepts as a valid value.
  writer.WriteMember(KEYWORD_DEFINITION, m_Definition != nullptr ? m_Definition->GetIndex() : -1);
  writer.WriteMember(KEYWORD_NAME, m_Name);
  writer.WriteMember(KEYWORD_SERIAL, m_Serial);
  writer.WriteMember(KEYWORD_PARALELL, m_Parallel);
}

void CLicenseNegotiationItem::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_DEFINITION:
  {
    int32_t index = -1;
    // An unreadable number leaves the definition as it was.
    if (!reader.ReadInt(index))
      return;
    const CSubUnitDataBase* types = GetSubUnitDataBase();
    // The index is checked against the loaded types before it is used: with 50 types, 60 gives
    // null. Without a database every index does.
    m_Definition = types != nullptr && index >= 0 && index < types->GetCount() ? types->GetSubUnitByIndex(index)
                                                                                : nullptr;
    // An index of -1 is a deliberate blank and passes quietly; any other that finds no type is
    // reported.
    if (m_Definition == nullptr && index != -1)
      reader.ReportMalformed();
    return;
  }
  case KEYWORD_NAME: reader.ReadString(m_Name); return;
  // Both counts are bounded on reading, which also limits the product that GetAmount and GetWorth
  // build from them.
  case KEYWORD_SERIAL: reader.ReadInt(m_Serial, 0, MAX_COUNT); return;
  case KEYWORD_PARALELL: reader.ReadInt(m_Parallel, 0, MAX_COUNT); return;
  default: CNegotiationItem::ReadMember(reader, key); return;
  }
}
