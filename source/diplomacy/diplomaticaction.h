// CDiplomaticAction: one diplomatic step of a country toward another (a proposal, or the addressee's answer
// to it): actor, recipient, the dates it was made and last sent, and the flag choosing between its kind's
// two variants. Each kind derives from it; CNullDiplomaticAction stands where no action is held.
#pragma once

#include "core/date.h"
#include "core/luaclass.h"
#include "core/string.h"
#include "messages/messagevalue.h"
#include "net/command.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>

class CInGameIdler;
enum EDiplomacyDefine : int32_t;

class CDiplomaticAction : public CPersistent
{
public:
  // The step of the exchange: a proposal, or the addressee's refusal or acceptance of it. The expeditionary
  // force also stores RETRIEVE_OR_RESEND for its retrieve and resend variants, which the checks treat as a
  // proposal.
  enum EType : int32_t
  {
    PROPOSE = 0,
    DECLINE = 1,
    ACCEPT = 2,
  };
  static constexpr int32_t RETRIEVE_OR_RESEND = 3;

  // A proposal of the kind keyword (0 for none) with value true, made and last sent today.
  explicit CDiplomaticAction(int32_t keyword = 0, const CCountryTag& actor = NULL_COUNTRY_TAG,
                             const CCountryTag& recipient = NULL_COUNTRY_TAG);
  CDiplomaticAction(const CDiplomaticAction&) = delete;
  CDiplomaticAction& operator=(const CDiplomaticAction&) = delete;
  ~CDiplomaticAction() override = default;

  // The six members; kinds with members of their own write them after these and read their own keys first.
  void WriteMembers(ScriptWriter& writer) const override;
  // A type outside 0..3 is reported and leaves the member; a tag that names no country reads as "---".
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // Stamps the last command date and answers the command that carries a clone of the action (with that
  // date), for the caller to post.
  virtual std::unique_ptr<CCommand> CreateCommand();
  // Carries the action out for its type; only a command that finds it allowed at level 3 calls it.
  virtual void Execute() {}
  // 0 not applicable, 1 blocked now (the reason, when given, says why), 2 not complete enough to send,
  // 3 allowed.
  virtual int32_t IsAllowed(CString* reason) const { return 0; }
  virtual void SetRecipient(const CCountryTag& recipient) { m_Recipient = recipient; }
  virtual void SetActor(const CCountryTag& actor) { m_Actor = actor; }
  // The text of the short name's key followed by "TITLE".
  virtual CString GetTitle() const;
  virtual CString GetDescription() const { return CString(); }
  virtual CString GetRequestText() const { return CString(); }
  // The key the action is saved under and created again from.
  virtual int32_t GetKindKeyword() const { return GetKeyword(); }
  // The same kind with the same members; its last command date is its date.
  virtual std::unique_ptr<CDiplomaticAction> Clone() const = 0;
  // How ready the addressee's AI is to accept, meant as 0..100.
  virtual int32_t GetAIAcceptance() const { return 0; }
  virtual bool RequiresAnswer() const = 0;
  // Hands the kind's request dialog to the local player's screen; kinds without a request do nothing.
  virtual void AskRecipient(CInGameIdler* idler) {}
  virtual CString GetShortName() const { return CString(); }
  // A proposal waits while a diplomat of the actor to the recipient is en route.
  virtual bool RequiresDiplomat() const { return true; }

  EType GetType() const { return m_Type; }
  void SetType(EType type) { m_Type = type; }
  const CCountryTag& GetActor() const { return m_Actor; }
  const CCountryTag& GetRecipient() const { return m_Recipient; }
  const CTorDate& GetDate() const { return m_Date; }
  void SetDate(const CTorDate& date) { m_Date = date; }
  const CTorDate& GetLastCommandDate() const { return m_LastCommandDate; }
  void SetLastCommandDate(const CTorDate& date) { m_LastCommandDate = date; }
  bool GetValue() const { return m_Value; }
  void SetValue(bool value) { m_Value = value; }
  bool IsValid() const { return IsAllowed(nullptr) > 0; }
  bool IsSelectable() const { return IsAllowed(nullptr) > 1; }

  // The checks the kinds share, each answering true when it fails: the level drops to 1 and the reason, when
  // given, becomes the localised text of why. A passing check changes neither.
  bool CheckNotSelf(int32_t* level, CString* reason) const;
  bool CheckRecognised(int32_t* level, CString* reason) const;
  // The self case passes: it is CheckNotSelf's.
  bool CheckNotAtWar(int32_t* level, CString* reason) const;
  // An answer never waits for a diplomat, nor for influence.
  bool CheckDiplomatNotEnroute(int32_t* level, CString* reason) const;
  bool CheckInfluence(int32_t* level, CString* reason, EDiplomacyDefine cost) const;
  bool CheckNotSubject(int32_t* level, CString* reason) const;
  // A neutrality equal to the limit passes.
  bool CheckActorNeutrality(int32_t* level, CString* reason, EDiplomacyDefine limit) const;
  bool CheckRecipientNeutrality(int32_t* level, CString* reason, EDiplomacyDefine limit) const;

protected:
  // The base members of a clone: this action's, its last command date its date.
  void CopyTo(CDiplomaticAction& clone) const;
  // A tag's letters into the tag; letters of no country read as the null tag and are reported.
  static void ReadTag(ScriptReader& reader, CCountryTag& tag);
  // The local player's country's text variables, then ACTOR and RECIPIENT: what an execution's messages show.
  TextVariableList MakeMessageVariables() const;

private:
  EType m_Type = PROPOSE;
  CCountryTag m_Actor;
  CCountryTag m_Recipient;
  CTorDate m_Date;
  CTorDate m_LastCommandDate;
  bool m_Value = true;
};

// Stands wherever no action is held: never allowed, keyword 0, empty texts. The one shared instance is
// never deleted by its holders, which tell it apart with IsShared.
class CNullDiplomaticAction : public CDiplomaticAction
{
public:
  CNullDiplomaticAction() = default;

  static CNullDiplomaticAction& GetShared();
  static bool IsShared(const CDiplomaticAction* action) { return action == &GetShared(); }

  CString GetTitle() const override { return m_Title; }
  int32_t GetKindKeyword() const override { return 0; }
  // A separate null action, dated today.
  std::unique_ptr<CDiplomaticAction> Clone() const override { return std::make_unique<CNullDiplomaticAction>(); }
  bool RequiresAnswer() const override { return false; }

private:
  CString m_Title;
};

// The Lua class "CDiplomaticAction": its queries and the steps of EType.
const SLuaClass& GetDiplomaticActionLuaClass();
