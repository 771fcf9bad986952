#include "politics/rebeltype.h"

#include "politics/politicstexts.h"

CString CRebelType::GetTitle() const { return GetPoliticsText(m_Key + "_title"); }

CRebelTypeDataBase* CRebelTypeDataBase::GetInstance()
{
  static CRebelTypeDataBase database;
  return &database;
}

CRebelType* CRebelTypeDataBase::GetRebelType(const CString& key) const
{
  // A key met twice: the later type is the one found.
  for (auto it = m_Types.rbegin(); it != m_Types.rend(); ++it)
    if ((*it)->GetKey() == key)
      return it->get();
  return nullptr;
}
