// CAIIntel: what one country's scripts can estimate of another's military strength: units where the observer
// sees too little may go unseen, and the strength of the unseen part is blurred. Made and owned by a script.
#pragma once

#include "types/countrytag.h"

class CSimpleRandom;

class CAIIntel
{
public:
  // The observer first. An observer whose spies list lacks the observed country is logged and treated as
  // knowing nothing of it.
  CAIIntel(const CCountryTag& observer, const CCountryTag& observed);

  float GetFactor() const { return m_Factor; }
  float GetUncertaintyFactor() const { return m_Uncertainty; }
  // The observer's spies there are below level 1.
  bool HasNoIntel() const;
  // The observed country's own spy level at home, as a share of the maximum.
  float GetTheirFactor() const;
  // The average of the observer's units' average strength ratios; 0 without units.
  float CalculateOurMilitaryStrength() const;
  // The observed country's strength ratios × 100, summed over its units, as the observer sees them: each unit
  // may stay unseen by a roll against the detection chance (better with a military mission or off-map intel),
  // unless fog of war is off or the observer sees its province at level 2; the unseen sum is blurred. Draws
  // from the AI's own generator, one roll per unit and one for the blur.
  float CalculateTheirPercievedMilitaryStrengh();

private:
  CCountryTag m_Observer;
  CCountryTag m_Observed;
  CSimpleRandom* m_Random;
  float m_Factor = 1.0f;
  float m_Uncertainty = 0.2f;
};
