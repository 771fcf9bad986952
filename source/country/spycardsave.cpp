/*
 * Turns a country's spy cards into columns of values for the save and builds the cards again from
 * them. Writing passes once over the cards and adds one value per card to each column, so position
 * alone ties the columns together; reading collects the columns in whatever order they come, then
 * makes one card per id. A mission's start date and province are kept in the owner's presence in
 * the target country, so writing looks them up there and reading enters them again. Reading
 * therefore needs the card database loaded and the owner's presences in place beforehand.
 */
#include "country/spycardsave.h"

#include "core/log.h"
#include "country/country.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "espionage/spypresence.h"
#include "log/logcategories.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "text/localisedtext.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// Placeholders that keep the columns equally long for idle cards. When read back, the country
// decides: with "---" there, the card's date and action columns are not looked at.
constexpr const char* IDLE_DATE = "0";
constexpr const char* IDLE_ACTION = "-";
constexpr const char* NO_COUNTRY = "---";

// The card's flags in one number of its "flags" list.
enum : int32_t
{
  // These values go into saves as a sum, so each needs a bit of its own and must keep its number:
  // an exposed card that is done is saved as 1 + 4 = 5.
  FLAG_EXPOSED = 1,
  FLAG_DETECTED = 2,
  FLAG_DONE = 4,
  FLAG_MISSION_CHANGED = 8,
};

int32_t FlagsOf(const CSpyCard& card)
{
  return (card.IsExposed() ? FLAG_EXPOSED : 0) | (card.IsDetected() ? FLAG_DETECTED : 0) |
         (card.IsDone() ? FLAG_DONE : 0) | (card.IsMissionChanged() ? FLAG_MISSION_CHANGED : 0);
}

// Clears as well as sets, so 5 gives exposed and done and turns the other two off; 0, the value
// for saves without the list, turns off all four.
void SetFlags(CSpyCard& card, int32_t flags)
{
  card.SetExposed((flags & FLAG_EXPOSED) != 0);
  card.SetDetected((flags & FLAG_DETECTED) != 0);
  card.SetDone((flags & FLAG_DONE) != 0);
  card.SetMissionChanged((flags & FLAG_MISSION_CHANGED) != 0);
}

void WriteInts(ScriptWriter& writer, int32_t key, const std::vector<int32_t>& values)
{
  // An empty list leaves out its key too, so a country without cards saves a block with nothing in
  // it.
  if (!values.empty())
    WriteIntegerList(writer, key, values);
}

void WriteStrings(ScriptWriter& writer, int32_t key, const std::vector<CString>& values)
{
  if (values.empty())
    return;
  writer.WriteKey(key);
  writer.BeginBlock();
  for (const CString& value : values)
  {
    writer.WriteIndent();
    writer.Write(value);
  }
  writer.EndBlock();
}

std::vector<CString> ReadStrings(ScriptReader& reader)
{
  std::vector<CString> values;
  ReadBlockMembers(reader, [&values](ScriptReader& in, const ScriptToken&)
  {
    CString value;
    // A list item must be a bare value; one with an equals sign or a block of its own is reported
    // and adds nothing.
    if (!in.GetEqualsToken().IsType(TOKEN_NONE) || in.HasUnreadBlock())
      in.ReportMalformed();
    else if (in.ReadString(value))
      values.push_back(value);
  });
  return values;
}

// The entry of the card in the owner's presence in its target: its index there, -1 for none.
int32_t EntryOf(const CSpyPresence* presence, int32_t card)
{
  if (presence == nullptr)
    return -1;
  const std::vector<int32_t> cards = presence->GetCards();
  for (size_t i = 0; i < cards.size(); ++i)
    if (cards[i] == card)
      return static_cast<int32_t>(i);
  return -1;
}

// A super spy carries the definition's own name whatever the index. Others get a text looked up by
// name file, gender and index, for example "names_male_3" for file "names", gender "male" and
// index 3. Indices start at 1, so 0, the default for a missing entry, gives the fixed text.
CString NameText(const CSpyCardData* definition, const CCountry& owner, int32_t index)
{
  if (definition != nullptr && definition->IsSuperSpy())
    return definition->GetName();
  if (definition == nullptr || index <= 0)
    return CString("No Name/No Code");
  const CString key = owner.GetSpyNameFile() + "_" + definition->GetGender() + "_" +
                      CString(std::to_string(index).c_str());
  return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar());
}

// The definition's image is stored without its extension, so it is added here; names found in the
// picture folder are used as they are, and the first is taken. Empty when there is neither.
CString PictureOf(const CSpyCardData* definition)
{
  if (definition == nullptr)
    return CString();
  if (!definition->GetImage().IsEmpty())
    return definition->GetImage() + ".dds";
  const std::vector<CString> pictures = definition->GetImages();
  return pictures.empty() ? CString() : pictures.front();
}

// Covers columns that are absent or shorter than the ids: index 2 of a two-entry list gives the
// fallback. Both arguments have to agree on the type, which is why callers wrap plain text in
// CString.
template <class Value> Value At(const std::vector<Value>& values, size_t index, const Value& otherwise)
{
  return index < values.size() ? values[index] : otherwise;
}
} // namespace

void WriteCountryCards(ScriptWriter& writer, const CCountry& owner)
{
  std::vector<int32_t> ids, names, targets, skills, flags;
  std::vector<CString> dates, activations, actions, countries, pictures, finished;
  for (const std::unique_ptr<CSpyCard>& card : owner.GetSpyCards())
  {
    pictures.push_back(card->GetPicture());
    flags.push_back(FlagsOf(*card));
    finished.push_back(card->GetFinishedMissionDate().ToText());
    ids.push_back(card->GetID());
    names.push_back(card->GetNameIndex());
    dates.push_back(card->GetBirthDate().ToText());
    skills.push_back(card->GetSkill());
    // An idle card still adds to the four mission columns; skipping them would shift the values of
    // the cards after it.
    if (!card->IsOnMission())
    {
      activations.emplace_back(IDLE_DATE);
      actions.emplace_back(IDLE_ACTION);
      countries.emplace_back(NO_COUNTRY);
      targets.push_back(0);
      continue;
    }
    const CSpyPresence* presence = owner.GetSpyPresence(card->GetTarget());
    // The entry is -1 when there is no presence, so testing it below also guards the use of the
    // pointer. Such a card is saved with date "0" and province 0 but keeps its action and country.
    const int32_t entry = EntryOf(presence, card->GetID());
    activations.push_back(entry >= 0 ? presence->GetCardStartDates()[static_cast<size_t>(entry)].ToText()
                                     : CString(IDLE_DATE));
    actions.push_back(card->GetAction());
    countries.emplace_back(card->GetTarget().GetTag());
    targets.push_back(entry >= 0 ? presence->GetCardProvinces()[static_cast<size_t>(entry)] : 0);
  }
  writer.WriteKey(KEYWORD_SPY_CARD);
  writer.BeginBlock();
  WriteInts(writer, KEYWORD_ID, ids);
  WriteInts(writer, KEYWORD_NAME, names);
  WriteStrings(writer, KEYWORD_DATE, dates);
  WriteStrings(writer, KEYWORD_ACTIVATION_DATE, activations);
  WriteStrings(writer, KEYWORD_SPY_ACTIONS, actions);
  WriteStrings(writer, KEYWORD_COUNTRY, countries);
  WriteInts(writer, KEYWORD_TARGET, targets);
  WriteInts(writer, KEYWORD_SKILL, skills);
  // What the eight lists leave out, so that a loaded card is the card that was saved: its drawn picture, its
  // flags and the date its last mission ended. Older saves lack them and keep the defaults.
  WriteStrings(writer, KEYWORD_PICTURE, pictures);
  WriteInts(writer, KEYWORD_FLAGS, flags);
  WriteStrings(writer, KEYWORD_END_DATE, finished);
  writer.EndBlock();
}

void ReadCountryCards(ScriptReader& reader, CCountry& owner)
{
  std::vector<int32_t> ids, names, targets, skills, flags;
  std::vector<CString> dates, activations, actions, countries, pictures, finished;
  bool olderForm = false;
  ReadBlockMembers(reader, [&](ScriptReader& in, const ScriptToken& key)
  {
    switch (key.GetType())
    {
    case KEYWORD_ID: ReadIntegerList(in, ids); return;
    case KEYWORD_NAME: ReadIntegerList(in, names); return;
    case KEYWORD_TARGET: ReadIntegerList(in, targets); return;
    case KEYWORD_SKILL: ReadIntegerList(in, skills); return;
    case KEYWORD_DATE: dates = ReadStrings(in); return;
    case KEYWORD_ACTIVATION_DATE: activations = ReadStrings(in); return;
    case KEYWORD_SPY_ACTIONS: actions = ReadStrings(in); return;
    case KEYWORD_COUNTRY: countries = ReadStrings(in); return;
    case KEYWORD_PICTURE: pictures = ReadStrings(in); return;
    case KEYWORD_FLAGS: ReadIntegerList(in, flags); return;
    case KEYWORD_END_DATE: finished = ReadStrings(in); return;
    // The block is still read to its end, so the reader stands behind it when the cards are turned
    // down below.
    case KEYWORD_TYPE: olderForm = true; in.SkipValue(); return;
    default: in.SkipValue(); return;
    }
  });
  if (olderForm)
  {
    KLOG(LOG_ERROR) << "Spy cards of " << owner.GetCountryTag().GetTag() << " in an older form are left out in "
                    << reader.GetFileName() << " # " << reader.GetLine() << std::endl;
    return;
  }
  const CSpyCardDatabase& database = CSpyCardDatabase::AccessInstance();
  // The ids set the number of cards: surplus entries in other columns are ignored and missing ones
  // take defaults.
  for (size_t i = 0; i < ids.size(); ++i)
  {
    auto card = std::make_unique<CSpyCard>(ids[i]);
    // Null for an id the database does not know; the card is made all the same, with the fixed
    // name and, unless one was saved, no picture.
    const CSpyCardData* definition = database.GetCard(ids[i]);
    card->SetNameIndex(At(names, i, 0));
    card->SetName(NameText(definition, owner, card->GetNameIndex()));
    // A saved picture wins even if the definition has changed since; the definition serves only
    // saves without an entry for this card.
    card->SetPicture(i < pictures.size() ? pictures[i] : PictureOf(definition));
    SetFlags(*card, At(flags, i, 0));
    if (i < finished.size())
    {
      CTorDate end;
      end.ParseText(finished[i].GetBuffer());
      card->SetFinishedMissionDate(end);
    }
    CTorDate birth;
    // The text At returns lives until the end of the statement, long enough for the call but not
    // to be kept.
    birth.ParseText(At(dates, i, CString()).GetBuffer());
    card->SetBirthDate(birth);
    card->SetSkill(At(skills, i, 0));
    const CString country = At(countries, i, CString(NO_COUNTRY));
    if (country != NO_COUNTRY)
    {
      const CCountryTag target = CCountryTag::Find(country.GetBuffer());
      // The tag has to be found and its index above 0; otherwise the card is still added, but
      // without a mission.
      if (target.IsValid() && target.GetIndex() > 0)
      {
        card->SetOnMission(true);
        card->SetTarget(target);
        card->SetAction(At(actions, i, CString()));
        // Without a presence the card stays on its mission, but its start date and province are
        // not restored.
        if (CSpyPresence* presence = owner.GetSpyPresence(target))
        {
          CTorDate start;
          start.ParseText(At(activations, i, CString()).GetBuffer());
          // Action and skill are taken from the card, so both must be set before this call.
          presence->AddCard(card->GetAction(), card->GetID(), At(targets, i, 0), card->GetSkill(), start);
          presence->SetMission(SPYMISSION_SPY_ACTION);
        }
      }
      else
        KLOG(LOG_ERROR) << "Unknown spy card target ==>'" << country << "'<==  in " << reader.GetFileName()
                        << " # " << reader.GetLine() << std::endl;
    }
    owner.AddSpyCard(std::move(card));
  }
}
