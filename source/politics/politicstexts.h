// The texts the politics screens, their entries and dialogs and the message popups share: a law's, idea's, policy's
// or group's name for a country, and the group a choice belongs to.
#pragma once

#include "core/string.h"
#include "politics/politicschoice.h"
#include "types/countrytag.h"

CString GetPoliticsText(const char* key);
CString GetPoliticsText(const CString& key);
// The text of "<key>_<tag>" when the localisation holds one, else that of the key.
CString GetChoiceName(const CPoliticsChoice& choice, const CCountryTag& country);
// The group that holds the choice; null for a null choice or a government.
const CPoliticsGroup* FindChoiceGroup(const CPoliticsChoice& choice);
