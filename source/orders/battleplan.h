// CBattlePlan: a country's named drawing over the map (arrows with their labels, borders, icons and free texts),
// shared with its allies or not. It is read, sent and saved as plain records, in one fixed sequence of members
// that plan files, save games and the plan commands all use; in play on a machine that draws, its arrows and
// borders are battle arrows and its icons, free texts and arrow labels map-info objects, all in a scene of its
// own. Drawing operations take the map offset (the map camera's position) with every point: an object keeps the
// offset of its start as its translation and its points relative to it.
#pragma once

#include "core/list.h"
#include "core/point.h"
#include "core/string.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBattleArrow;
class CGraphicalObject;
class CGraphics;
class CInGameIdler;
class CMapInfoObject;
class CScene;
class ScriptReader;
class ScriptWriter;

// One arrow or border: its control points relative to its translation.
struct SBattlePlanStroke
{
  std::vector<CPoint<float>> points;
  // The object type name ("ba_1", "ba_1c", ...).
  CString type;
  int32_t colour = 0;
  float translationX = 0.0f;
  float translationZ = 0.0f;
  // The label; always empty for borders.
  CString text;
  // The last control point taken over from another arrow, -1 for an arrow drawn on its own.
  int32_t branchIndex = -1;

  bool operator==(const SBattlePlanStroke&) const = default;
};

// One icon or free text.
struct SBattlePlanSymbol
{
  float x = 0.0f;
  float y = 0.0f;
  // An icon's object type name, a free text's text.
  CString textOrType;
  // An icon's colour index; a free text's scale.
  int32_t colour = 0;
  float scale = 0.0f;
  float rotation = 0.0f;
  float translationX = 0.0f;
  float translationZ = 0.0f;

  bool operator==(const SBattlePlanSymbol&) const = default;
};

class CBattlePlan
{
public:
  // Plan lists are bounded: a count above this in a file, a save or a command refuses the plan.
  static constexpr int32_t MAX_RECORDS = 65536;

  explicit CBattlePlan(CInGameIdler* idler = nullptr);
  CBattlePlan(const CBattlePlan&) = delete;
  CBattlePlan& operator=(const CBattlePlan&) = delete;
  ~CBattlePlan();

  void SetIdler(CInGameIdler* idler) { m_Idler = idler; }
  CInGameIdler* GetIdler() const { return m_Idler; }
  const CString& GetName() const { return m_Name; }
  // Also marks the plan changed.
  void SetName(const CString& name);
  const CCountryTag& GetCountry() const { return m_Country; }
  void SetCountry(const CCountryTag& country) { m_Country = country; }
  bool IsVisible() const { return m_Visible; }
  void SetVisible(bool visible) { m_Visible = visible; }
  // "visibility" is written only while set (save games set it around their write).
  void SetWriteVisibility(bool write) { m_WriteVisibility = write; }
  // False for an entry that stands for a plan file of which only the header was read.
  bool IsCurrent() const { return m_Current; }
  void SetCurrent(bool current) { m_Current = current; }
  const CString& GetFilePath() const { return m_FilePath; }
  void SetFilePath(const CString& path) { m_FilePath = path; }
  // Cleared by a header that cannot be read, or a plan refused for its counts.
  bool IsValid() const { return m_Valid; }
  bool IsChanged() const { return m_Changed; }
  void SetChanged(bool changed) { m_Changed = changed; }
  bool IsShared() const { return m_Shared; }
  // Changed exactly when the flag changes; setting the flag it has clears changed.
  void SetShared(bool shared);
  // The owner's allies while shared; none otherwise.
  CList<CCountryTag> GetSharedAllies() const;
  // Shared, and a country of the tag's index is among the owner's allies.
  bool IsSharedWith(const CCountryTag& country) const;
  // Nothing drawn and nothing recorded: the filler of a position no plan reached yet.
  bool IsEmpty() const;

  std::vector<SBattlePlanStroke>& GetArrowRecords() { return m_ArrowRecords; }
  const std::vector<SBattlePlanStroke>& GetArrowRecords() const { return m_ArrowRecords; }
  std::vector<SBattlePlanStroke>& GetBorderRecords() { return m_BorderRecords; }
  const std::vector<SBattlePlanStroke>& GetBorderRecords() const { return m_BorderRecords; }
  std::vector<SBattlePlanSymbol>& GetIconRecords() { return m_IconRecords; }
  const std::vector<SBattlePlanSymbol>& GetIconRecords() const { return m_IconRecords; }
  std::vector<SBattlePlanSymbol>& GetTextRecords() { return m_TextRecords; }
  const std::vector<SBattlePlanSymbol>& GetTextRecords() const { return m_TextRecords; }
  bool HasRecords() const;

  // The drawn objects, in the plan's scene: finished arrows, borders, one label entry per arrow (null for none),
  // icons and free texts in placing order.
  const std::vector<CBattleArrow*>& GetArrows() const { return m_Arrows; }
  const std::vector<CBattleArrow*>& GetBorders() const { return m_Borders; }
  const std::vector<CMapInfoObject*>& GetLabels() const { return m_Labels; }
  const std::vector<CMapInfoObject*>& GetSymbols() const { return m_Symbols; }
  // Null until objects are built.
  CScene* GetScene() const { return m_Scene.get(); }
  // The graphics object the drawn objects come from: the one given last, else the process's while the
  // controller has graphics; null in a game without drawing (the plan then keeps records only).
  CGraphics* GetGraphics() const;
  void SetGraphics(CGraphics* graphics) { m_Graphics = graphics; }
  // The records become objects, each placed at its translation, strokes and icons in their colour's layer; the
  // records are emptied and changed is set. Nothing happens without graphics, or when a record names a type the
  // graphics object lacks (the records stay).
  void BuildObjects();
  void BuildObjects(CGraphics* graphics);
  // The visible plan's objects placed in a view that lies at the map offset (its drawings keep map places) and
  // queued for CBattleArrow::RenderAll and CMapInfoObject::RenderAll.
  void QueueForDrawing(const CPoint<float>& mapOffset = {0.0f, 0.0f});

  // --- Drawing (each begin deselects everything first) ---
  void BeginArrow(const CPoint<float>& point, const CPoint<float>& offset, bool attach, const CString& type,
                  int32_t colour);
  void AddArrowPoint(const CPoint<float>& point, const CPoint<float>& offset);
  // Smoothed, appended with an empty label entry and left selected.
  void FinishArrow();
  bool IsDrawingArrow() const { return m_DrawingArrow != nullptr; }
  void BeginBorder(const CPoint<float>& point, const CPoint<float>& offset, const CString& type, int32_t colour);
  void AddBorderPoint(const CPoint<float>& point, const CPoint<float>& offset);
  void FinishBorder();
  bool IsDrawingBorder() const { return m_DrawingBorder != nullptr; }
  void BeginIcon(const CString& type, int32_t colour);
  void MoveIcon(const CPoint<float>& position, const CPoint<float>& offset, float rotation);
  void FinishIcon();
  void CancelIcon();
  bool IsPlacingIcon() const { return m_PlacingIcon != nullptr; }
  // Empty when no icon is being placed.
  CString GetPlacingIconType() const;
  void BeginText();
  void MoveText(const CPoint<float>& position, const CPoint<float>& offset, float scale, const CString& text,
                float rotation);
  void FinishText();
  void CancelText();
  bool IsPlacingText() const { return m_PlacingText != nullptr; }

  // --- Selection and editing ---
  void DeselectAll();
  // Adds to the selection what lies under the map point: the first symbol within its reach, else the arrow
  // with the nearest first point within reach (and its label), else such a border.
  void SelectAt(const CPoint<float>& point, float zoom, const CPoint<float>& offset);
  void GetSelectedArrows(std::vector<CBattleArrow*>& out) const;
  void GetSelectedBorders(std::vector<CBattleArrow*>& out) const;
  void GetSelectedIcons(std::vector<CMapInfoObject*>& out) const;
  void GetSelectedTexts(std::vector<CMapInfoObject*>& out) const;
  CMapInfoObject* GetFirstSelectedIcon() const;
  CMapInfoObject* GetFirstSelectedText() const;
  int32_t CountSelectedTexts() const;
  // Objects not in the plan are left alone.
  void RemoveArrow(CBattleArrow* arrow);
  void RemoveBorder(CBattleArrow* border);
  void RemoveSymbol(CMapInfoObject* symbol);
  // The arrow's label laid along its path so that it never reads upside down; an empty text removes it.
  void SetArrowLabel(CBattleArrow* arrow, const CString& text);
  CString GetArrowLabel(const CBattleArrow* arrow) const;
  // Reverses points that run more leftward (x falling) than not, by segment length; three points at least.
  static bool ReverseIfLeftward(std::vector<CPoint<float>>& points);

  // The objects deleted and the records emptied; changed.
  void Clear();
  // This plan's records become copies of the other's, its arrows and borders collected from the other's objects
  // when it has them; name, country and flags stay.
  void CopyFrom(const CBattlePlan& other);

  // The members in their one order. fromObjects: a plan in play writes what it holds, without changing it.
  void WriteMembers(ScriptWriter& writer, bool fromObjects) const;
  // The members in their one order, a member out of place passed over; then changed and current, no file path.
  // A count above MAX_RECORDS refuses the plan (invalid, "Failed to read battle plan! " on "Error").
  void ReadMembers(ScriptReader& reader);
  // The title and the country of a plan file: a file entry (not current, the path kept) when both are there
  // and known, else invalid.
  void LoadHeader(const CString& path);
  // The whole file; what was read stays when it breaks off.
  void LoadFromFile(const CString& path);
  // The plan in text form, in place of the file.
  void SaveToFile(const CString& path, bool fromObjects) const;

private:
  // One member handed to the reading sequence; answers whether the sequence has taken its last place.
  class CReadSequence;

  CInGameIdler* m_Idler;
  bool m_Visible = false;
  bool m_WriteVisibility = false;
  CString m_Name = CString("?");
  bool m_Current = true;
  CString m_FilePath;
  bool m_Valid = true;
  CCountryTag m_Country;
  bool m_Changed = true;
  bool m_Shared = false;
  std::vector<SBattlePlanStroke> m_ArrowRecords;
  std::vector<SBattlePlanStroke> m_BorderRecords;
  std::vector<SBattlePlanSymbol> m_IconRecords;
  std::vector<SBattlePlanSymbol> m_TextRecords;
  // The scene, the objects' creation and their removal from the scene and the lists.
  CScene& Scene();
  CBattleArrow* CreateArrow(const CString& type, int32_t colour, const CPoint<float>& offset);
  CMapInfoObject* CreateMapInfo(const CString& type, int32_t colour);
  void DeleteObject(CGraphicalObject* object);
  // The label object of the arrow at the index laid out along its path from the start the label rule gives.
  void LayLabel(size_t index, const CString& text);

  CGraphics* m_Graphics = nullptr;
  std::unique_ptr<CScene> m_Scene;
  CBattleArrow* m_DrawingArrow = nullptr;
  CBattleArrow* m_DrawingBorder = nullptr;
  CMapInfoObject* m_PlacingIcon = nullptr;
  CMapInfoObject* m_PlacingText = nullptr;
  std::vector<CBattleArrow*> m_Arrows;
  std::vector<CBattleArrow*> m_Borders;
  std::vector<CMapInfoObject*> m_Labels;
  std::vector<CMapInfoObject*> m_Symbols;
};
