#include "events/onactions.h"

COnActionTable* COnActionTable::Get()
{
  static COnActionTable table;
  return &table;
}
