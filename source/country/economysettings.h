// What a country's player sets of its economy beyond the sliders, saved with the country as one "economy" block:
// the finance switches that differ from a new game's, and the stock targets of supplies and fuel that are set.
#pragma once

class CCountry;
class ScriptReader;
class ScriptWriter;

// Nothing when every value is a new game's, so that older saves read and write as before.
void WriteEconomySettings(ScriptWriter& writer, const CCountry& country);
void ReadEconomySettings(ScriptReader& reader, CCountry& country);
