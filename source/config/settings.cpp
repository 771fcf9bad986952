#include "config/settings.h"

#include "app/application.h"

CSettings* GetSettings()
{
  static CSettings settings;
  return &settings;
}

const CSystemSettings& GetCurrentSettings()
{
  if (const CApplication* application = GetApplication())
    if (const CSystemSettings* settings = application->GetSettings())
      return *settings;
  return *GetSettings();
}
