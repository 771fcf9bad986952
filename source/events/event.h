// CEvent: a scripted event, found by its id of type ID_TYPE, with the condition a scope must meet for it to
// fire. Its options, texts and timing come with the reading of the event files.
#pragma once

#include "script/id.h"
#include "trigger/grouptrigger.h"
#include "types/idtypes.h"

#include <cstdint>

class CEvent : public CReferenceObject
{
public:
  static constexpr uint32_t ID_TYPE = EVENT_ID_TYPE;

  // Entered under (ID_TYPE, number).
  explicit CEvent(uint32_t number) : CReferenceObject(CID(ID_TYPE, number)) {}

  // The event entered under (ID_TYPE, number); null when there is none.
  static CEvent* Find(uint32_t number);

  // The event's own condition (an empty one holds).
  const CAndTrigger& GetTrigger() const { return m_Trigger; }
  CAndTrigger& GetTrigger() { return m_Trigger; }

private:
  CAndTrigger m_Trigger;
};
