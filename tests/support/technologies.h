// Test helper: the technology database read from one text in the form of a technology file (one folder, the
// file "technologies/0.txt").
#pragma once

#include "support/scriptio.h"
#include "technology/technology.h"

#include <string>

inline CTechnologyDataBase& LoadTechnologies(const std::string& text)
{
  CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
  technologies.ReadTopObject(MakeReader("folders = { f1 }", false, "technology.txt"));
  CArray<CString> paths;
  paths.push_back("technologies/0.txt");
  technologies.Load(paths, [&text](const CString& path) { return MakeReader(text, false, path.GetCharPtr()); });
  return technologies;
}
