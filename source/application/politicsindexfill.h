// The countries, screens, commands, scripts' conditions and history still find laws, ideas and policies through
// the politics index (CPoliticsDataBase): right after a family's first pass the loading copies it there, group by
// group under the same indices (the null group first, with no choice), each choice with the definition's key,
// values and condition (looked up when a country asks, so the conditions a later pass reads count), so that the
// later passes' conditions find every group loaded before them. A law's ideologies, read in its second pass,
// follow then. An index filled by hand is left as it is.
#pragma once

void FillPoliticsIndexLaws();
// After the laws' second pass.
void AddPoliticsIndexLawIdeologies();
void FillPoliticsIndexIdeas();
void FillPoliticsIndexPolicies();
