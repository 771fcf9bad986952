// Technologies and technology folders as far as other game code looks them up by key. Until the technology
// files are read, the definitions are put in by their owners.
#pragma once

#include "core/string.h"

#include <map>
#include <memory>

class CTechnology
{
public:
  CTechnology(const CString& key, const CString& name) : m_Key(key), m_Name(name) {}
  const CString& GetKey() const { return m_Key; }
  // The display name.
  const CString& GetName() const { return m_Name; }

private:
  CString m_Key;
  CString m_Name;
};

class CTechnologyFolder
{
public:
  CTechnologyFolder(const CString& key, const CString& name) : m_Key(key), m_Name(name) {}
  const CString& GetKey() const { return m_Key; }
  const CString& GetName() const { return m_Name; }

private:
  CString m_Key;
  CString m_Name;
};

class CTechnologyDataBase
{
public:
  // Created on first use.
  static CTechnologyDataBase* GetInstance();

  // Exact key; null when no technology has it.
  CTechnology* GetTechnology(const CString& key) const;
  CTechnologyFolder* GetFolder(const CString& key) const;

  // A later definition with the same key replaces the earlier one.
  void AddTechnology(std::unique_ptr<CTechnology> technology);
  void AddFolder(std::unique_ptr<CTechnologyFolder> folder);
  void Clear();

private:
  std::map<CString, std::unique_ptr<CTechnology>> m_Technologies;
  std::map<CString, std::unique_ptr<CTechnologyFolder>> m_Folders;
};
