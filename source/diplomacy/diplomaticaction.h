// CDiplomaticAction: one diplomatic step of a country toward another. So far what the game state's hourly
// update asks of an action that waits for an answer: its answer state, whether it wants an answer, and the
// command that carries it out. The kinds, their records and checks come with the diplomatic actions.
#pragma once

#include "net/command.h"

#include <cstdint>
#include <memory>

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

  CDiplomaticAction() = default;
  CDiplomaticAction(const CDiplomaticAction&) = delete;
  CDiplomaticAction& operator=(const CDiplomaticAction&) = delete;
  virtual ~CDiplomaticAction() = default;

  EType GetType() const { return m_Type; }
  void SetType(EType type) { m_Type = type; }
  // Whether the addressee must answer the action.
  virtual bool RequiresAnswer() const = 0;
  // A new command that carries the action out; the caller posts it.
  virtual std::unique_ptr<CCommand> CreateCommand() = 0;

private:
  EType m_Type = PROPOSE;
};
