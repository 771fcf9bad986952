#include "events/event.h"

CEvent* CEvent::Find(uint32_t number) { return dynamic_cast<CEvent*>(IdRegistry::Find(CID(ID_TYPE, number))); }
