// CSettings: the game's settings, settings.txt as a whole. The engine's members come first; the game's own
// keys join here as the code that reads them arrives.
#pragma once

#include "app/systemsettings.h"

class CSettings : public CSystemSettings
{
};

// The one settings object, made on first use and kept to the end of the process.
CSettings* GetSettings();
// The settings the running application was given; the one settings object while there is no application.
const CSystemSettings& GetCurrentSettings();
