/*
 * Carries a trade between two countries from its composition and its script form to the handover.
 * Items sit in two lists, one per giving side, and AddItem sorts them in by their actor flag. On
 * acceptance Execute lets each item call back the Transfer method for its kind, which turns the
 * flag into a giver and a receiver. Units take the longest path, as they change owner with
 * everything beneath them and the manpower is settled once at the end. In script the two lists
 * split into six blocks by side and kind, driven by one table for both writing and reading.
 */
#include "diplomacy/negotiationaction.h"

#include "ai/scriptcalls.h"
#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/actionresult.h"
#include "diplomacy/diplomacystatus.h"
#include "economy/goodspool.h"
#include "script/keywords.h"
#include "state/idcounters.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "text/localisedtext.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>

namespace
{
enum class EItemKind
{
  GOODS,
  UNITS,
  LICENCES,
};

// Ties a script keyword to the side and the kind of item its block holds, so that WriteMembers and
// ReadMember cannot disagree about a list.
struct SListKey
{
  int32_t keyword;
  bool actor;
  EItemKind kind;
};

// The order the lists are written in.
constexpr SListKey LIST_KEYS[] = {
    {KEYWORD_ACTOR_GOODS, true, EItemKind::GOODS},
    {KEYWORD_ACTOR_UNITS, true, EItemKind::UNITS},
    {KEYWORD_ACTOR_LICENSE, true, EItemKind::LICENCES},
    {KEYWORD_RECIPIENT_GOODS, false, EItemKind::GOODS},
    {KEYWORD_RECIPIENT_UNITS, false, EItemKind::UNITS},
    {KEYWORD_RECIPIENT_LICENSE, false, EItemKind::LICENCES},
};

// Asks the item itself, so one list may mix kinds and still be written in separate blocks.
bool IsOfKind(const CNegotiationItem& item, EItemKind kind)
{
  switch (kind)
  {
  case EItemKind::GOODS: return item.IsGoods();
  case EItemKind::UNITS: return item.IsUnit();
  case EItemKind::LICENCES: return item.IsLicence();
  }
  return false;
}

// The new item is blank; the caller fills it from its script block.
std::unique_ptr<CNegotiationItem> MakeItem(EItemKind kind)
{
  switch (kind)
  {
  case EItemKind::GOODS: return std::make_unique<CGoodsNegotiationItem>();
  case EItemKind::UNITS: return std::make_unique<CUnitNegotiationItem>();
  case EItemKind::LICENCES: return std::make_unique<CLicenseNegotiationItem>();
  }
  return nullptr;
}

// One list's block: the items of one kind, each in a block of its own without a key.
class CItemListBlock : public CPersistent
{
public:
  // This constructor serves writing and sets only the list, the next serves reading and sets only
  // the action. Each leaves the other pointer null, so a block must be used only in the direction
  // it was built for.
  CItemListBlock(const CNegotiationAction::ItemList& items, EItemKind kind) : m_Items(&items), m_Kind(kind) {}
  CItemListBlock(CNegotiationAction& action, const SListKey& key) : m_Action(&action), m_Kind(key.kind), m_Actor(key.actor)
  {
  }

  void WriteMembers(ScriptWriter& writer) const override
  {
    // Items keep their order within a kind but not across kinds: a list of a unit followed by
    // goods is written, and read back, goods first.
    for (const std::unique_ptr<CNegotiationItem>& item : *m_Items)
      if (IsOfKind(*item, m_Kind))
        item->Write(writer);
  }

  // The list decides which side gives an item, whatever its own block says.
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (key != TOKEN_OPEN_BLOCK)
    {
      CPersistent::ReadMember(reader, key);
      return;
    }
    std::unique_ptr<CNegotiationItem> item = MakeItem(m_Kind);
    reader.ReadObject(*item);
    // Must follow the read, which may have set the flag from the block, and precede AddItem, which
    // picks the list by it.
    item->SetActor(m_Actor);
    m_Action->AddItem(std::move(item));
  }

private:
  // Both pointers are borrowed: the block lives only for one write or read, and the action behind
  // it has to outlive it.
  const CNegotiationAction::ItemList* m_Items = nullptr;
  CNegotiationAction* m_Action = nullptr;
  EItemKind m_Kind;
  bool m_Actor = false;
};

CFixedPoint AtLeastZero(CFixedPoint value) { return std::max(value, CFixedPoint()); }

// The share of the type's maximum the strength stands for, times the manpower the type costs to build.
CFixedPoint ManpowerFor(const CSubUnit& subUnit, CFixedPoint strength)
{
  const CSubUnitDefinition& type = subUnit.GetDefinition();
  const int64_t maximum = type.GetMaxManpowerStrength().GetRaw();
  // The share is in thousandths and widened to 64 bits before multiplying. Strength 50.000 of
  // 100.000 gives 500, and with a build cost of 3.000 the result is 500 * 3000 / 1000 = 1500, or
  // 1.500. A type without a maximum gets the share -1 instead of a division by zero.
  const int64_t share = maximum != 0 ? int64_t{strength.GetRaw()} * 1000 / maximum : -1;
  return CFixedPoint::FromSaturatedRaw(share * type.GetBuildCostManpower().GetRaw() / 1000);
}

// The unit and its children change owner where they stand; what the giver is paid back and the receiver pays
// accumulate. A unit waiting in the pool keeps its strengths: its manpower is charged when it is placed.
void HandOver(CUnit& unit, CCountry& giver, CCountry& receiver, CFixedPoint& credit, CFixedPoint& debit)
{
  // A percentage in thousandths, hence the division by 100000 below: a maximum of 100.000 with
  // 25.000 percent gives a starting strength of 25.000.
  const int64_t initial = GetDefine(DEFINE_MILITARY_INITIAL_UNIT_MANPOWER_STRENGTH).GetRaw();
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
  {
    if (unit.IsPooled())
      break;
    // Has to be taken before the strength is reset, as it pays for what the sub-unit still holds.
    credit = credit + ManpowerFor(*subUnit, subUnit->GetManpowerStrength());
    const CFixedPoint fresh =
        CFixedPoint::FromSaturatedRaw(int64_t{subUnit->GetDefinition().GetMaxManpowerStrength().GetRaw()} * initial /
                                      100000);
    subUnit->SetOrganisation(CFixedPoint());
    // From nothing, so that the highest strength is the starting one.
    subUnit->SetManpowerStrength(CFixedPoint());
    subUnit->SetManpowerStrength(fresh);
    // Read back from the sub-unit rather than taken from the computed value, so the charge follows
    // the strength it really has.
    debit = debit + ManpowerFor(*subUnit, subUnit->GetManpowerStrength());
  }
  // Held in a local list of its own, so the walk at the end does not depend on the unit's list
  // staying unchanged.
  const CList<CUnit*> children = unit.GetChildren();
  // A unit held by a deployment need not be among the giver's units, so the removal is
  // conditional.
  if (giver.GetUnits().Contains(&unit))
    giver.RemoveUnit(&unit);
  unit.SetOwner(receiver.GetCountryTag());
  receiver.AddUnit(&unit);
  // The children add to the same two totals, so the caller settles the whole tree in one go.
  for (CUnit* child : children)
    HandOver(*child, giver, receiver, credit, debit);
}
// A unit waiting in the giver's deployment pool waits in the receiver's: the deployment goes, a new one of the
// receiver's holds the unit, under an id of the game's own counter, the same on every machine.
void HandOverPooled(CUnit& unit, CCountry& giver, CCountry& receiver, CFixedPoint& credit, CFixedPoint& debit)
{
  for (const std::unique_ptr<CDeployment>& deployment : giver.GetDeployments())
  {
    auto* pooled = dynamic_cast<CUnitDeployment*>(deployment.get());
    // Other kinds of deployment fail the cast and are passed over. If none holds the unit, nothing
    // happens.
    if (pooled == nullptr || pooled->GetUnit() != &unit)
      continue;
    // The state and the date are copied out first, because the old deployment is removed before
    // the new one is made.
    const bool inPool = pooled->IsInPool();
    const CTorDate date = pooled->GetDate();
    // The unit is released before its deployment is removed, so that it outlives it.
    std::unique_ptr<CUnit> held = pooled->ReleaseUnit();
    giver.RemoveDeployment(pooled);
    HandOver(*held, giver, receiver, credit, debit);
    // HandOver has just listed the unit among the receiver's units; while pooled it is to be held
    // by the deployment alone.
    receiver.RemoveUnit(held.get());
    auto moved = std::make_unique<CUnitDeployment>(receiver.GetCountryTag());
    moved->RegisterId(NewUnitId());
    moved->SetInPool(inPool);
    moved->SetDate(date);
    // Only the ownership moves, not the object, so the caller's pointer to the unit stays usable.
    moved->SetUnit(std::move(held));
    receiver.AddDeployment(std::move(moved));
    // The giver's list has changed under the loop, so it must not go on.
    return;
  }
}
} // namespace

CNegotiationAction::CNegotiationAction() : CDiplomaticAction(KEYWORD_NEGOTIATIONS) {}

CNegotiationAction::CNegotiationAction(const CCountryTag& actor, const CCountryTag& recipient)
    : CDiplomaticAction(KEYWORD_NEGOTIATIONS, actor, recipient)
{
}

CNegotiationAction::CNegotiationAction(const CCountryTag& actor, const CCountryTag& recipient, const CTorDate& date)
    : CDiplomaticAction(KEYWORD_NEGOTIATIONS, actor, recipient)
{
  SetDate(date);
  SetLastCommandDate(date);
}

// A null item is dropped silently. The flag is looked at only here, so changing it later does not
// move the item to the other list.
void CNegotiationAction::AddItem(std::unique_ptr<CNegotiationItem> item)
{
  if (item == nullptr)
    return;
  (item->IsActor() ? m_ActorItems : m_RecipientItems).push_back(std::move(item));
}

void CNegotiationAction::ClearItems()
{
  m_ActorItems.clear();
  m_RecipientItems.clear();
}

CFixedPoint64 CNegotiationAction::SumWorth(const ItemList& items)
{
  CFixedPoint64 sum;
  for (const std::unique_ptr<CNegotiationItem>& item : items)
    sum += item->GetWorth();
  return sum;
}

int32_t CNegotiationAction::IsAllowed(CString* reason) const
{
  int32_t level = 3;
  const CCountry* actor = GetActor().GetCountry();
  // These tests come before the relation lookup, which needs an existing actor.
  if (GetActor().IsNull() || GetRecipient().IsNull() || actor == nullptr || GetRecipient().GetCountry() == nullptr)
    return 0;
  if (actor->GetRelation(GetRecipient()).GetWar() != nullptr)
    return 0;
  if (CheckNotSelf(&level, reason) || CheckDiplomatNotEnroute(&level, reason) || CheckRecognised(&level, reason))
    return level;
  // Asked last, so a failed shared check takes precedence over an empty trade. No reason is
  // written for this case.
  if (m_ActorItems.empty() && m_RecipientItems.empty())
    return 2;
  return level;
}

void CNegotiationAction::Execute()
{
  if (GetType() != ACCEPT)
    return;
  // The transfers run while the lists are being walked, so a transfer must not add or remove
  // items.
  for (const ItemList* items : {&m_ActorItems, &m_RecipientItems})
    for (const std::unique_ptr<CNegotiationItem>& item : *items)
      item->Transfer(*this);
}

CString CNegotiationAction::GetDescription() const { return LocaliseKey("NEGOTIATION_ACTION_DESC"); }

std::unique_ptr<CDiplomaticAction> CNegotiationAction::Clone() const
{
  auto clone = std::make_unique<CNegotiationAction>();
  CopyTo(*clone);
  // Each copy carries its flag, and AddItem uses it to put the copy into the matching list.
  for (const ItemList* items : {&m_ActorItems, &m_RecipientItems})
    for (const std::unique_ptr<CNegotiationItem>& item : *items)
      clone->AddItem(item->Clone());
  return clone;
}

int32_t CNegotiationAction::GetAIAcceptance() const
{
  int32_t score = 0;
  // The score counts only when the call reports success; otherwise 0 is returned whatever was
  // written to it.
  return GetScriptCalls().diploScoreNegotiations(SumWorth(m_ActorItems), SumWorth(m_RecipientItems), GetActor(),
                                                 GetRecipient(), score)
           ? score
           : 0;
}

void CNegotiationAction::AskRecipient(CInGameIdler* idler)
{
  // RequiresAnswer is true at every stage, so this test keeps an acceptance or a refusal from
  // opening another request.
  if (GetType() == PROPOSE)
    AskThroughRequestDialog(idler, *this);
}

void CNegotiationAction::TransferGoods(bool actorGives, const CGoodsNegotiationItem& item)
{
  CCountry* actor = GetActor().GetCountry();
  CCountry* recipient = GetRecipient().GetCountry();
  const int32_t category = item.GetCategory();
  // The category indexes the pools, so one outside the range ends the transfer before either pool
  // is touched.
  if (actor == nullptr || recipient == nullptr || category < 0 || category >= GOODS_COUNT)
    return;
  CGoodsPool& giver = (actorGives ? actor : recipient)->GetPool();
  CGoodsPool& receiver = (actorGives ? recipient : actor)->GetPool();
  giver.Set(category, giver.Get(category) - item.GetAmount());
  receiver.Set(category, receiver.Get(category) + item.GetAmount());
}

void CNegotiationAction::TransferUnit(bool actorGives, const CUnitNegotiationItem& item)
{
  CCountry* giver = (actorGives ? GetActor() : GetRecipient()).GetCountry();
  CCountry* receiver = (actorGives ? GetRecipient() : GetActor()).GetCountry();
  // Only the giver's own unit changes hands: an offer cannot give away a third country's. Looked for among the
  // giver's units, not in the registry, which may hold a passing copy under the same id.
  CUnit* unit = giver != nullptr ? item.FindUnitOf(*giver) : nullptr;
  if (receiver == nullptr || unit == nullptr)
    return;
  // Has to happen before the owner changes, or the unit would still hang under a command of the
  // giver.
  if (unit->GetParent() != nullptr)
    unit->DetachFromParent(true);
  CFixedPoint credit;
  CFixedPoint debit;
  if (unit->IsPooled())
    HandOverPooled(*unit, *giver, *receiver, credit, debit);
  else
    HandOver(*unit, *giver, *receiver, credit, debit);
  // The sides settle different amounts. For a sub-unit at 80 of 100 with a build cost of 3.000 the
  // giver regains 2.400; at a starting strength of 25 percent the receiver pays 0.750. A receiver
  // with less than that ends at zero, not below.
  giver->SetManpower(AtLeastZero(giver->GetManpower() + credit));
  receiver->SetManpower(AtLeastZero(receiver->GetManpower() - debit));
  // Follows the change of owner, so that the map object and the counter are built from the new
  // one.
  unit->RebuildMapObject();
  unit->UpdateCounterStyle();
}

void CNegotiationAction::TransferLicence(bool actorGives, const CLicenseNegotiationItem& item)
{
  // The giving side is the designer and the other side builds; an item without a definition orders
  // nothing.
  const CCountryTag& designer = actorGives ? GetActor() : GetRecipient();
  const CCountryTag& builder = actorGives ? GetRecipient() : GetActor();
  if (item.GetDefinition() != nullptr)
    PostLicensedConstruction(builder, designer, *item.GetDefinition(), item.GetSerial(), item.GetParallel());
}

// --- Blocks ---

void CNegotiationAction::WriteMembers(ScriptWriter& writer) const
{
  CDiplomaticAction::WriteMembers(writer);
  for (const SListKey& key : LIST_KEYS)
  {
    const ItemList& items = key.actor ? m_ActorItems : m_RecipientItems;
    // Tests for the kind and not for an empty list: a side that gives only units gets no goods
    // block.
    if (std::any_of(items.begin(), items.end(), [&key](const std::unique_ptr<CNegotiationItem>& item)
                    { return IsOfKind(*item, key.kind); }))
      writer.WriteMember(key.keyword, CItemListBlock(items, key.kind));
  }
}

void CNegotiationAction::ReadMember(ScriptReader& reader, int32_t key)
{
  // A key from the table fills this action's lists directly through the block; any other key
  // belongs to the base class.
  for (const SListKey& list : LIST_KEYS)
    if (list.keyword == key)
    {
      CItemListBlock block(*this, list);
      reader.ReadObject(block);
      return;
    }
  CDiplomaticAction::ReadMember(reader, key);
}
