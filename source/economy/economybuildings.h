// Economy-building templates as far as other subsystems look them up by key. Until the template file is
// read, the templates are put in by their owners.
#pragma once

#include "core/string.h"

#include <map>
#include <memory>

class CEconomyBuildingTemplate
{
public:
  CEconomyBuildingTemplate(const CString& key, const CString& name) : m_Key(key), m_Name(name) {}
  const CString& GetKey() const { return m_Key; }
  // The localised display name.
  const CString& GetName() const { return m_Name; }

private:
  CString m_Key;
  CString m_Name;
};

class CEconomyBuildingTemplateDataBase
{
public:
  // Created on first use.
  static CEconomyBuildingTemplateDataBase* GetInstance();

  // The template whose key equals the text exactly, or null.
  CEconomyBuildingTemplate* FindTemplate(const CString& key) const;

  // A later template with the same key is the one found.
  void AddTemplate(std::unique_ptr<CEconomyBuildingTemplate> buildingTemplate);
  void Clear();

private:
  std::map<CString, std::unique_ptr<CEconomyBuildingTemplate>> m_Templates;
};
