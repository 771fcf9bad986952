// Test helper: the sample world's ideologies, minister types and government positions, which the ministers of
// its countries name, read as the start-up reads them; and their removal.
#pragma once

#include "modifier/modifierdefinition.h"
#include "politics/governmentposition.h"
#include "politics/ideology.h"
#include "politics/ministertype.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

#include <memory>

// A test that loaded ideologies of its own keeps them (its countries' ministers then name none of them).
inline void ReadSamplePolitics()
{
  const auto open = [](const char* path)
  { return std::make_unique<ScriptReader>(new TextLexer(CString(path)), CString(ScriptReader::FALLBACK_FILE_NAME), true); };
  // The minister types and the ideologies' factions carry modifiers.
  CModifierDefinition::CreateAll();
  if (CIdeologyDataBase::GetInstance()->GetIdeologyGroups().size() <= 1)
    CIdeologyDataBase::GetInstance()->Load(open("common/ideologies.txt"));
  CMinisterTypeDataBase::GetInstance()->Load(open("common/minister_types.txt"));
  CGovernmentPositionDataBase::GetInstance()->Load(open("common/government_positions.txt"));
}

inline void DestroySamplePolitics()
{
  CGovernmentPositionDataBase::DestroyInstance();
  CMinisterTypeDataBase::DestroyInstance();
  CIdeologyDataBase::DestroyInstance();
  CModifierDefinition::DestroyAll();
}
