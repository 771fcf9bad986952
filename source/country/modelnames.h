// What a country calls the models of a unit type: a name of its own, the type's common one, or a plain
// fallback; and the label the technology screen shows for a model.
#pragma once

#include "core/string.h"

#include <cstdint>

class CCountry;
class CSubUnitDefinition;

// Model 0 of a type that technologies bring is "NO" (none yet). Otherwise the first of the texts of
// tag_key_model and key_model that exists; failing both, "MODEL_TAG" for a model above 0, and for model 0
// "Default" when the type names its models, else "NO".
CString GetModelName(const CCountry& country, const CSubUnitDefinition& type, int32_t model);
// The texts of GetModelName's two keys; failing both, the type's name, followed by ": " and the model when
// the type names its models.
CString GetModelLabel(const CCountry& country, const CSubUnitDefinition& type, int32_t model);
