// Test helper: an event read from a text whose "prestige" effects note what they run ("ran <amount> <country>")
// in a list, as the recording value effect does.
#pragma once

#include "events/event.h"
#include "script/keywords.h"
#include "support/recordingeffect.h"
#include "support/scriptio.h"

#include <memory>
#include <string>
#include <vector>

inline std::unique_ptr<CEvent> ReadRecordingEvent(const std::string& text, std::vector<std::string>* ran)
{
  const ScopedEffectRow prestige(KEYWORD_PRESTIGE, EEffectForm::VALUE,
                                 [ran](const ScriptReader&) -> std::unique_ptr<CEffect>
                                 { return std::make_unique<RecordingValueEffect>("ran", ran); });
  auto event = std::make_unique<CEvent>();
  MakeReader(text)->ReadObject(*event);
  return event;
}
