/*
 * Saves spy cards as one block of four parallel lists (type, name, target, date) and builds them
 * back from it. Entry n of each list belongs to card n, so the writer adds to all four in step and
 * the reader joins them by position. The type list decides how many cards come out; the other
 * lists only fill in details.
 */
#include "espionage/spycard.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"

namespace
{
// Writes one string per indented line; an empty list still gets its key and an empty block.
void WriteList(ScriptWriter& writer, int32_t key, const std::vector<CString>& values)
{
  writer.WriteKey(key);
  writer.BeginBlock();
  for (const CString& value : values)
  {
    writer.WriteIndent();
    writer.Write(value);
  }
  writer.EndBlock();
}

// The plain strings of the current member's block; members with "=" or blocks are reported and skipped.
std::vector<CString> ReadList(ScriptReader& reader)
{
  std::vector<CString> values;
  // Only strings that were read take a place in the result, so an entry after a skipped one moves
  // up by one.
  ReadBlockMembers(reader, [&values](ScriptReader& in, const ScriptToken&)
  {
    CString value;
    if (!in.GetEqualsToken().IsType(TOKEN_NONE) || in.HasUnreadBlock())
      in.ReportMalformed();
    else if (in.ReadString(value))
      values.push_back(value);
  });
  return values;
}
} // namespace

void CSpyCard::WriteCards(ScriptWriter& writer, const std::vector<std::unique_ptr<CSpyCard>>& cards)
{
  std::vector<CString> types;
  std::vector<CString> names;
  std::vector<CString> targets;
  std::vector<CString> dates;
  for (const std::unique_ptr<CSpyCard>& card : cards)
  {
    types.push_back(card->m_Type);
    names.push_back(card->m_Name);
    targets.push_back(CString(card->m_Target.GetTag()));
    dates.push_back(card->m_Date.ToText());
  }
  writer.WriteKey(KEYWORD_SPY_CARD);
  writer.BeginBlock();
  WriteList(writer, KEYWORD_TYPE, types);
  WriteList(writer, KEYWORD_NAME, names);
  WriteList(writer, KEYWORD_TARGET, targets);
  WriteList(writer, KEYWORD_DATE, dates);
  writer.EndBlock();
}

std::vector<std::unique_ptr<CSpyCard>> CSpyCard::ReadCards(ScriptReader& reader)
{
  // The four slots follow the order of KEYS below, and the code after the loop relies on it: 0
  // type, 1 name, 2 target, 3 date.
  std::vector<CString> lists[4];
  ReadBlockMembers(reader, [&lists](ScriptReader& in, const ScriptToken& key)
  {
    static constexpr int32_t KEYS[] = {KEYWORD_TYPE, KEYWORD_NAME, KEYWORD_TARGET, KEYWORD_DATE};
    for (size_t list = 0; list < 4; ++list)
      if (key.GetType() == KEYS[list])
      {
        // A list given twice replaces the earlier one.
        lists[list] = ReadList(in);
        return;
      }
    // An unknown key's value must be consumed, or its content would be taken for the next members.
    in.SkipValue();
  });
  std::vector<std::unique_ptr<CSpyCard>> cards;
  for (size_t index = 0; index < lists[0].size(); ++index)
  {
    auto card = std::make_unique<CSpyCard>(lists[0][index]);
    // Shorter lists are allowed: with three types and two names, the third card keeps its empty
    // name.
    if (index < lists[1].size())
      card->m_Name = lists[1][index];
    if (index < lists[3].size())
      card->m_Date.ParseText(lists[3][index].GetBuffer());
    // "---" means no target; the card keeps the null tag it starts with and nothing is logged.
    if (index < lists[2].size() && lists[2][index] != "---")
    {
      const CCountryTag target = CCountryTag::Find(lists[2][index].GetBuffer());
      if (target.IsValid() && target.GetIndex() > 0)
        card->m_Target = target;
      else
        KLOG(LOG_ERROR) << "Unknown spy card target ==>'" << lists[2][index] << "'<==  in " << reader.GetFileName()
                        << " # " << reader.GetLine() << std::endl;
    }
    cards.push_back(std::move(card));
  }
  // Entries beyond the last type belong to no card and are only counted: two types and five names
  // report 3. The comparison also keeps the unsigned subtraction from wrapping.
  for (size_t list = 1; list < 4; ++list)
    if (lists[list].size() > lists[0].size())
      KLOG(LOG_ERROR) << "Spy card entries without a card type (" << lists[list].size() - lists[0].size() << ") in "
                      << reader.GetFileName() << " # " << reader.GetLine() << std::endl;
  return cards;
}
