// The wartime rule for passing between the Mediterranean (with the Black Sea) and the outer seas, which the
// computer players' movement and invasion planning ask.
#pragma once

class CCountry;
class COwnerArea;
class CProvince;

// At peace always; at war refused only between a province inside and one outside while enemies own both the
// Gibraltar and the Suez blocker. A port counts as its sea zone.
bool MayPassStrait(const CCountry& country, const CProvince& from, const CProvince& to);
// At peace, or within one area, always; else when any pair of the two areas' provinces may pass.
bool MayPassStraitBetweenAreas(const CCountry& country, const COwnerArea& from, const COwnerArea& to);
