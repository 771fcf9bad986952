#include "effect/effect.h"

#include "core/log.h"
#include "country/country.h"
#include "effect/effectfactory.h"
#include "effect/floweffects.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <optional>

CEffect::~CEffect()
{
  for (CEffect* child : m_Children)
    delete child;
  m_Children.RemoveAll();
}

void CEffect::ReadMember(ScriptReader& reader, int32_t key)
{
  const SEffectRow* row = FindEffectRow(key);
  // A key naming a country, a province or a scope word, with a block, switches the scope for its children.
  if (row == nullptr && reader.GetValueToken().IsType(TOKEN_OPEN_BLOCK))
  {
    auto context = std::make_unique<CContextEffect>(reader.GetKeyToken());
    if (context->GetTarget().IsKnown())
    {
      CEffect& child = AddChild(context.release());
      reader.ReadObject(child);
      child.m_EffectKeyword = key;
      return;
    }
  }
  // A block left unread here is passed over whole by the block's reading.
  if (row == nullptr)
  {
    KLOG(LOG_ERROR) << "Unknown effect-type '" << reader.GetKeyToken().GetText() << "' in " << reader.GetFileName()
                    << " line: " << reader.GetLine() << std::endl;
    return;
  }
  CEffect& child = AddChild(row->create(reader).release());
  if (row->form == EEffectForm::BLOCK)
    reader.ReadObject(child);
  else
    child.ReadValue(reader.GetValueToken());
  child.m_EffectKeyword = key;
}

CEffect& CEffect::AddChild(CEffect* child)
{
  m_Children.Append(child);
  return *child;
}

CString& CEffect::FormatDescription(CString& out, CEventScope scope, int32_t depth, const CString& pending,
                                    int32_t index) const
{
  CString indentation;
  for (int32_t level = 0; level < depth; ++level)
    indentation += "   ";
  CString own;
  Describe(own, scope, pending, index);
  if (own.GetLength() > 1)
  {
    out += indentation;
    out += own;
  }
  // A scope switch describes its children in the scope its target derives, whose root stays the given one's.
  std::optional<CEventScope> switched;
  if (m_ScopeSwitch && m_ScopeTarget != nullptr)
  {
    switched.emplace(m_ScopeTarget->MakeScope(scope));
    switched->prevCountry = CString(scope.country.GetTag());
  }
  const CEventScope& childScope = switched ? *switched : scope;
  CString waiting;
  for (auto node = m_Children.begin(); node != m_Children.end(); ++node)
  {
    const CEffect& child = **node;
    CString value;
    child.GetValueText(value, childScope);
    auto next = node;
    ++next;
    if (next != m_Children.end() && (*next)->GetKeyword() == child.GetKeyword() && !value.IsEmpty())
    {
      waiting += value;
      waiting += "\xA7W,\xA7Y ";
      continue;
    }
    // Each line carries the blanks of its own depth.
    child.FormatDescription(out, childScope, depth + 1, waiting, index++);
    waiting = CString();
  }
  return out;
}

void CEffect::Execute(CEventScope& scope, int32_t value) const
{
  for (const CEffect* child : m_Children)
    child->Execute(scope, value);
}

CCountry* CEffect::GetChangeableCountry(const CCountryTag& tag)
{
  return tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
}

CProvince* CEffect::GetChangeableProvince(int32_t id)
{
  return id > 0 ? CCurrentGameState::GetInstance()->GetProvince(id) : nullptr;
}

CString CEffect::Localise(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

bool CEffect::ReadScopeWord(const ScriptToken& value) { return ::ReadScopeWord(value, m_This, m_From); }
