#include "politics/faction.h"

CNullFaction* CNullFaction::GetInstance()
{
  static CNullFaction instance;
  return &instance;
}
