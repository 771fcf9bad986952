#include "effect/effect.h"

#include "core/log.h"
#include "country/country.h"
#include "effect/effectfactory.h"
#include "effect/floweffects.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"


CEffect::~CEffect()
{
  for (CEffect* child : m_Children)
    delete child;
  m_Children.RemoveAll();
}

namespace
{
// The spy keywords whose effect learns its key and forgets its acting card once its value is read; foil_spy
// is not among them.
bool IsSpySetUpAfterValue(int32_t key)
{
  switch (key)
  {
  case KEYWORD_SABOTAGE_BUILDING: case KEYWORD_ASSASSINATE_HOG: case KEYWORD_ASSASSINATE_HOS:
  case KEYWORD_REVEAL_FOG: case KEYWORD_STEAL_BLUEPRINT: case KEYWORD_MAKE_DESERT: case KEYWORD_SHOW_NUCLEAR:
  case KEYWORD_SAT_REVEAL_FOG: case KEYWORD_SAT_GLOBAL_VIEW: case KEYWORD_DETECT_SPY: case KEYWORD_KILL_SPY:
  case KEYWORD_EXPOSE_SPY: case KEYWORD_CONVIENCE_SPY: case KEYWORD_REDUCE_FUEL: case KEYWORD_REDUCE_SUPPLY:
  case KEYWORD_SABOTAGE_EQUIPMENT: case KEYWORD_SUPPORT_GUERRILLA: case KEYWORD_RANDOM_PARTY_SUPPORT:
    return true;
  default:
    return false;
  }
}

// The two spy keywords with a block learn their key before the block is read.
bool IsSpySetUpBeforeBlock(int32_t key) { return key == KEYWORD_BRIBE_DIPLOMAT || key == KEYWORD_SURVEILLANCE_COUNTRY; }

void LogAtMember(const ScriptReader& reader, const char* before, const char* after)
{
  KLOG(LOG_ERROR) << before << reader.GetKeyToken().GetText() << after << reader.GetFileName()
                  << " line: " << reader.GetLine() << std::endl;
}

void SetUpSpy(CEffect& effect, const ScriptReader& reader)
{
  if (auto* spy = dynamic_cast<CSpyEffect*>(&effect))
    spy->SetUpSpy(reader.GetKeyToken().GetString());
}
} // namespace

void CEffect::ReadMember(ScriptReader& reader, int32_t key)
{
  const bool isBlock = reader.GetValueToken().IsType(TOKEN_OPEN_BLOCK);
  std::unique_ptr<CEffect> child;
  EEffectForm form = EEffectForm::VALUE;
  // A keyword of the table is always the keyword, whatever definition shares its name.
  if (const SEffectRow* row = FindEffectRow(key))
  {
    // direction_pointer and province_highlight make nothing; a block left unread is passed over whole.
    if (!row->create)
      return;
    form = row->form;
    child = row->create(reader);
  }
  else
  {
    const void* found = nullptr;
    if (const SEffectLookup* lookup = FindEffectLookup(reader.GetKeyToken(), found))
    {
      form = lookup->valueForm == 'K' ? EEffectForm::BLOCK : EEffectForm::VALUE;
      child = lookup->create(found, reader);
    }
    else if (isBlock)
    {
      // The switch is decided when it runs; a key that names no target is most likely a misspelt effect.
      auto context = std::make_unique<CContextEffect>(reader.GetKeyToken());
      if (!context->GetTarget().IsKnown())
        LogAtMember(reader, "Unknown effect-type '", "' in ");
      form = EEffectForm::BLOCK;
      child = std::move(context);
    }
    else
      return LogAtMember(reader, "Unknown effect-type '", "' in ");
  }
  // A value of the wrong form is passed over whole, so a block never spills into this one.
  if (form == EEffectForm::BLOCK && !isBlock)
    return LogAtMember(reader, "Effect-type '", "' wants a block in ");
  if (form == EEffectForm::VALUE && (isBlock || reader.GetEqualsToken().IsType(TOKEN_NONE)))
    return LogAtMember(reader, "Effect-type '", "' wants a value in ");
  CEffect& added = AddChild(child.release());
  const bool pending = dynamic_cast<const CPendingEffect*>(&added) != nullptr;
  if (form == EEffectForm::BLOCK)
  {
    if (IsSpySetUpBeforeBlock(key))
      SetUpSpy(added, reader);
    if (!pending)
      reader.ReadObject(added);
  }
  else
  {
    if (!pending)
      added.ReadValue(reader.GetValueToken());
    if (IsSpySetUpAfterValue(key))
      SetUpSpy(added, reader);
    if (key == KEYWORD_SABOTAGE_BUILDING && dynamic_cast<CSpyEffect*>(&added) != nullptr)
      added.ReadMember(reader, key);
  }
  added.m_EffectKeyword = key;
}

CEffect& CEffect::AddChild(CEffect* child)
{
  m_Children.Append(child);
  return *child;
}

CString CEffect::Indent(int32_t depth)
{
  CString indentation;
  for (int32_t level = 0; level < depth; ++level)
    indentation += "   ";
  return indentation;
}

CString& CEffect::FormatDescription(CString& out, CEventScope& scope, int32_t depth, const CString& pending,
                                    int32_t index) const
{
  CString own;
  Describe(own, scope, pending, index);
  if (!m_ScopeSwitch || m_ScopeTarget == nullptr)
    return FormatTree(out, own, scope, depth, index);
  // A scope switch describes its children in the scope its target derives, whose root stays the given one's.
  CEventScope switched = m_ScopeTarget->MakeScope(scope);
  switched.prevCountry = CString(scope.country.GetTag());
  // Execution runs nothing under a switch without a target; its tooltip shows nothing either.
  if (!switched.valid)
    return out;
  return FormatTree(out, own, switched, depth, index);
}

CString& CEffect::FormatTree(CString& out, const CString& own, CEventScope& childScope, int32_t depth,
                             int32_t index) const
{
  if (own.GetLength() > 1)
  {
    out += Indent(depth);
    out += own;
  }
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
