/*
 * Reads events and their options from script, and runs or describes an option by its index. An
 * event enters the id registry when its "id" member is read, and Find looks it up there. The
 * immediate block is an option too, reached through any index below 0. Descriptions work on a copy
 * of the scope, while execution changes the scope it is given.
 */
#include "events/event.h"

#include "script/keywords.h"
#include "script/scriptreader.h"

// --- CEventOption ---

void CEventOption::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME:
    m_Name = reader.GetValueToken().GetString();
    break;
  case KEYWORD_TRIGGER:
    reader.ReadObject(m_Trigger);
    break;
  case KEYWORD_AI_CHANCE:
    reader.ReadObject(m_AIChance);
    break;
  case KEYWORD_HIDDEN_EFFECTS:
    // Member by member through the same factory: nothing of it reaches the visible block.
    reader.ReadObject(m_HiddenEffects);
    break;
  default:
    // A key not named above is handed to the visible effects, so a new option member needs its own
    // case or it will be read as an effect.
    m_Effects.ReadMember(reader, key);
  }
}

void CEventOption::Execute(CEventScope& scope, int32_t index) const
{
  // Both blocks share one scope. The visible effects must go first, since Describe starts from the
  // same state and shows only them.
  m_Effects.Execute(scope, index);
  m_HiddenEffects.Execute(scope, 0);
}

CString CEventOption::Describe(const CEventScope& scope, int32_t index) const
{
  CEventScope copy(scope);
  CString out;
  m_Effects.FormatDescription(out, copy, 0, CString(), index);
  return out;
}

// --- CEvent ---

CEvent* CEvent::Find(uint32_t number) { return dynamic_cast<CEvent*>(IdRegistry::Find(CID(ID_TYPE, number))); }

void CEvent::ReadMember(ScriptReader& reader, int32_t key)
{
  const ScriptToken& value = reader.GetValueToken();
  switch (key)
  {
  case KEYWORD_ID:
  {
    int32_t number = 0;
    // A number that cannot be read leaves the event without an id, and both flags stay false.
    if (!reader.ReadInt(number))
      break;
    m_ReadId = true;
    // Of two events with id 500 the first is registered; the second gets m_IdTaken, and Find(500)
    // goes on answering the first.
    m_IdTaken = !TryRegisterId(CID(ID_TYPE, static_cast<uint32_t>(number)));
    break;
  }
  case KEYWORD_OPTION:
  {
    auto option = std::make_unique<CEventOption>();
    reader.ReadObject(*option);
    // Reading order fixes the index by which an option is later chosen.
    m_Options.push_back(std::move(option));
    break;
  }
  case KEYWORD_TRIGGER: reader.ReadObject(m_Trigger); break;
  case KEYWORD_MEAN_TIME_TO_HAPPEN: reader.ReadObject(m_MeanTimeToHappen); break;
  case KEYWORD_IMMEDIATE: reader.ReadObject(m_Immediate); break;
  case KEYWORD_TITLE: m_Title = value.GetString(); break;
  case KEYWORD_SUBTITLE: m_Subtitle = value.GetString(); break;
  case KEYWORD_DESC: m_Description = value.GetString(); break;
  case KEYWORD_PICTURE: m_Picture = value.GetString(); break;
  // Only the word yes sets this flag and the two below; another value clears it.
  case KEYWORD_IS_TRIGGERED_ONLY: m_TriggeredOnly = value.IsType(KEYWORD_YES); break;
  case KEYWORD_MAJOR: m_Major = value.IsType(KEYWORD_YES); break;
  case KEYWORD_FIRE_ONLY_ONCE: m_FireOnlyOnce = value.IsType(KEYWORD_YES); break;
  default: CReferenceObject::ReadMember(reader, key);
  }
}

const CEventOption* CEvent::GetOption(int32_t index) const
{
  // With 3 options, 0 to 2 answer an option and 3 or -1 null. The sign is tested before the cast,
  // which would turn -1 into a huge index.
  return index >= 0 && index < GetOptionCount() ? m_Options[static_cast<size_t>(index)].get() : nullptr;
}

void CEvent::ExecuteOption(CEventScope& scope, int32_t index) const
{
  if (index < 0)
    ExecuteImmediate(scope);
  else if (const CEventOption* option = GetOption(index))
    option->Execute(scope, index);
}

CString CEvent::DescribeOption(const CEventScope& scope, int32_t index) const
{
  // Index 0 is passed here, as ExecuteImmediate does, so that text and execution agree.
  if (index < 0)
    return m_Immediate.Describe(scope, 0);
  const CEventOption* option = GetOption(index);
  return option != nullptr ? option->Describe(scope, index) : CString();
}
