// CVotingResultDialog: the dialog that tells the local player how a finished organisation voting went: who voted
// for, against, abstained or vetoed (a flag each), the counts, and what the action does when it passed.
#pragma once

#include "core/string.h"
#include "ingame/tordialog.h"
#include "types/countrytag.h"

#include <array>
#include <vector>

class CDiplomaticOrganisation;

class CVotingResultDialog : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "ShieldedVotingDialog";
  static constexpr const char* MEMBER_TEMPLATE = "voting_member_entry";
  static constexpr const char* EFFECT_TEMPLATE = "voting_effect_entry";
  enum EList : int32_t
  {
    YES,
    NO,
    ABSTAIN,
    VETO,
    LIST_COUNT,
  };

  // Built from the organisation's running voting and action, before they end.
  CVotingResultDialog(CInGameIdler* idler, const CDiplomaticOrganisation& organisation);

  // The members of each list, in country order.
  const std::vector<CCountryTag>& GetCountries(EList list) const { return m_Countries[list]; }
  // One line per effect of a passed action; none otherwise.
  const std::vector<CString>& GetEffectLines() const { return m_EffectLines; }
  const CString& GetHeadline() const { return m_Headline; }

private:
  std::array<std::vector<CCountryTag>, LIST_COUNT> m_Countries;
  std::vector<CString> m_EffectLines;
  CString m_Headline;
};
