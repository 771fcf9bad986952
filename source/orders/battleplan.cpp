/*
 * Holds the drawings of a battle plan (arrows, borders, icons and texts) in two forms: plain
 * records, as a script file stores them, and graphical objects in a scene of the plan's own.
 * Reading a file fills the records, BuildObjects turns them into objects and empties them, and
 * CopyFrom turns objects back into records, which is also how WriteMembers gets at them. Drawing
 * by hand runs through Begin, Add or Move, and Finish calls, where Finish hands the pending object
 * over to the plan's lists. The member order in WriteMembers and the place order in CReadSequence
 * describe the same format and must change together. Arrows and their labels sit in two parallel
 * lists joined by index.
 */
#include "orders/battleplan.h"

#include "commands/commandshape.h"
#include "core/exception.h"
#include "core/log.h"
#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "log/logcategories.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "script/valuelists.h"
#include "ingame/ingameidler.h"
#include "scene/battlearrow.h"
#include "scene/graphics.h"
#include "scene/mapinfo.h"
#include "scene/scene.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <string>

namespace
{
// A count no list may hold: the plan is refused as an unreadable one.
class CTooManyRecords : public std::exception
{
public:
  explicit CTooManyRecords(int32_t count) : m_Text("Record count out of range: " + std::to_string(count)) {}
  const char* what() const noexcept override { return m_Text.c_str(); }

private:
  // Kept as a member because what() hands out a pointer into it, which must stay valid as long as
  // the exception does.
  std::string m_Text;
};

// Points and text are written stroke by stroke, the other fields as one list each over all
// strokes. InsertStrokePlaces expects exactly this order, so a member added or moved here needs
// the same change there.
void WriteStrokes(ScriptWriter& writer, const std::vector<SBattlePlanStroke>& strokes)
{
  // With no strokes nothing at all is written, not even empty lists. The reader matches this by
  // inserting no places for a count of zero.
  if (strokes.empty())
    return;
  std::vector<float> translations;
  std::vector<int32_t> branches;
  std::vector<CString> types;
  std::vector<int32_t> colours;
  for (const SBattlePlanStroke& stroke : strokes)
  {
    WritePointList(writer, KEYWORD_CONTROL_POINTS, stroke.points);
    writer.WriteMember(KEYWORD_TEXT, stroke.text);
    // Two values go in per stroke, x before z: strokes moved by (1, 2) and (3, 4) give the list 1
    // 2 3 4, which Pairs splits up again on reading.
    translations.push_back(stroke.translationX);
    translations.push_back(stroke.translationZ);
    branches.push_back(stroke.branchIndex);
    types.push_back(stroke.type);
    colours.push_back(stroke.colour);
  }
  WriteThousandthsList(writer, KEYWORD_MATRIX_TRANSFORMS, translations);
  WriteIntList(writer, KEYWORD_IGNORE_SMOOTHING, branches);
  WriteStringList(writer, KEYWORD_TYPE, types);
  WriteIntList(writer, KEYWORD_COLOR, colours);
}

// Position and translation lists of symbols; the caller writes what differs between icons and texts.
void WriteSymbolPlaces(ScriptWriter& writer, const std::vector<SBattlePlanSymbol>& symbols)
{
  // The lists keep the order of the symbols, since on reading a value finds its record by position
  // alone. Both lists hold an x and a y or z for each symbol.
  std::vector<CPoint<float>> positions;
  std::vector<float> translations;
  for (const SBattlePlanSymbol& symbol : symbols)
  {
    positions.push_back({symbol.x, symbol.y});
    translations.push_back(symbol.translationX);
    translations.push_back(symbol.translationZ);
  }
  WritePointList(writer, KEYWORD_POSITIONS, positions);
  WriteThousandthsList(writer, KEYWORD_MATRIX_TRANSFORMS, translations);
}

// Takes one field out of each record through a pointer to member, in record order, so that lists
// made from the same records line up by index.
template <typename Record, typename Field> std::vector<Field> Collect(const std::vector<Record>& records,
                                                                      Field Record::*field)
{
  std::vector<Field> values;
  for (const Record& record : records)
    values.push_back(record.*field);
  return values;
}

// Value i to record i, as far as both reach.
template <typename Record, typename Value, typename Assign>
void Distribute(std::vector<Record>& records, const std::vector<Value>& values, Assign assign)
{
  // A list shorter than the records leaves the remaining records at the values they had, and
  // surplus values are ignored: three records with two colours set the first two only. No index
  // can run past either end.
  for (size_t i = 0; i < records.size() && i < values.size(); ++i)
    assign(records[i], values[i]);
}

// Pairs of values, the first to x and the second to y; an odd last value is dropped.
std::vector<CPoint<float>> Pairs(const std::vector<float>& values)
{
  std::vector<CPoint<float>> points;
  // The test is on i + 1 rather than on size() - 1, which would wrap around to a huge number for
  // an empty list.
  for (size_t i = 0; i + 1 < values.size(); i += 2)
    points.push_back({values[i], values[i + 1]});
  return points;
}

// A drawn arrow or border as its record; the label is empty for borders.
SBattlePlanStroke StrokeOf(const CBattleArrow& arrow, const CString& label)
{
  // The last matrix row holds the translation, x in column 0 and z in column 2. The braces below
  // fill the record by field order, so reordering the fields of SBattlePlanStroke silently changes
  // what is stored. The layer of the arrow serves as its colour, as CreateArrow sets it.
  const Matrix4& local = arrow.GetLocalMatrix();
  return {arrow.GetPath(), arrow.GetArrowType()->GetName(), arrow.GetLayer(), local.m[3][0], local.m[3][2], label,
          arrow.GetJoinIndex()};
}

// The map-info type of free texts and arrow labels.
constexpr const char* TEXT_TYPE = "mi_text";

// The text passed as what tells the failed operations apart, as reading a header, reading a plan
// and writing one all report through here.
void LogFileFailure(const char* what, const CException& exception)
{
  KLOG_AT("battleplan", __LINE__, LOG_ERROR) << what << "File exception: " << exception.GetText() << std::endl;
}
} // namespace

// The places of the member sequence, each expecting one key; a member that is not the key of its place is
// passed over with the place. Counts above zero insert the places of their lists.
class CBattlePlan::CReadSequence
{
public:
  explicit CReadSequence(CBattlePlan& plan) : m_Plan(plan)
  {
    // Only the members that do not depend on a count are queued at the start. The lists of arrows,
    // icons, texts and borders join the queue once their count has been read, which is why this
    // order has to be that of WriteMembers.
    for (const EPlace place : {TITLE, COUNTRY, VISIBILITY, ARROWS_COUNT, ICONS_COUNT, TEXTS_COUNT, SHARED,
                               BORDERS_COUNT})
      m_Places.push_back({place, 0});
  }

  void Take(ScriptReader& reader, int32_t key)
  {
    // The loop goes round a second time only for a missing visibility. With title and country
    // taken and the arrow count next, the front place is VISIBILITY; it is dropped, and the same
    // key is then matched against ARROWS_COUNT. Once the queue is empty, further members are
    // ignored.
    while (!m_Places.empty())
    {
      const SPlace place = m_Places.front();
      m_Places.pop_front();
      // Only "visibility" may be missing: the member is then tried at the place after it.
      if (place.place == VISIBILITY && key != KEYWORD_VISIBILITY)
        continue;
      // The place has already left the queue here, whether or not the key fits. A stray member
      // ahead of the title therefore uses up the TITLE place, and the title that follows is
      // compared with COUNTRY and passed over as well.
      if (key == KeyOf(place.place))
        Read(reader, place);
      return;
    }
  }

private:
  // Several places share one key, such as the text of a stroke and that of a free text, so it is
  // the place that tells what a value belongs to. The order of the enumerators has no effect on
  // reading; that comes from the queue.
  enum EPlace
  {
    TITLE,
    COUNTRY,
    VISIBILITY,
    ARROWS_COUNT,
    STROKE_POINTS,
    STROKE_TEXT,
    STROKE_TRANSLATIONS,
    STROKE_BRANCHES,
    STROKE_TYPES,
    STROKE_COLOURS,
    ICONS_COUNT,
    ICON_POSITIONS,
    ICON_TRANSLATIONS,
    ICON_TYPES,
    ICON_COLOURS,
    ICON_ROTATIONS,
    TEXTS_COUNT,
    TEXT_POSITIONS,
    TEXT_TRANSLATIONS,
    TEXT_TEXT,
    TEXT_SCALES,
    TEXT_ROTATIONS,
    SHARED,
    BORDERS_COUNT,
  };
  struct SPlace
  {
    EPlace place;
    // The record of a per-record place; for the stroke places 0 arrows, 1 borders in the high bit.
    int32_t index;
  };
  // Marks an index as one into the borders. The second border has index 1 with this bit set, and
  // masking the bit out gives 1 again. Record numbers must stay below this bit, so MAX_RECORDS may
  // not grow beyond it.
  static constexpr int32_t BORDER_FLAG = 1 << 30;

  static int32_t KeyOf(EPlace place)
  {
    switch (place)
    {
    case TITLE: return KEYWORD_TITLE;
    case COUNTRY: return KEYWORD_COUNTRY;
    case VISIBILITY: return KEYWORD_VISIBILITY;
    case ARROWS_COUNT: return KEYWORD_ARROWS_COUNT;
    case STROKE_POINTS: return KEYWORD_CONTROL_POINTS;
    case STROKE_TEXT:
    case TEXT_TEXT: return KEYWORD_TEXT;
    case STROKE_TRANSLATIONS:
    case ICON_TRANSLATIONS:
    case TEXT_TRANSLATIONS: return KEYWORD_MATRIX_TRANSFORMS;
    case STROKE_BRANCHES: return KEYWORD_IGNORE_SMOOTHING;
    case STROKE_TYPES:
    case ICON_TYPES: return KEYWORD_TYPE;
    case STROKE_COLOURS:
    case ICON_COLOURS: return KEYWORD_COLOR;
    case ICONS_COUNT: return KEYWORD_ICONS_COUNT;
    case ICON_POSITIONS:
    case TEXT_POSITIONS: return KEYWORD_POSITIONS;
    case ICON_ROTATIONS:
    case TEXT_ROTATIONS: return KEYWORD_ROTATION;
    case TEXTS_COUNT: return KEYWORD_TEXTS_COUNT;
    case TEXT_SCALES: return KEYWORD_SCALE;
    case SHARED: return KEYWORD_IS_BATTLE_PLAN_SHARED;
    case BORDERS_COUNT: return KEYWORD_BORDERS_COUNT;
    }
    // Reached only by a value outside the enumeration, as each enumerator returns from the switch.
    return TOKEN_NONE;
  }

  // The limit is tested before the caller allocates records or queues places, so an absurd count
  // in a file costs no memory. MAX_RECORDS itself is still accepted, and a negative count is
  // treated as zero.
  static int32_t ReadCount(ScriptReader& reader)
  {
    int32_t count = 0;
    reader.ReadInt(count);
    if (count > MAX_RECORDS)
      throw CTooManyRecords(count);
    return count > 0 ? count : 0;
  }

  // The places go in front of the rest, in the order given.
  void Insert(std::initializer_list<SPlace> places)
  {
    m_Places.insert(m_Places.begin(), places.begin(), places.end());
  }

  // Queues two places per stroke and then four lists for all of them. For two arrows these are
  // points 0, text 0, points 1, text 1, translations, branches, types and colours, eight places
  // that come before the icon count still waiting in the queue.
  void InsertStrokePlaces(int32_t count, int32_t flag)
  {
    std::vector<SPlace> places;
    for (int32_t i = 0; i < count; ++i)
    {
      places.push_back({STROKE_POINTS, i | flag});
      places.push_back({STROKE_TEXT, i | flag});
    }
    for (const EPlace place : {STROKE_TRANSLATIONS, STROKE_BRANCHES, STROKE_TYPES, STROKE_COLOURS})
      places.push_back({place, flag});
    m_Places.insert(m_Places.begin(), places.begin(), places.end());
  }

  // Only the flag bit is looked at, so this works for a full record index as well as for the bare
  // flag that the list places carry.
  std::vector<SBattlePlanStroke>& Strokes(int32_t index)
  {
    return (index & BORDER_FLAG) != 0 ? m_Plan.m_BorderRecords : m_Plan.m_ArrowRecords;
  }

  void Read(ScriptReader& reader, const SPlace& place)
  {
    // The record number without the border bit. It has a meaning only for the places queued per
    // record; for the others it is 0 and is not used.
    const size_t record = static_cast<size_t>(place.index & ~BORDER_FLAG);
    switch (place.place)
    {
    case TITLE: reader.ReadString(m_Plan.m_Name); break;
    case COUNTRY: ReadCountryMember(reader, m_Plan.m_Country); break;
    case VISIBILITY: reader.ReadBool(m_Plan.m_Visible); break;
    case ARROWS_COUNT:
    case BORDERS_COUNT:
      if (const int32_t count = ReadCount(reader); count > 0)
      {
        const int32_t flag = place.place == BORDERS_COUNT ? BORDER_FLAG : 0;
        // The records must exist before their places are queued, because the later reads index
        // into them without a check. The assignment also replaces whatever records the plan held
        // before.
        Strokes(flag).assign(static_cast<size_t>(count), SBattlePlanStroke());
        InsertStrokePlaces(count, flag);
      }
      break;
    case STROKE_POINTS:
    {
      std::vector<float> values;
      ReadValueList(reader, values);
      const std::vector<CPoint<float>> points = Pairs(values);
      std::vector<CPoint<float>>& target = Strokes(place.index)[record].points;
      // Points are added to the end of the record's path. The record was freshly made when the
      // count was read, so the path starts out empty.
      target.insert(target.end(), points.begin(), points.end());
      break;
    }
    case STROKE_TEXT: reader.ReadString(Strokes(place.index)[record].text); break;
    case STROKE_TRANSLATIONS:
    {
      std::vector<float> values;
      ReadValueList(reader, values);
      Distribute(Strokes(place.index), Pairs(values), [](SBattlePlanStroke& stroke, const CPoint<float>& at)
      {
        stroke.translationX = at.x;
        stroke.translationZ = at.y;
      });
      break;
    }
    case STROKE_BRANCHES:
    case STROKE_COLOURS:
    {
      std::vector<int32_t> values;
      ReadIntegerList(reader, values);
      // Branches and colours are both integer lists with one value per stroke, so they share this
      // code and differ only in the field that is set.
      const bool branches = place.place == STROKE_BRANCHES;
      Distribute(Strokes(place.index), values, [branches](SBattlePlanStroke& stroke, int32_t value)
      { (branches ? stroke.branchIndex : stroke.colour) = value; });
      break;
    }
    case STROKE_TYPES:
    {
      std::vector<CString> values;
      ReadStringList(reader, values);
      Distribute(Strokes(place.index), values, [](SBattlePlanStroke& stroke, const CString& type) { stroke.type = type; });
      break;
    }
    case ICONS_COUNT:
    case TEXTS_COUNT:
      if (const int32_t count = ReadCount(reader); count > 0)
      {
        if (place.place == ICONS_COUNT)
        {
          m_Plan.m_IconRecords.assign(static_cast<size_t>(count), SBattlePlanSymbol());
          Insert({{ICON_POSITIONS, 0}, {ICON_TRANSLATIONS, 0}, {ICON_TYPES, 0}, {ICON_COLOURS, 0}, {ICON_ROTATIONS, 0}});
        }
        else
        {
          m_Plan.m_TextRecords.assign(static_cast<size_t>(count), SBattlePlanSymbol());
          std::vector<SPlace> places = {{TEXT_POSITIONS, 0}, {TEXT_TRANSLATIONS, 0}};
          // Each text has a member of its own, queued with its record number, whereas the
          // positions, translations, scales and rotations come as one list each. The order is the
          // one WriteMembers uses for texts.
          for (int32_t i = 0; i < count; ++i)
            places.push_back({TEXT_TEXT, i});
          places.push_back({TEXT_SCALES, 0});
          places.push_back({TEXT_ROTATIONS, 0});
          m_Places.insert(m_Places.begin(), places.begin(), places.end());
        }
      }
      break;
    case ICON_POSITIONS:
    case TEXT_POSITIONS:
    case ICON_TRANSLATIONS:
    case TEXT_TRANSLATIONS:
    {
      std::vector<float> values;
      ReadValueList(reader, values);
      // Positions and translations are both lists of pairs, for icons as for texts. The place
      // picks the fields here and the record list in Symbols.
      const bool positions = place.place == ICON_POSITIONS || place.place == TEXT_POSITIONS;
      Distribute(Symbols(place.place), Pairs(values), [positions](SBattlePlanSymbol& symbol, const CPoint<float>& at)
      {
        (positions ? symbol.x : symbol.translationX) = at.x;
        (positions ? symbol.y : symbol.translationZ) = at.y;
      });
      break;
    }
    case ICON_TYPES:
    {
      std::vector<CString> values;
      ReadStringList(reader, values);
      Distribute(m_Plan.m_IconRecords, values, [](SBattlePlanSymbol& icon, const CString& type) { icon.textOrType = type; });
      break;
    }
    case ICON_COLOURS:
    {
      std::vector<int32_t> values;
      ReadIntegerList(reader, values);
      Distribute(m_Plan.m_IconRecords, values, [](SBattlePlanSymbol& icon, int32_t colour) { icon.colour = colour; });
      break;
    }
    case ICON_ROTATIONS:
    case TEXT_ROTATIONS:
    case TEXT_SCALES:
    {
      std::vector<float> values;
      ReadValueList(reader, values);
      const bool scales = place.place == TEXT_SCALES;
      Distribute(Symbols(place.place), values, [scales](SBattlePlanSymbol& symbol, float value)
      { (scales ? symbol.scale : symbol.rotation) = value; });
      break;
    }
    case TEXT_TEXT: reader.ReadString(m_Plan.m_TextRecords[record].textOrType); break;
    case SHARED: reader.ReadBool(m_Plan.m_Shared); break;
    }
  }

  // Covers the places whose code is shared by icons and texts. Any place not named here is taken
  // as one of the texts, so a new shared icon place has to be added to the test.
  std::vector<SBattlePlanSymbol>& Symbols(EPlace place)
  {
    const bool icons = place == ICON_POSITIONS || place == ICON_TRANSLATIONS || place == ICON_ROTATIONS;
    return icons ? m_Plan.m_IconRecords : m_Plan.m_TextRecords;
  }

  CBattlePlan& m_Plan;
  std::deque<SPlace> m_Places;
};

CBattlePlan::CBattlePlan(CInGameIdler* idler) : m_Idler(idler) {}

CBattlePlan::~CBattlePlan() { Clear(); }

void CBattlePlan::SetName(const CString& name)
{
  m_Name = name;
  m_Changed = true;
}

void CBattlePlan::SetShared(bool shared)
{
  m_Changed = shared != m_Shared;
  m_Shared = shared;
}

// The list stays empty when the plan is not shared or when its country tag leads to no country.
CList<CCountryTag> CBattlePlan::GetSharedAllies() const
{
  CList<CCountryTag> allies;
  const CCountry* owner = m_Shared ? m_Country.GetCountry() : nullptr;
  if (owner != nullptr)
    for (const CCountryTag& ally : owner->GetAllies())
      allies.Append(ally);
  return allies;
}

bool CBattlePlan::IsSharedWith(const CCountryTag& country) const
{
  // An unshared plan is treated like one without an owner, so a single null test covers both. The
  // owner itself counts only if its own list of allies contains it.
  const CCountry* owner = m_Shared ? m_Country.GetCountry() : nullptr;
  if (owner == nullptr)
    return false;
  for (const CCountryTag& ally : owner->GetAllies())
    if (ally.GetIndex() == country.GetIndex())
      return true;
  return false;
}

bool CBattlePlan::HasRecords() const
{
  return !m_ArrowRecords.empty() || !m_BorderRecords.empty() || !m_IconRecords.empty() || !m_TextRecords.empty();
}

// Both forms are checked, because a plan that has been read but not built holds records only.
// Labels need no check, as there is one slot for them per arrow.
bool CBattlePlan::IsEmpty() const
{
  return !HasRecords() && m_Arrows.empty() && m_Borders.empty() && m_Symbols.empty();
}

CGraphics* CBattlePlan::GetGraphics() const
{
  // The graphics a plan was built with take precedence over those found through the controller.
  // Null means that nothing can be drawn, and CreateArrow and CreateMapInfo then return null.
  if (m_Graphics != nullptr)
    return m_Graphics;
  // The controller of a game that draws has graphics; the drawing goes through the process's graphics object.
  return m_Idler != nullptr && m_Idler->GetGraphics() != nullptr ? g_Graphics : nullptr;
}

// The scene is made when the first object needs it. A plan that is only read, copied or written
// does without one, and QueueForDrawing returns early in that case.
CScene& CBattlePlan::Scene()
{
  if (m_Scene == nullptr)
    m_Scene = std::make_unique<CScene>();
  return *m_Scene;
}

// Gives null when there are no graphics or when the name does not belong to an arrow type; callers
// have to test for it unless they checked the type beforehand. The offset becomes the translation
// of the object, so path points are relative to it.
CBattleArrow* CBattlePlan::CreateArrow(const CString& type, int32_t colour, const CPoint<float>& offset)
{
  CGraphics* graphics = GetGraphics();
  // The cast also refuses a type that exists but is of another kind, which the static_cast of the
  // created object below relies on.
  auto* arrowType = graphics != nullptr ? dynamic_cast<CBattleArrowType*>(graphics->FindObjectType(type)) : nullptr;
  if (arrowType == nullptr)
    return nullptr;
  auto* arrow = static_cast<CBattleArrow*>(graphics->CreateObjectFromType(arrowType, &Scene()));
  arrow->SetLayer(colour);
  Matrix4 local = Matrix4::Identity();
  local.m[3][0] = offset.x;
  local.m[3][2] = offset.y;
  arrow->SetLocalMatrix(local);
  arrow->Show();
  return arrow;
}

// The counterpart of CreateArrow for icons, free texts and labels, with the same null result. The
// translation is left to the caller.
CMapInfoObject* CBattlePlan::CreateMapInfo(const CString& type, int32_t colour)
{
  CGraphics* graphics = GetGraphics();
  auto* infoType = graphics != nullptr ? dynamic_cast<CMapInfoType*>(graphics->FindObjectType(type)) : nullptr;
  if (infoType == nullptr)
    return nullptr;
  auto* object = static_cast<CMapInfoObject*>(graphics->CreateObjectFromType(infoType, &Scene()));
  object->SetLayer(colour);
  object->Show();
  return object;
}

// Objects of the plan have to be deleted through here: the scene is told to let go of the object
// before its memory is freed, or its next update could touch a dead pointer. Null is accepted,
// which empty label slots and the Cancel methods make use of.
void CBattlePlan::DeleteObject(CGraphicalObject* object)
{
  if (object == nullptr)
    return;
  if (m_Scene != nullptr)
    m_Scene->RemoveObject(object);
  delete object;
}

void CBattlePlan::Clear()
{
  for (std::vector<CBattleArrow*>* objects : {&m_Arrows, &m_Borders})
  {
    // Objects go in the reverse of the order in which they were added. Label slots may be null,
    // which DeleteObject passes over.
    for (auto object = objects->rbegin(); object != objects->rend(); ++object)
      DeleteObject(*object);
    objects->clear();
  }
  for (std::vector<CMapInfoObject*>* objects : {&m_Labels, &m_Symbols})
  {
    for (auto object = objects->rbegin(); object != objects->rend(); ++object)
      DeleteObject(*object);
    objects->clear();
  }
  m_ArrowRecords.clear();
  m_BorderRecords.clear();
  m_IconRecords.clear();
  m_TextRecords.clear();
  m_Changed = true;
}

void CBattlePlan::CopyFrom(const CBattlePlan& other)
{
  // Copying a plan onto itself must do nothing: one that holds objects would otherwise gain
  // records of the same drawings beside them.
  if (&other == this)
    return;
  m_ArrowRecords = other.m_ArrowRecords;
  m_BorderRecords = other.m_BorderRecords;
  m_IconRecords = other.m_IconRecords;
  m_TextRecords = other.m_TextRecords;
  // Records, where there are any, are taken as the whole content of the other plan. Its objects
  // are converted only if it has none.
  if (other.HasRecords())
    return;
  for (size_t i = 0; i < other.m_Arrows.size(); ++i)
    m_ArrowRecords.push_back(StrokeOf(*other.m_Arrows[i], other.GetArrowLabel(other.m_Arrows[i])));
  for (const CBattleArrow* border : other.m_Borders)
    m_BorderRecords.push_back(StrokeOf(*border, CString()));
  for (const CMapInfoObject* symbol : other.m_Symbols)
  {
    const Matrix4& local = symbol->GetLocalMatrix();
    const CPoint<float>& at = symbol->GetAnchor();
    // A symbol with text is a free text, any other an icon (a text emptied comes back as an icon of its type).
    if (symbol->GetText().IsEmpty())
      m_IconRecords.push_back({at.x, at.y, symbol->GetMapInfoType()->GetName(), symbol->GetLayer(), 0.0f,
                               symbol->GetRotation(), local.m[3][0], local.m[3][2]});
    else
      m_TextRecords.push_back({at.x, at.y, symbol->GetText(), 0, symbol->GetTextSize(), symbol->GetRotation(),
                               local.m[3][0], local.m[3][2]});
  }
}

// Does nothing when no graphics are available; the records then stay as they are and can still be
// built later.
void CBattlePlan::BuildObjects() { BuildObjects(GetGraphics()); }

void CBattlePlan::BuildObjects(CGraphics* graphics)
{
  if (graphics == nullptr)
    return;
  const auto isArrow = [graphics](const CString& name)
  { return dynamic_cast<CBattleArrowType*>(graphics->FindObjectType(name)) != nullptr; };
  const auto isMapInfo = [graphics](const CString& name)
  { return dynamic_cast<CMapInfoType*>(graphics->FindObjectType(name)) != nullptr; };
  // Every type is looked up before the first object is made. If one is missing, the method returns
  // with the records intact and no object created, so a plan is built either whole or not at all.
  // Thanks to this the code further down can use the created objects without null tests.
  bool texts = !m_TextRecords.empty();
  for (const std::vector<SBattlePlanStroke>* records : {&m_ArrowRecords, &m_BorderRecords})
    for (const SBattlePlanStroke& record : *records)
    {
      if (!isArrow(record.type))
        return;
      // A stroke with text needs the text type as well, even if the plan has no free texts.
      texts = texts || !record.text.IsEmpty();
    }
  for (const SBattlePlanSymbol& icon : m_IconRecords)
    if (!isMapInfo(icon.textOrType))
      return;
  if (texts && !isMapInfo(CString(TEXT_TYPE)))
    return;
  // Set ahead of the building, because CreateArrow and CreateMapInfo get their graphics from
  // GetGraphics, which prefers this one to that of the controller.
  m_Graphics = graphics;
  const auto build = [this](const SBattlePlanStroke& record)
  {
    CBattleArrow* arrow = CreateArrow(record.type, record.colour, {record.translationX, record.translationZ});
    // The geometry is built last, once the path and the join index it belongs to are in place.
    arrow->SetPath(record.points);
    arrow->SetJoinIndex(record.branchIndex);
    arrow->BuildGeometry();
    return arrow;
  };
  for (const SBattlePlanStroke& record : m_ArrowRecords)
  {
    m_Arrows.push_back(build(record));
    // The empty slot has to be there before LayLabel is called, since that fills m_Labels at the
    // index of the arrow. It stays null for an arrow without text and keeps both lists at the same
    // length.
    m_Labels.push_back(nullptr);
    if (!record.text.IsEmpty())
      LayLabel(m_Arrows.size() - 1, record.text);
  }
  for (const SBattlePlanStroke& record : m_BorderRecords)
    m_Borders.push_back(build(record));
  const auto place = [](CMapInfoObject& object, const SBattlePlanSymbol& record)
  {
    Matrix4 local = Matrix4::Identity();
    local.m[3][0] = record.translationX;
    local.m[3][2] = record.translationZ;
    object.SetLocalMatrix(local);
  };
  for (const SBattlePlanSymbol& record : m_IconRecords)
  {
    CMapInfoObject* icon = CreateMapInfo(record.textOrType, record.colour);
    place(*icon, record);
    icon->SetIcon(record.x, record.y);
    icon->SetRotation(record.rotation);
    m_Symbols.push_back(icon);
  }
  for (const SBattlePlanSymbol& record : m_TextRecords)
  {
    CMapInfoObject* text = CreateMapInfo(CString(TEXT_TYPE), 0);
    place(*text, record);
    // The null path sets a free text apart from an arrow label, which LayLabel lays along the
    // points of its arrow.
    text->SetText(record.x, record.y, record.textOrType, text->GetMapInfoType()->GetFont(), record.scale, nullptr, 0);
    text->SetRotation(record.rotation);
    m_Symbols.push_back(text);
  }
  // The objects now hold the content. Leaving the records would make HasRecords true, and CopyFrom
  // would then ignore later edits to the objects.
  m_ArrowRecords.clear();
  m_BorderRecords.clear();
  m_IconRecords.clear();
  m_TextRecords.clear();
  m_Changed = true;
}

// Moves the whole plan by shifting the root of its scene, so the objects keep their own matrices.
// An arrow made at map offset 100 and viewed at offset 130 has translation 100 and a root shift of
// -130, and so appears 30 further left.
void CBattlePlan::QueueForDrawing(const CPoint<float>& mapOffset)
{
  if (!m_Visible || m_Scene == nullptr)
    return;
  Matrix4 root = Matrix4::Identity();
  root.m[3][0] = -mapOffset.x;
  root.m[3][2] = -mapOffset.y;
  m_Scene->GetRoot().SetLocalMatrix(root);
  // The update belongs between the change of the root and the use of the world matrices below, so
  // that these include the new shift.
  m_Scene->Update();
  // Accepts null, as label slots can be empty and the pending objects exist only while something
  // is being drawn or placed.
  const auto queue = [](auto* object)
  {
    if (object != nullptr && object->IsDrawable())
      object->Render(nullptr, nullptr, &object->GetWorldMatrix(), 0.0f, 0, 0);
  };
  for (const std::vector<CBattleArrow*>* objects : {&m_Arrows, &m_Borders})
    for (CBattleArrow* object : *objects)
      queue(object);
  for (const std::vector<CMapInfoObject*>* objects : {&m_Labels, &m_Symbols})
    for (CMapInfoObject* object : *objects)
      queue(object);
  queue(m_DrawingArrow);
  queue(m_DrawingBorder);
  queue(m_PlacingIcon);
  queue(m_PlacingText);
}

// --- Drawing ---

namespace
{
// A map point entered at a map offset, in the frame of an object translated to (tx, tz).
CPoint<float> InObjectFrame(const CPoint<float>& point, const CPoint<float>& offset, const Matrix4& local)
{
  // With point 10 at map offset 100 and an object translated by 90, the result is 20. The map may
  // scroll between two points of a stroke without bending it, because the offset of the moment is
  // added each time.
  return {point.x + offset.x - local.m[3][0], point.y + offset.y - local.m[3][2]};
}

// An object's own point on the map seen from the map offset.
CPoint<float> OnMap(const CPoint<float>& point, const Matrix4& local, const CPoint<float>& offset)
{
  // The inverse of InObjectFrame: the 20 from that object with translation 90, seen from offset
  // 100, is 10 again.
  return {point.x + local.m[3][0] - offset.x, point.y + local.m[3][2] - offset.y};
}

// Left squared so that mere comparisons need no root; callers that want a length take the root
// themselves.
float DistanceSquared(const CPoint<float>& a, const CPoint<float>& b)
{
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Replaces the whole local matrix instead of adding to it, so repeated moves do not pile up.
void MoveTo(CMapInfoObject& object, const CPoint<float>& offset)
{
  Matrix4 local = Matrix4::Identity();
  local.m[3][0] = offset.x;
  local.m[3][2] = offset.y;
  object.SetLocalMatrix(local);
}
} // namespace

// Starts a stroke that stays outside m_Arrows until FinishArrow. A stroke still pending is deleted
// first. If the type is unknown, the pending pointer is null and the following Add and Finish
// calls do nothing.
void CBattlePlan::BeginArrow(const CPoint<float>& point, const CPoint<float>& offset, bool attach,
                             const CString& type, int32_t colour)
{
  DeselectAll();
  if (m_DrawingArrow != nullptr)
    DeleteObject(m_DrawingArrow);
  m_DrawingArrow = CreateArrow(type, colour, offset);
  if (m_DrawingArrow != nullptr && attach)
  {
    const std::vector<CBattleArrow*> others(m_Arrows);
    // The nearest arrow is sought among the finished ones only. The start point is used for
    // joining alone; it is not added to the path here.
    m_DrawingArrow->JoinNearestArrow(InObjectFrame(point, offset, m_DrawingArrow->GetLocalMatrix()), others);
  }
}

void CBattlePlan::AddArrowPoint(const CPoint<float>& point, const CPoint<float>& offset)
{
  if (m_DrawingArrow != nullptr)
    m_DrawingArrow->AddPathPoint(InObjectFrame(point, offset, m_DrawingArrow->GetLocalMatrix()));
}

void CBattlePlan::FinishArrow()
{
  if (m_DrawingArrow == nullptr)
    return;
  m_DrawingArrow->SmoothPath();
  m_DrawingArrow->SetSelected(true);
  // The plan's list takes over the object, and the empty label slot is added with it to keep the
  // indices of both lists equal. Resetting the pending pointer matters, as the next BeginArrow
  // would otherwise delete a finished arrow.
  m_Arrows.push_back(m_DrawingArrow);
  m_Labels.push_back(nullptr);
  m_DrawingArrow = nullptr;
  m_Changed = true;
}

// The start point is not used, since borders do not join others; the path grows through
// AddBorderPoint alone.
void CBattlePlan::BeginBorder(const CPoint<float>&, const CPoint<float>& offset, const CString& type, int32_t colour)
{
  DeselectAll();
  if (m_DrawingBorder != nullptr)
    DeleteObject(m_DrawingBorder);
  m_DrawingBorder = CreateArrow(type, colour, offset);
}

void CBattlePlan::AddBorderPoint(const CPoint<float>& point, const CPoint<float>& offset)
{
  if (m_DrawingBorder != nullptr)
    m_DrawingBorder->AddPathPoint(InObjectFrame(point, offset, m_DrawingBorder->GetLocalMatrix()));
}

// Works like FinishArrow, but without a label slot, as borders have none.
void CBattlePlan::FinishBorder()
{
  if (m_DrawingBorder == nullptr)
    return;
  m_DrawingBorder->SmoothPath();
  m_DrawingBorder->SetSelected(true);
  m_Borders.push_back(m_DrawingBorder);
  m_DrawingBorder = nullptr;
  m_Changed = true;
}

void CBattlePlan::BeginIcon(const CString& type, int32_t colour)
{
  DeselectAll();
  // An icon still being placed is discarded, so at most one is pending at a time.
  CancelIcon();
  m_PlacingIcon = CreateMapInfo(type, colour);
}

// Called again as the icon moves. The translation is set to the current map offset each time, so
// the position can be passed on as it is, without the conversion that stroke points need.
void CBattlePlan::MoveIcon(const CPoint<float>& position, const CPoint<float>& offset, float rotation)
{
  if (m_PlacingIcon == nullptr)
    return;
  MoveTo(*m_PlacingIcon, offset);
  m_PlacingIcon->SetIcon(position.x, position.y);
  m_PlacingIcon->SetRotation(rotation);
}

void CBattlePlan::FinishIcon()
{
  if (m_PlacingIcon == nullptr)
    return;
  m_PlacingIcon->SetSelected(true);
  m_Symbols.push_back(m_PlacingIcon);
  m_PlacingIcon = nullptr;
  m_Changed = true;
}

// May be called with nothing pending, as BeginIcon does. The pointer is cleared after the deletion
// so that drawing and FinishIcon do not reach the freed object.
void CBattlePlan::CancelIcon()
{
  DeleteObject(m_PlacingIcon);
  m_PlacingIcon = nullptr;
}

CString CBattlePlan::GetPlacingIconType() const
{
  return m_PlacingIcon != nullptr ? m_PlacingIcon->GetMapInfoType()->GetName() : CString();
}

void CBattlePlan::BeginText()
{
  DeselectAll();
  CancelText();
  m_PlacingText = CreateMapInfo(CString(TEXT_TYPE), 0);
}

// Sets text, size and place anew on each call, so a change of the wording while placing goes the
// same way as a move.
void CBattlePlan::MoveText(const CPoint<float>& position, const CPoint<float>& offset, float scale,
                           const CString& text, float rotation)
{
  if (m_PlacingText == nullptr)
    return;
  MoveTo(*m_PlacingText, offset);
  m_PlacingText->SetText(position.x, position.y, text, m_PlacingText->GetMapInfoType()->GetFont(), scale, nullptr, 0);
  m_PlacingText->SetRotation(rotation);
}

void CBattlePlan::FinishText()
{
  if (m_PlacingText == nullptr)
    return;
  m_PlacingText->SetSelected(true);
  m_Symbols.push_back(m_PlacingText);
  m_PlacingText = nullptr;
  m_Changed = true;
}

void CBattlePlan::CancelText()
{
  DeleteObject(m_PlacingText);
  m_PlacingText = nullptr;
}

// --- Selection and editing ---

void CBattlePlan::DeselectAll()
{
  for (const std::vector<CBattleArrow*>* objects : {&m_Arrows, &m_Borders})
    for (CBattleArrow* object : *objects)
      object->SetSelected(false);
  for (const std::vector<CMapInfoObject*>* objects : {&m_Labels, &m_Symbols})
    for (CMapInfoObject* object : *objects)
      if (object != nullptr)
        object->SetSelected(false);
}

// Selects one drawing at most and leaves existing selections alone; a caller wanting a single
// selection calls DeselectAll first. Symbols are tried before arrows, and arrows before borders.
void CBattlePlan::SelectAt(const CPoint<float>& point, float zoom, const CPoint<float>& offset)
{
  for (CMapInfoObject* symbol : m_Symbols)
  {
    // An icon reaches half its type's scale around its anchor. For a text the reach grows with its
    // length: 8 characters of size 2 give 8 * 2 * 0.25 = 4, and at zoom 1.5 a point less than 6
    // away hits. The first symbol within reach wins, not the nearest.
    const float reach = symbol->GetText().IsEmpty()
                            ? 0.5f * symbol->GetMapInfoType()->GetScale()
                            : static_cast<float>(symbol->GetText().GetLength()) * symbol->GetTextSize() * 0.25f;
    const CPoint<float> at = OnMap(symbol->GetAnchor(), symbol->GetLocalMatrix(), offset);
    if (reach * zoom > std::sqrt(DistanceSquared(at, point)))
    {
      symbol->SetSelected(true);
      return;
    }
  }
  // The first point within reach decides for each stroke; a later stroke wins only when nearer.
  const auto nearest = [&point, zoom, &offset](const std::vector<CBattleArrow*>& strokes) -> int32_t
  {
    // This is compared with squared distances: at zoom 1 a point must lie within 5 units, at zoom
    // 4 within 10.
    float limit = 25.0f * zoom;
    int32_t candidate = -1;
    for (size_t i = 0; i < strokes.size(); ++i)
      for (const CPoint<float>& own : strokes[i]->GetPath())
      {
        const float distance = DistanceSquared(OnMap(own, strokes[i]->GetLocalMatrix(), offset), point);
        if (distance < limit)
        {
          candidate = static_cast<int32_t>(i);
          limit = distance;
          // The rest of this stroke is skipped. At zoom 1, a stroke whose points have squared
          // distances 16 and then 1 counts with 16, and a later stroke with a point at 9 is chosen
          // over it.
          break;
        }
      }
    return candidate;
  };
  if (const int32_t arrow = nearest(m_Arrows); arrow >= 0)
  {
    m_Arrows[static_cast<size_t>(arrow)]->SetSelected(true);
    // The label is selected along with its arrow; both share the index. Labels are not hit by
    // themselves.
    if (CMapInfoObject* label = m_Labels[static_cast<size_t>(arrow)])
      label->SetSelected(true);
    return;
  }
  if (const int32_t border = nearest(m_Borders); border >= 0)
    m_Borders[static_cast<size_t>(border)]->SetSelected(true);
}

// Appends to the list without clearing it, as do the three methods below. The caller gets a copy
// of the pointers and can therefore remove drawings from the plan while going through it.
void CBattlePlan::GetSelectedArrows(std::vector<CBattleArrow*>& out) const
{
  for (CBattleArrow* arrow : m_Arrows)
    if (arrow->IsSelected())
      out.push_back(arrow);
}

void CBattlePlan::GetSelectedBorders(std::vector<CBattleArrow*>& out) const
{
  for (CBattleArrow* border : m_Borders)
    if (border->IsSelected())
      out.push_back(border);
}

void CBattlePlan::GetSelectedIcons(std::vector<CMapInfoObject*>& out) const
{
  for (CMapInfoObject* symbol : m_Symbols)
    if (symbol->IsSelected() && symbol->GetText().IsEmpty())
      out.push_back(symbol);
}

void CBattlePlan::GetSelectedTexts(std::vector<CMapInfoObject*>& out) const
{
  for (CMapInfoObject* symbol : m_Symbols)
    if (symbol->IsSelected() && !symbol->GetText().IsEmpty())
      out.push_back(symbol);
}

CMapInfoObject* CBattlePlan::GetFirstSelectedIcon() const
{
  std::vector<CMapInfoObject*> icons;
  GetSelectedIcons(icons);
  return icons.empty() ? nullptr : icons.front();
}

CMapInfoObject* CBattlePlan::GetFirstSelectedText() const
{
  std::vector<CMapInfoObject*> texts;
  GetSelectedTexts(texts);
  return texts.empty() ? nullptr : texts.front();
}

int32_t CBattlePlan::CountSelectedTexts() const
{
  std::vector<CMapInfoObject*> texts;
  GetSelectedTexts(texts);
  return static_cast<int32_t>(texts.size());
}

// Deletes the arrow and its label together and frees both slots, or the labels of all later arrows
// would move to the wrong one. A pointer that is not in the plan's list is ignored and not
// deleted.
void CBattlePlan::RemoveArrow(CBattleArrow* arrow)
{
  const auto found = std::find(m_Arrows.begin(), m_Arrows.end(), arrow);
  if (found == m_Arrows.end())
    return;
  // Taken before the erase, which invalidates the iterator.
  const auto index = found - m_Arrows.begin();
  DeleteObject(arrow);
  DeleteObject(m_Labels[static_cast<size_t>(index)]);
  m_Arrows.erase(found);
  m_Labels.erase(m_Labels.begin() + index);
  m_Changed = true;
}

void CBattlePlan::RemoveBorder(CBattleArrow* border)
{
  const auto found = std::find(m_Borders.begin(), m_Borders.end(), border);
  if (found == m_Borders.end())
    return;
  DeleteObject(border);
  m_Borders.erase(found);
  m_Changed = true;
}

void CBattlePlan::RemoveSymbol(CMapInfoObject* symbol)
{
  const auto found = std::find(m_Symbols.begin(), m_Symbols.end(), symbol);
  if (found == m_Symbols.end())
    return;
  DeleteObject(symbol);
  m_Symbols.erase(found);
  m_Changed = true;
}

// Adds up the lengths of the segments that run left and of all others, and reverses the points if
// the left part is longer. For x values 10, 4, 6 at equal height that is 6 against 2, so the path
// becomes 6, 4, 10. A tie, or fewer than three points, changes nothing. LayLabel uses it so that
// the text follows a path that runs mostly to the right.
bool CBattlePlan::ReverseIfLeftward(std::vector<CPoint<float>>& points)
{
  if (points.size() < 3)
    return false;
  float leftward = 0.0f;
  float other = 0.0f;
  for (size_t i = 1; i < points.size(); ++i)
  {
    const float length = std::sqrt(DistanceSquared(points[i], points[i - 1]));
    (points[i].x < points[i - 1].x ? leftward : other) += length;
  }
  if (leftward <= other)
    return false;
  std::reverse(points.begin(), points.end());
  return true;
}

void CBattlePlan::LayLabel(size_t index, const CString& text)
{
  CBattleArrow* arrow = m_Arrows[index];
  // A reference to the slot itself, so that a newly made label is stored in the list at once. If
  // none can be made, the slot stays null.
  CMapInfoObject*& label = m_Labels[index];
  if (label == nullptr)
  {
    label = CreateMapInfo(CString(TEXT_TYPE), 0);
    if (label == nullptr)
      return;
    // The label gets the translation of its arrow, because the path it follows is given in the
    // arrow's own frame.
    label->SetLocalMatrix(arrow->GetLocalMatrix());
    label->SetSelected(arrow->IsSelected());
  }
  // A copy, since the points may be reversed for the text while the arrow has to keep its
  // direction.
  std::vector<CPoint<float>> path = arrow->GetPath();
  if (path.empty())
    return;
  // Taken before a possible reversal, so the anchor is the start of the arrow even when the text
  // runs the other way.
  const CPoint<float> first = path.front();
  const bool reversed = ReverseIfLeftward(path);
  // The text starts at path index 5, counted from the join index if the arrow has one: join index
  // 3 gives 8, and a negative one, meaning no join, gives 5. On a reversed path the join index no
  // longer fits the order of the points and is left out.
  const int32_t start = reversed ? 5 : (arrow->GetJoinIndex() < 0 ? 5 : arrow->GetJoinIndex() + 5);
  label->SetText(first.x, first.y, text, arrow->GetFont(), arrow->GetTypeScale(), &path, start);
}

void CBattlePlan::SetArrowLabel(CBattleArrow* arrow, const CString& text)
{
  const auto found = std::find(m_Arrows.begin(), m_Arrows.end(), arrow);
  if (found == m_Arrows.end())
    return;
  const size_t index = static_cast<size_t>(found - m_Arrows.begin());
  // An empty text removes the label object and leaves its slot null; the slot itself must stay to
  // keep the later indices right. If there was no label, the plan is not marked as changed.
  if (text.IsEmpty())
  {
    if (m_Labels[index] == nullptr)
      return;
    DeleteObject(m_Labels[index]);
    m_Labels[index] = nullptr;
    m_Changed = true;
    return;
  }
  LayLabel(index, text);
  m_Changed = true;
}

// An empty result stands for an arrow without a label as well as for one that is not in the plan,
// which suits records, where an empty text means no label.
CString CBattlePlan::GetArrowLabel(const CBattleArrow* arrow) const
{
  const auto found = std::find(m_Arrows.begin(), m_Arrows.end(), arrow);
  if (found == m_Arrows.end())
    return CString();
  const CMapInfoObject* label = m_Labels[static_cast<size_t>(found - m_Arrows.begin())];
  return label != nullptr ? label->GetText() : CString();
}

void CBattlePlan::WriteMembers(ScriptWriter& writer, bool fromObjects) const
{
  // A plan holds its drawings either as records or as objects, never both: what it holds is written.
  static_cast<void>(fromObjects);
  // A temporary plan brings both forms down to records, so the writing below needs one path only.
  // This plan stays untouched, as the const method requires.
  CBattlePlan collected;
  collected.CopyFrom(*this);
  const std::vector<SBattlePlanStroke>& arrows = collected.m_ArrowRecords;
  const std::vector<SBattlePlanStroke>& borders = collected.m_BorderRecords;
  const std::vector<SBattlePlanSymbol>& icons = collected.m_IconRecords;
  const std::vector<SBattlePlanSymbol>& texts = collected.m_TextRecords;
  writer.WriteMember(KEYWORD_TITLE, m_Name);
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Country);
  // The only optional member, and the only one CReadSequence can do without.
  if (m_WriteVisibility)
    writer.WriteMember(KEYWORD_VISIBILITY, m_Visible);
  writer.WriteMember(KEYWORD_ARROWS_COUNT, static_cast<int32_t>(arrows.size()));
  WriteStrokes(writer, arrows);
  writer.WriteMember(KEYWORD_ICONS_COUNT, static_cast<int32_t>(icons.size()));
  // The lists are left out for a count of zero, as the reader then queues no places for them; an
  // extra member here would shift all that follow.
  if (!icons.empty())
  {
    WriteSymbolPlaces(writer, icons);
    WriteStringList(writer, KEYWORD_TYPE, Collect(icons, &SBattlePlanSymbol::textOrType));
    WriteIntList(writer, KEYWORD_COLOR, Collect(icons, &SBattlePlanSymbol::colour));
    WriteThousandthsList(writer, KEYWORD_ROTATION, Collect(icons, &SBattlePlanSymbol::rotation));
  }
  writer.WriteMember(KEYWORD_TEXTS_COUNT, static_cast<int32_t>(texts.size()));
  if (!texts.empty())
  {
    WriteSymbolPlaces(writer, texts);
    for (const SBattlePlanSymbol& text : texts)
      writer.WriteMember(KEYWORD_TEXT, text.textOrType);
    WriteThousandthsList(writer, KEYWORD_SCALE, Collect(texts, &SBattlePlanSymbol::scale));
    WriteThousandthsList(writer, KEYWORD_ROTATION, Collect(texts, &SBattlePlanSymbol::rotation));
  }
  writer.WriteMember(KEYWORD_IS_BATTLE_PLAN_SHARED, m_Shared);
  writer.WriteMember(KEYWORD_BORDERS_COUNT, static_cast<int32_t>(borders.size()));
  WriteStrokes(writer, borders);
}

void CBattlePlan::ReadMembers(ScriptReader& reader)
{
  CReadSequence sequence(*this);
  try
  {
    // The sequence outlives the calls and carries the reading position from member to member, so
    // the callback captures it by reference.
    ReadBlockMembers(reader, [&sequence](ScriptReader& in, const ScriptToken& key) { sequence.Take(in, key.GetType()); });
  }
  catch (const CTooManyRecords& refusal)
  {
    // Drops the drawings read up to the bad count, so that no half-filled plan remains. The name
    // and country already read are kept, and the plan is marked as invalid.
    Clear();
    m_Valid = false;
    KLOG_AT("battleplan", __LINE__, LOG_ERROR) << "Failed to read battle plan! " << refusal.what() << std::endl;
  }
  m_Changed = true;
  // Undoes the state LoadHeader leaves behind: the members are now in memory, and the path to
  // fetch them from is no longer needed.
  m_Current = true;
  m_FilePath = CString();
}

// Reads just the title and country, so that a plan can be listed without its drawings. The path is
// remembered and m_Current set to false to show that the rest has not been read. Both members must
// be present and filled, title first, or the plan becomes invalid.
void CBattlePlan::LoadHeader(const CString& path)
{
  try
  {
    ScriptReader reader(new TextLexer(path), CString(ScriptReader::FALLBACK_FILE_NAME), true);
    bool titled = false;
    bool owned = false;
    bool more = reader.NextToken();
    // A false result alone does not mean an empty file, as a key may still have been read with it;
    // only without a key is there nothing to look at.
    if (!more && reader.GetKeyToken().IsType(TOKEN_NONE))
    {
      m_Valid = false;
      return;
    }
    if (reader.GetKeyToken().GetType() == KEYWORD_TITLE)
    {
      reader.ReadString(m_Name);
      titled = !m_Name.IsEmpty();
      // Moves on only if there is more to read. Otherwise the key remains the title, the test for
      // the country fails and the plan is refused.
      if (more)
        more = reader.NextToken();
    }
    if (reader.GetKeyToken().GetType() == KEYWORD_COUNTRY)
    {
      ReadCountryMember(reader, m_Country);
      owned = !m_Country.IsNull();
    }
    if (titled && owned)
    {
      m_Current = false;
      m_FilePath = path;
    }
    else
      m_Valid = false;
  }
  catch (const CException& exception)
  {
    m_Valid = false;
    LogFileFailure("Failed to read battle plan header! ", exception);
  }
}

// Failures of the file or the script end here and are logged, so the caller sees no exception. A
// record count out of range is dealt with earlier, in ReadMembers.
void CBattlePlan::LoadFromFile(const CString& path)
{
  try
  {
    ScriptReader reader(new TextLexer(path), CString(ScriptReader::FALLBACK_FILE_NAME), true);
    ReadMembers(reader);
  }
  catch (const CException& exception)
  {
    LogFileFailure("Failed to read battle plan! ", exception);
  }
}

// A failure is only logged; the caller gets no sign of it.
void CBattlePlan::SaveToFile(const CString& path, bool fromObjects) const
{
  try
  {
    ScriptWriter writer(new VirtualFile(path, FileStream::TYPE_TEXT, true), true);
    WriteMembers(writer, fromObjects);
  }
  catch (const CException& exception)
  {
    LogFileFailure("Failed to write battle plan! ", exception);
  }
}
