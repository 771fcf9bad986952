// The order of a country's owned and controlled province lists, saved with the country when it is not the id order
// a load builds them in: walks and picks over the lists go alike in a loaded game and in the one that kept running.
#pragma once

class CCountry;
class ScriptReader;
class ScriptWriter;

// "provinces" = { "owner" = { ids } "controller" = { ids } }, each list only when out of id order; nothing when
// both are in order.
void WriteProvinceOrder(ScriptWriter& writer, const CCountry& country);
// The lists as the save read them, the provinces coming before the countries, put in the saved order: ids the list
// does not hold are left out, ids the saved order does not name follow in their order.
void ReadProvinceOrder(ScriptReader& reader, CCountry& country);
