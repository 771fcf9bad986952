// Economy-building templates as far as other subsystems look them up by key, with the kind keyword and
// index the regions count them by. Until the template file is read, the templates are put in by their
// owners.
#pragma once

#include "core/string.h"
#include "modifier/modifier.h"
#include "script/keywords.h"

#include <cstdint>

#include <map>
#include <memory>
#include <utility>

class CEconomyBuildingTemplate
{
public:
  // kind is the keyword "economy_building" or "special_building"; index is the place in the template file.
  CEconomyBuildingTemplate(const CString& key, const CString& name, int32_t kind = KEYWORD_ECONOMY_BUILDING,
                           int32_t index = 0)
      : m_Key(key), m_Name(name), m_Kind(kind), m_Index(index)
  {
  }
  const CString& GetKey() const { return m_Key; }
  // The localised display name.
  const CString& GetName() const { return m_Name; }
  int32_t GetKind() const { return m_Kind; }
  int32_t GetIndex() const { return m_Index; }
  // What the building gives the province it stands in; null for nothing.
  const CModifier* GetModifier() const { return m_Modifier.get(); }
  void SetModifier(std::unique_ptr<CModifier> modifier) { m_Modifier = std::move(modifier); }
  // "on_occupy_destroy": the building is destroyed when its province changes controller.
  bool IsDestroyedOnOccupy() const { return m_DestroyedOnOccupy; }
  void SetDestroyedOnOccupy(bool destroyed) { m_DestroyedOnOccupy = destroyed; }

private:
  CString m_Key;
  CString m_Name;
  int32_t m_Kind;
  int32_t m_Index;
  std::unique_ptr<CModifier> m_Modifier;
  bool m_DestroyedOnOccupy = false;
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
