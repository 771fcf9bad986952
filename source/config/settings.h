// CSettings: the game's settings, settings.txt as a whole. The engine's members come first; the game's own
// keys join here as the code that reads them arrives.
#pragma once

#include "app/systemsettings.h"

class CSettings : public CSystemSettings
{
public:
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // Past years of the countries' statistics are merged into one entry per year (on unless turned off).
  bool IsStatisticsCompression() const { return m_StatisticsCompression; }
  void SetStatisticsCompression(bool on) { m_StatisticsCompression = on; }

private:
  bool m_StatisticsCompression = true;
};

// The one settings object, made on first use and kept to the end of the process.
CSettings* GetSettings();
// The settings the running application was given; the one settings object while there is no application.
const CSystemSettings& GetCurrentSettings();
