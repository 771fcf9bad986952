// The province view's explanation of a province's revolt risk: the rebels likely to rise, the partisan support,
// the modifiers that feed the risk and its minimum. Display code: it reads the province and changes nothing.
#pragma once

class CModifier;
class CProvince;
class CString;

// Lines separated by "\n", neither starting nor ending with one; the minimum's line is always there.
CString GetRevoltRiskTooltip(const CProvince& province);
// The global modifier of the country whose values apply to the province: its controller's, or its owner's
// while the rebels control it; null without such a country.
const CModifier* GetControllerModifier(const CProvince& province);
