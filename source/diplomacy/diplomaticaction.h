// CDiplomaticAction: one diplomatic step of a country toward another: its kind (a type keyword), actor,
// recipient, date and value, its answer state, its availability test, whether it wants an answer, and the
// command that carries it out. The kinds' own records, tests and executions come with the diplomatic actions.
#pragma once

#include "core/date.h"
#include "country/countrytag.h"
#include "net/command.h"

#include <cstdint>
#include <memory>

class CString;

class CDiplomaticAction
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
  CDiplomaticAction() = default;
  // An action of the kind of the type keyword, between the null tags.
  explicit CDiplomaticAction(int32_t keyword) : m_Keyword(keyword) {}
  CDiplomaticAction(const CDiplomaticAction&) = delete;
  CDiplomaticAction& operator=(const CDiplomaticAction&) = delete;
  virtual ~CDiplomaticAction() = default;

  EType GetType() const { return m_Type; }
  void SetType(EType type) { m_Type = type; }
  int32_t GetKeyword() const { return m_Keyword; }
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

private:
  EType m_Type = PROPOSE;
  int32_t m_Keyword = 0;
  CCountryTag m_Actor;
  CCountryTag m_Recipient;
  CTorDate m_Date;
  int32_t m_Value = 0;
};
