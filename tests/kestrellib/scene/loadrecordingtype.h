// Test helper: an object type of the description files that records its loads, unloads, mesh parts and
// deletion as "load <name>" and so on, and the reading of description text with it.
#pragma once

#include "scene/graphics.h"
#include "scene/objecttype.h"
#include "script/keywords.h"
#include "support/scriptio.h"

#include <string>
#include <vector>

class CLoadRecordingType : public C3dObjectType
{
public:
  explicit CLoadRecordingType(std::vector<std::string>* calls) : m_Calls(calls) {}
  ~CLoadRecordingType() override { Record("delete"); }
  void Load(CGraphics*) override { Record("load"); }
  void Unload(CGraphics*) override { Record("unload"); }
  void AddParts(CPartList&) override { Record("parts"); }

private:
  void Record(const char* what) { m_Calls->push_back(std::string(what) + " " + GetName().GetCharPtr()); }
  std::vector<std::string>* m_Calls;
};

// The recording type made for "spriteType", then the text read into the graphics object.
inline void ReadRecordingTypes(CGraphics& graphics, std::vector<std::string>& calls, const std::string& text)
{
  BuildKeywordTable();
  graphics.RegisterElement(KEYWORD_SPRITETYPE, [&calls] { return new CLoadRecordingType(&calls); });
  auto reader = MakeReader(text, false, "interface/test.gfx");
  graphics.ReadFile(*reader);
}

// Object types of each load type: "front" FRONTEND, "game" INGAME, "any" without one.
inline constexpr const char* TYPES_BY_LOAD_TYPE =
    "objectTypes = { spriteType = { name = \"front\" loadType = \"FRONTEND\" }\n"
    "spriteType = { name = \"game\" loadType = \"INGAME\" }\nspriteType = { name = \"any\" } }\n";
