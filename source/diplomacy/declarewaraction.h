// CDeclareWarAction: a country's declaration of war on another. Three variants: the ordinary declaration
// (value true), the limited war (value false) and the limited defensive war (the flag set, value true), in
// which the actor goes to war against the recipient's enemies that the defended list names. It needs no
// answer; its command carries it out when it executes.
#pragma once

#include "core/list.h"
#include "diplomacy/diplomaticaction.h"
#include "messages/messagevalue.h"

class CWar;

class CDeclareWarAction : public CDiplomaticAction
{
public:
  // Value true, not limited defensive, made and last sent on the date (today when not given).
  explicit CDeclareWarAction(const CCountryTag& actor = NULL_COUNTRY_TAG, const CCountryTag& recipient = NULL_COUNTRY_TAG);
  CDeclareWarAction(const CCountryTag& actor, const CCountryTag& recipient, const CTorDate& date,
                    bool limitedDefensive = false);
  // The base members, the flag and the defended list; both dates the source's date; no working lists.
  CDeclareWarAction(const CDeclareWarAction& source);

  bool IsLimitedDefensive() const { return m_LimitedDefensive; }
  void SetLimitedDefensive(bool limited) { m_LimitedDefensive = limited; }
  const CList<CCountryTag>& GetLimitedDefended() const { return m_LimitedDefended; }
  // The recipient's enemies a limited defensive war defends it against: those it fights as a defender that
  // the actor does not fight yet and that are the actor's allies or belong to no faction. Empty for another
  // variant or a recipient at peace.
  void GenerateLimitedDefendedList();
  // The execution's working lists: the countries it added to either side. Never saved.
  CList<CCountryTag>& GetJoinedAttackers() { return m_JoinedAttackers; }
  CList<CCountryTag>& GetJoinedDefenders() { return m_JoinedDefenders; }

  int32_t IsAllowed(CString* reason) const override;
  // The declaration on every machine: the agreements of the pair end, the recipient goes to war (a new one, or
  // the war of the enemy faction the actor fights), puppets and factions follow, the actor pays, the war's
  // on-actions fire and the local player hears of it.
  void Execute() override;
  // The other members of the first side's faction join the war's attackers, those of the second side's its
  // defenders; each joining local player hears of it.
  void BringInFactions(const CCountryTag& first, const CCountryTag& second, CWar& war);
  // The side's allies outside the war, called against the enemy with the value of the pair's war's limited
  // flag; each call executed at once (the call's own test admits limited wars only).
  void CallAlliesToWar(const CCountryTag& side, const CCountryTag& enemy, const CWar& war);
  CString GetDescription() const override;
  CString GetRequestText() const override;
  int32_t GetKindKeyword() const override;
  std::unique_ptr<CDiplomaticAction> Clone() const override;
  int32_t GetAIAcceptance() const override { return 0; }
  bool RequiresAnswer() const override { return false; }
  // "LIMWAR" for value false, else "LIMITED_DEFENSIVE" with the flag and "WAR" without.
  CString GetShortName() const override;

  // After the base members "is_def_limited" only when set, "limited_defended" only when not empty.
  void WriteMembers(ScriptWriter& writer) const override;
  // A defended list longer than the country table is cut there and logged: commands come from peers.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  // Whether the recipient's enemy belongs in the defended list.
  bool IsDefendedAgainst(const CCountryTag& enemy) const;
  // The text variables of the local player's messages, with the joining country's adjective.
  TextVariableList MessageVariables() const;
  void SendDeclarationMessage(const CWar& war, bool limitedDefensive) const;

  bool m_LimitedDefensive = false;
  CList<CCountryTag> m_LimitedDefended;
  CList<CCountryTag> m_JoinedAttackers;
  CList<CCountryTag> m_JoinedDefenders;
};

// The Lua class "CDeclareWarAction": its constructor, Create and the settings a script gives a declaration.
const SLuaClass& GetDeclareWarActionLuaClass();
