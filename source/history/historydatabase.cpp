#include "history/historydatabase.h"

HistoryDatabase* GetHistoryDatabase()
{
  static HistoryDatabase database;
  return &database;
}
