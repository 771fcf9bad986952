// TDiplomaticActionKind: the constructors and the clone that every kind without members of its own shares.
#pragma once

#include "diplomacy/diplomaticaction.h"

#include <memory>

template <typename Kind, int32_t KindKeyword> class TDiplomaticActionKind : public CDiplomaticAction
{
public:
  // A proposal with value true between the null tags, dated today.
  TDiplomaticActionKind() : CDiplomaticAction(KindKeyword) {}
  // Dated today.
  TDiplomaticActionKind(const CCountryTag& actor, const CCountryTag& recipient)
      : CDiplomaticAction(KindKeyword, actor, recipient)
  {
  }
  TDiplomaticActionKind(const CCountryTag& actor, const CCountryTag& recipient, const CTorDate& date)
      : CDiplomaticAction(KindKeyword, actor, recipient)
  {
    SetDate(date);
    SetLastCommandDate(date);
  }

  // Both countries exist and neither is the null tag: no kind applies otherwise.
  bool HasParties() const
  {
    return !GetActor().IsNull() && !GetRecipient().IsNull() && GetActor().GetCountry() != nullptr &&
           GetRecipient().GetCountry() != nullptr;
  }

  std::unique_ptr<CDiplomaticAction> Clone() const override
  {
    auto clone = std::make_unique<Kind>();
    CopyTo(*clone);
    return clone;
  }
};
