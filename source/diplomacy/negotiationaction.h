// CNegotiationAction: a trade one country offers another, the items the actor gives against those it asks of
// the recipient. Accepted, every item changes hands on every machine, the actor's first.
#pragma once

#include "diplomacy/diplomaticaction.h"
#include "diplomacy/negotiationitem.h"

#include <memory>
#include <vector>

class CNegotiationAction : public CDiplomaticAction
{
public:
  using ItemList = std::vector<std::unique_ptr<CNegotiationItem>>;

  // A proposal between the null tags, dated today.
  CNegotiationAction();
  CNegotiationAction(const CCountryTag& actor, const CCountryTag& recipient);
  CNegotiationAction(const CCountryTag& actor, const CCountryTag& recipient, const CTorDate& date);

  const ItemList& GetActorItems() const { return m_ActorItems; }
  const ItemList& GetRecipientItems() const { return m_RecipientItems; }
  // The item joins the end of its side's list (the actor's when its actor flag is set).
  void AddItem(std::unique_ptr<CNegotiationItem> item);
  void ClearItems();
  // Both lists' worth, summed on 64 bits.
  static CFixedPoint64 SumWorth(const ItemList& items);

  // 0 without both parties or between countries at war; 1 when a shared check fails; 2 while both lists
  // are empty (composed, never sent); else 3.
  int32_t IsAllowed(CString* reason) const override;
  // An acceptance hands over the actor's items, then the recipient's; a proposal or a refusal changes nothing.
  void Execute() override;
  CString GetDescription() const override;
  // A deep copy: every item copied into a new one of its kind, in order.
  std::unique_ptr<CDiplomaticAction> Clone() const override;
  // The AI script's "DiploScore_Negotiations" of the two sides' worth and the two tags; 0 without a result.
  int32_t GetAIAcceptance() const override;
  bool RequiresAnswer() const override { return true; }
  void AskRecipient(CInGameIdler* idler) override;
  CString GetShortName() const override { return CString("NEGOTIATION"); }

  // The giving side's pool loses the amount of the item's category, the other side's gains it, unbounded.
  void TransferGoods(bool actorGives, const CGoodsNegotiationItem& item);
  // The unit and everything under it pass to the other side where they stand, detached from their command:
  // the giver is paid back the manpower the sub-units still hold, each sub-unit starts again at the initial
  // strength without organisation, and the receiver pays that strength's manpower. Nothing for a unit gone.
  void TransferUnit(bool actorGives, const CUnitNegotiationItem& item);
  // The side the licence is offered to receives the construction orders of its runs at its acting capital, to
  // the offering side's design.
  void TransferLicence(bool actorGives, const CLicenseNegotiationItem& item);

  // The base members, then "actor_goods", "actor_units", "actor_license", "recipient_goods", "recipient_units"
  // and "recipient_license", each only when it holds an item: a block of the items' own blocks.
  void WriteMembers(ScriptWriter& writer) const override;
  // The six lists' items join the end of the actor's or the recipient's list by the key; the lists are not
  // emptied first.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  ItemList m_ActorItems;
  ItemList m_RecipientItems;
};
