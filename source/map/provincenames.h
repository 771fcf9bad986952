// The name the map's texts give a province, before any rename in a game.
#pragma once

#include "core/string.h"

#include <cstdint>

// The text of "PROV" + id ("ANY_ALL" for province 0).
CString GetMapProvinceName(int32_t id);
