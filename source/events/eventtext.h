// FormatEventText: the finished text of a scripted content's localisation key with the variables of an event
// scope filled in (countries, province, the last battles, the year).
#pragma once

#include "core/string.h"
#include "events/eventscope.h"

// The text of the key; ownerTag names OWNERNAME when it is not "---", else the province's owner does.
CString FormatEventText(const CEventScope& scope, const CString& key, const CString& ownerTag);
