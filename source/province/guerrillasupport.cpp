#include "province/guerrillasupport.h"

#include "politics/ideology.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <map>

namespace
{
// Ordered by province id, so that nothing read from it depends on how it was filled; one game state a process.
std::map<int32_t, SGuerrillaSupport>& Records()
{
  static std::map<int32_t, SGuerrillaSupport> records;
  return records;
}
} // namespace

void CGuerrillaSupport::Record(int32_t province, const CIdeology* ideology)
{
  SGuerrillaSupport& record = Records()[province];
  record.ideology = ideology;
  record.supported = true;
}

const SGuerrillaSupport* CGuerrillaSupport::Find(int32_t province)
{
  const std::map<int32_t, SGuerrillaSupport>& records = Records();
  const auto found = records.find(province);
  return found != records.end() ? &found->second : nullptr;
}

void CGuerrillaSupport::ForgetAll() { Records().clear(); }

void CGuerrillaSupport::Write(ScriptWriter& writer, int32_t province)
{
  const SGuerrillaSupport* record = Find(province);
  if (record == nullptr)
    return;
  writer.WriteKey(KEYWORD_SUPPORT_GUERRILLA);
  writer.BeginBlock();
  if (record->ideology != nullptr)
    writer.WriteMember(KEYWORD_IDEOLOGY, record->ideology->GetKey());
  writer.WriteMember(KEYWORD_SUPPORTED, record->supported);
  writer.EndBlock();
}

void CGuerrillaSupport::Read(ScriptReader& reader, int32_t province)
{
  SGuerrillaSupport record;
  ReadBlockMembers(reader, [&record](ScriptReader& in, const ScriptToken& key)
  {
    switch (key.GetType())
    {
    case KEYWORD_IDEOLOGY:
    {
      CString name;
      if (!in.ReadString(name))
        break;
      record.ideology = CIdeologyDataBase::GetInstance()->GetIdeology(name);
      if (record.ideology == nullptr)
        in.ReportMalformed();
      break;
    }
    case KEYWORD_SUPPORTED: in.ReadBool(record.supported); break;
    default: in.SkipValue(); break;
    }
  });
  Records()[province] = record;
}

const CIdeology* GetGuerrillaIdeology(int32_t province)
{
  const SGuerrillaSupport* record = CGuerrillaSupport::Find(province);
  return record != nullptr ? record->ideology : nullptr;
}
