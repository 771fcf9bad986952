#include "text/textgrammar.h"

int32_t STextGrammar::Score(const STextGrammar& requested, const STextGrammar& candidate)
{
  int32_t score = 0;
  if (requested.language == 0 || candidate.language == 0)
    score += 999;
  if (requested.language == candidate.language)
    score += 1000;
  if (requested.number == candidate.number)
    score += 100;
  if (requested.grammaticalCase == candidate.grammaticalCase)
    score += 10;
  if (requested.gender == candidate.gender)
    score += 2;
  return score;
}
