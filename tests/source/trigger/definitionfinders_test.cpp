// The definitions a condition or effect key may name: a rebel type by its key in the rebel types' file.
#include "trigger/definitionfinders.h"

#include "politics/rebeltype.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

TEST(DefinitionFinders, ARebelTypeKeyNamesTheTypeReadFromItsFileAndAnyOtherKeyNone)
{
  CRebelTypeDataBase& types = *CRebelTypeDataBase::GetInstance();
  const ScriptToken separatists(TOKEN_STRING, "separatists");
  EXPECT_EQ(FindDefinition(DEFINITION_REBEL_TYPE, separatists), nullptr) << "before the file is read";
  types.Load(*MakeReader("separatists = { }\nroyalists = { }\n", false, "rebel_types.txt"));
  EXPECT_EQ(FindDefinition(DEFINITION_REBEL_TYPE, separatists), types.GetRebelType(CString("separatists")));
  EXPECT_NE(FindDefinition(DEFINITION_REBEL_TYPE, separatists), nullptr);
  EXPECT_EQ(FindDefinition(DEFINITION_REBEL_TYPE, ScriptToken(TOKEN_STRING, "anarchists")), nullptr);
  types.Clear();
}
