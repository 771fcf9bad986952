// The countries, screens, commands and scripts still find laws, ideas and policies through the politics index
// (CPoliticsDataBase): once a family's definitions are complete, the loading copies them there, group by
// group under the same indices (the null group first, with no choice), each choice with the definition's key,
// values, condition and, for a law, ideologies. An index filled by hand is left as it is.
#pragma once

void FillPoliticsIndexLaws();
void FillPoliticsIndexIdeas();
void FillPoliticsIndexPolicies();
