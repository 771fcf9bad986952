#include "config/settings.h"

CSettings* GetSettings()
{
  static CSettings settings;
  return &settings;
}
