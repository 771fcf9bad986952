// CSelectEventOptionCommand: the option picked for a fired event, carried to every machine; executing it tells
// the players of the event and then runs the option on the event's scope with the scope's own seed, so that
// every machine draws what the option's tooltip showed.
#pragma once

#include "commands/commandshape.h"
#include "events/eventscope.h"
#include "net/command.h"

#include <cstdint>
#include <memory>

class CEvent;

class CSelectEventOptionCommand : public CCommand
{
public:
  // The prototype: no event, option 0, an empty scope of seed 0.
  CSelectEventOptionCommand();
  // A copy of the scope, its own root.
  CSelectEventOptionCommand(const CEvent* event, const CEventScope& scope, int32_t option);
  CSelectEventOptionCommand(const CSelectEventOptionCommand& other);
  CSelectEventOptionCommand& operator=(const CSelectEventOptionCommand&) = delete;

  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // The event exists, the option is one of its options, the sender controls the event's country and the
  // event's firing still waits for this pick.
  bool IsValid() const override;
  // The message of the event to this machine's player, before anything changed; then the option (below 0 the
  // immediate block, past the last option nothing) on the scope from its seed. A pick still waiting is taken.
  void Execute() override;

  // The base members, "event" as its id block, "option", "scope".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const TObjectRef<CEvent>& GetEventRef() const { return m_Event; }
  int32_t GetOption() const { return m_Option; }
  const CEventScope& GetScope() const { return m_Scope; }

  // The message type the local player's machine shows for the event of country's firing.
  static const char* ChooseMessageType(const CEvent& event, const CCountryTag& country, const CCountryTag& local);

private:
  TObjectRef<CEvent> m_Event;
  int32_t m_Option = 0;
  CEventScope m_Scope;
};
