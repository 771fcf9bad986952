// CDiplomaticAction: one diplomatic step of a country toward another: its kind (a type keyword), actor,
// recipient, date and value, its answer state, its availability test, whether it wants an answer, the
// command that carries it out, and its block of the country's save (written under its kind keyword). The kinds' own records, tests and executions come with the diplomatic actions.
#pragma once

#include "core/date.h"
#include "net/command.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>

class CString;

class CDiplomaticAction : public CPersistent
{
public:
  // The step of the exchange: a proposal, or the addressee's refusal or acceptance of it.
  enum EType : int32_t
  {
    PROPOSE = 0,
    DECLINE = 1,
    ACCEPT = 2,
  };

  // An action of no kind (keyword 0).
  CDiplomaticAction() { SetKeyword(0); }
  // An action of the kind of the type keyword, between the null tags.
  explicit CDiplomaticAction(int32_t keyword) { SetKeyword(keyword); }
  CDiplomaticAction(const CDiplomaticAction&) = delete;
  CDiplomaticAction& operator=(const CDiplomaticAction&) = delete;
  ~CDiplomaticAction() override = default;

  EType GetType() const { return m_Type; }
  void SetType(EType type) { m_Type = type; }
  const CCountryTag& GetActor() const { return m_Actor; }
  void SetActor(const CCountryTag& actor) { m_Actor = actor; }
  const CCountryTag& GetRecipient() const { return m_Recipient; }
  void SetRecipient(const CCountryTag& recipient) { m_Recipient = recipient; }
  const CTorDate& GetDate() const { return m_Date; }
  void SetDate(const CTorDate& date) { m_Date = date; }
  // What the value means (0 or 1 mostly) is each kind's own.
  int32_t GetValue() const { return m_Value; }
  void SetValue(int32_t value) { m_Value = value; }

  // The availability test: above 0 when the actor may take the action against the recipient. A kind may
  // write the reason into the text when one is given. An action of no kind is never available.
  virtual int32_t GetAvailability(CString* reason) const { return 0; }
  bool IsValid() const { return GetAvailability(nullptr) > 0; }
  // Whether the addressee must answer the action.
  virtual bool RequiresAnswer() const = 0;
  // A new command that carries the action out, for the caller to post; null while the kind has none.
  virtual std::unique_ptr<CCommand> CreateCommand() = 0;

  // "type", "actor" and "recipient" (the tags' letters), "date" and "value"; kinds add their own.
  void WriteMembers(ScriptWriter& writer) const override;
  // A type outside the three steps and a tag that names no country are reported and leave the member.
  void ReadMember(ScriptReader& reader, int32_t key) override;

protected:
  // A tag's letters into the tag; a text naming no country is reported and leaves it.
  static void ReadTag(ScriptReader& reader, CCountryTag& tag);

private:
  EType m_Type = PROPOSE;
  CCountryTag m_Actor;
  CCountryTag m_Recipient;
  CTorDate m_Date;
  int32_t m_Value = 0;
};
