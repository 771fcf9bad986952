// Test helper: switches log settings of settings.txt (such as "debug_log = yes") in the settings the game
// reads, and every log switch off again at the end of the scope.
#pragma once

#include "app/application.h"
#include "config/settings.h"
#include "support/scriptio.h"

#include <string>

class ScopedLogSettings
{
public:
  explicit ScopedLogSettings(const std::string& text) { Read(text); }
  ~ScopedLogSettings()
  {
    Read("combat_log = no debug_log = no income_log = no logistics_log = no ai_log = no revolt_log = no");
  }
  ScopedLogSettings(const ScopedLogSettings&) = delete;
  ScopedLogSettings& operator=(const ScopedLogSettings&) = delete;

private:
  static void Read(const std::string& text)
  {
    CApplication* application = GetApplication();
    CSystemSettings* settings =
        application != nullptr && application->GetSettings() != nullptr ? application->GetSettings() : GetSettings();
    settings->ReadFile(*MakeReader(text));
  }
};
