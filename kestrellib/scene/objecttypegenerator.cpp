/*
 * Creates the process-wide generator on demand and looks up its texts by lower-case name.
 */
#include "scene/objecttypegenerator.h"

namespace
{
CObjectTypeGenerator* s_Generator = nullptr;
}

CString CObjectTypeGenerator::Lookup(const CString& name)
{
  std::string key = name.GetStdString();
  for (char& c : key)
  {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  // The index operator inserts missing keys, so look-ups can grow the table.
  return m_Names[CString(key)];
}

CObjectTypeGenerator* GetObjectTypeGenerator()
{
  if (s_Generator == nullptr)
    s_Generator = new CNullObjectTypeGenerator;
  return s_Generator;
}

void ReleaseObjectTypeGenerator()
{
  delete s_Generator;
  s_Generator = nullptr;
}
