// The names of a list of countries as one text, for the messages that name several countries at once.
#pragma once

#include "core/list.h"
#include "core/string.h"
#include "types/countrytag.h"

// The countries' names in list order, each after the first following ", ".
CString GetCountryListText(const CList<CCountryTag>& countries);
