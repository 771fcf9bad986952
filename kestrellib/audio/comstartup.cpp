/*
 * Hands every caller the same start-up object, built on the first call.
 */
#include "audio/comstartup.h"

CComStartup* GetComStartup()
{
  static CComStartup startup;
  return &startup;
}
