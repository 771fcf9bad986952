/*
 * Reads minister types, which are modifiers with an extra decay value per category, and describes
 * them in tooltips. The database's category list links the two: ReadMember turns a category key
 * into an index through FindDecayCategory, and BuildFullTooltip turns the index back into a name.
 * The categories must be in place before Load, or the decay keys find no index and are dropped.
 */
#include "politics/ministertype.h"

#include "script/keywords.h"
#include "script/membervisitor.h"
#include "text/localisedtext.h"

namespace
{
CMinisterTypeDataBase* g_MinisterTypeDataBase = nullptr;

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

const std::vector<CMinisterTypeDataBase::SDecayCategory>& Categories()
{
  return CMinisterTypeDataBase::GetInstance()->GetDecayCategories();
}
} // namespace

CMinisterType::CMinisterType(const CString& key, int32_t index, size_t categories)
    : m_Key(key), m_Index(index), m_Decay(categories)
{
  m_KeyToken = GetDynamicToken(key, false);
}

// A type made by hand has no name.
CString CMinisterType::GetName() const { return m_Key.IsEmpty() ? CString() : Localised(m_Key); }

CString CMinisterType::GetDescription() const { return Localised(m_Key + "_desc"); }

// Appends a line for each decay other than 0 to the modifier's own text.
CString CMinisterType::BuildFullTooltip() const
{
  CString text = CModifier::BuildFullTooltip();
  const std::vector<CMinisterTypeDataBase::SDecayCategory>& categories = Categories();
  bool first = true;
  for (size_t category = 0; category < m_Decay.size(); ++category)
  {
    const CFixedPoint decay = m_Decay[category];
    if (decay == CFixedPoint())
      continue;
    // The separating line break is added at most once, before the first decay line, and not at all
    // when the modifier text is empty; the decay lines end with their own.
    if (first && !text.IsEmpty())
      text += "\n";
    first = false;
    // SetDecay can grow the vector past the category list; such an entry is shown without a name
    // instead of reading outside the list.
    text += (category < categories.size() ? categories[category].name : CString()) + " " + Localised(CString("DECAY")) +
            ": ";
    // The plus is written by hand because a positive number carries no sign, while a negative one
    // brings its minus. A decay of 0.050 is shown as a plus and 5 percent.
    text += decay < CFixedPoint() ? "\xA7G" : "\xA7R+";
    text += CString(decay * CFixedPoint(100), 1) + "%\xA7W\n";
  }
  return text;
}

void CMinisterType::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_DECAY)
  {
    CModifier::ReadMember(reader, key);
    return;
  }
  // The block holds pairs of category key and number. An unreadable number or an unknown category
  // is skipped without a message, and a category named twice keeps its last number.
  ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken& categoryKey)
  {
    CFixedPoint decay;
    if (!in.ReadFixedPoint(decay))
      return;
    const int32_t category = CMinisterTypeDataBase::GetInstance()->FindDecayCategory(categoryKey.GetString());
    if (category >= 0)
      SetDecay(category, decay);
  });
}

// With no categories, GetDecay gives 0 for every index.
CNullMinisterType::CNullMinisterType() : CMinisterType("noMinisterType", 0, 0) {}

CNullMinisterType* CNullMinisterType::GetInstance()
{
  static CNullMinisterType instance;
  return &instance;
}

CMinisterTypeDataBase::CMinisterTypeDataBase() : m_Types(CNullMinisterType::GetInstance()) {}

CMinisterTypeDataBase* CMinisterTypeDataBase::GetInstance()
{
  if (g_MinisterTypeDataBase == nullptr)
    g_MinisterTypeDataBase = new CMinisterTypeDataBase;
  return g_MinisterTypeDataBase;
}

void CMinisterTypeDataBase::DestroyInstance()
{
  delete g_MinisterTypeDataBase;
  g_MinisterTypeDataBase = nullptr;
}

// The index found here is also the position in a type's decay vector, so reordering the categories
// after loading would attach decays to the wrong names.
int32_t CMinisterTypeDataBase::FindDecayCategory(const CString& key) const
{
  for (size_t index = 0; index < m_Categories.size(); ++index)
    if (m_Categories[index].key == key)
      return static_cast<int32_t>(index);
  return -1;
}

void CMinisterTypeDataBase::Load(std::unique_ptr<ScriptReader> reader)
{
  // The count is taken once and copied into the factory, so the types of this load start with the
  // same number of decay entries.
  const size_t categories = m_Categories.size();
  m_Types.Load(
      std::move(reader),
      [categories](const CString& key, int32_t index) { return std::make_unique<CMinisterType>(key, index, categories); },
      "MinisterType", [](const CMinisterType& type) { return CString(" name = ") + type.GetName(); });
}
