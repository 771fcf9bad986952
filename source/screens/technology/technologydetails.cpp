// The technology screen's details panel, "tech_details", of the selected technology, and the screen's tooltips: the
// tree entries', the list rows', the panel's elements' and the folder tabs' labels'.
#include "screens/technology/technologyview.h"

#include "config/defines.h"
#include "config/directorysettings.h"
#include "country/country.h"
#include "economy/goodspool.h"
#include "files/virtualfilesystem.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/picturesprite.h"
#include "gui/textbox.h"
#include "modifier/staticmodifier.h"
#include "scene/graphics.h"
#include "screens/chatlines.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/technology/currentresearchentry.h"
#include "screens/technology/techgoalentry.h"
#include "screens/technology/techitems.h"
#include "screens/technology/techtreeentry.h"
#include "technology/investmentinitialcost.h"
#include "technology/researchaioptions.h"
#include "technology/researchgoals.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "technology/technologytexts.h"
#include "text/localisedtext.h"

#include <memory>
#include <vector>
#include <string>

namespace
{
CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

CString Number(int64_t value) { return CString(std::to_string(value).c_str()); }

// The rows and the probe that measures line breaks in ShowDetails use this same template. Giving
// them different ones would wrap the text for a box it is not shown in.
constexpr const char* EFFECT_ROW = "detail_entry";
constexpr int32_t EFFECT_ROW_WIDTH = 180;

SToolTipText Tip(const CString& title)
{
  SToolTipText tip;
  tip.title = title;
  return tip;
}

// A row of the effects list showing the line, as wide as the panel allows and as high as its text.
std::unique_ptr<CStandardlistboxItem> EffectRow(CGui* gui, const CString& line)
{
  auto row = std::make_unique<CStandardlistboxItem>(gui, 0, EFFECT_ROW);
  if (CFixedWindow* window = row->GetWindow())
  {
    SetElementText(window, "text", line);
    // The height is read after the text is set, since it depends on the text. Without a "text" box
    // the window keeps its own height and takes only the fixed width.
    const CTextBox* text = window->GetInstantTextBox("text");
    window->SetWindowSize(PackPosition(EFFECT_ROW_WIDTH, text != nullptr ? text->GetHeight() : window->GetSize().y));
  }
  return row;
}
} // namespace

void CTechnologyView::ShowDetails(const CTechnology* technology)
{
  // The selection is stored before any check, so it changes even when the panel is missing or
  // there is no country. Update, OnStartClicked and GetToolTip read it later; passing null clears
  // it and hides the panel.
  m_Selected = technology;
  CFixedWindow* details = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("tech_details") : nullptr;
  const CCountry* country = GetCountry();
  if (details == nullptr)
    return;
  if (technology == nullptr || country == nullptr)
  {
    details->Hide();
    return;
  }
  details->Show();
  const CTechnologyStatus& status = country->GetTechnologyStatus();
  const int32_t level = status.GetLevel(technology->GetIndex());
  if (CIcon* photo = details->GetIcon("photo"))
  {
    // The country's picture of the technology, else the generic one; a mod's copy first.
    const CDirectorySettings* directories = GetDirectorySettings();
    const auto resolve = [directories](const CString& file)
    { return directories != nullptr ? directories->ResolvePath(DATA_GFX, file) : "gfx/" + file; };
    // For the tag "GER" and the key "radar" this asks for "pictures/tech/GER_radar.tga", and the
    // next step falls back to "pictures/tech/radar.tga". Only the first file is tested here;
    // "GFX_no_tech_image" is passed along as the substitute for the second.
    CString path = resolve("pictures/tech/" + CString(country->GetCountryTag().GetTag()) + "_" + technology->GetKey() + ".tga");
    if (!VirtualFileSystem::Exists(path))
      path = resolve("pictures/tech/" + technology->GetKey() + ".tga");
    // The icon keeps its scale; the new picture takes it.
    if (ShowIconPicture(photo, path, "GFX_no_tech_image", g_Graphics))
      photo->Scale(1.0f);
    photo->Show();
  }
  // Several levels: the level the next research gives.
  SetElementText(details, "name",
                 GetTechnologyName(*technology, country->GetCountryTag(), technology->IsMultilevel() ? level + 1 : level));
  if (CGuiListbox* categories = details->GetListbox("input_box"))
  {
    // The panel is reused from one technology to the next, so the former one's items go before the
    // new ones are added. The goods and the effects below are treated the same way.
    categories->DeleteAllItems();
    AddCategoryItems(*categories, GetController(), *technology, false);
    categories->Show();
  }
  if (CGuiListbox* goods = details->GetListbox("initial_box"))
  {
    goods->DeleteAllItems();
    AddInitialGoodsItems(*goods, GetController(), *technology);
    goods->Show();
  }
  SetElementText(details, "time", ResearchTimeText(status, *technology));
  LocalisedText cost = GetText(TEXT_TAG, "TDET_RESEARCH_COST");
  // The running cost is taken at the present level, while the money part of the initial cost does
  // not depend on the level. The other initial goods are in the "initial_box" list.
  cost.SetArgument("NUM", CString("$") + CString(ShownResearchCost(*country, *technology, level), 0));
  cost.SetArgument("INIT",
                   CString("$") + CString(technology->GetInitialCost().GetAmount(CInvestmentInitialCost::MONEY), 0));
  SetElementText(details, "cost", cost.ToString(GetDisplayGrammar()));
  ShowElement(FindElement(*details, "time"), true);
  ShowElement(FindElement(*details, "cost"), true);
  // A technology of several levels is described at the next one: level 3 tells of level 4. One of
  // a single level is described at level 1 whether it has been researched or not, although its
  // name above takes the actual level, 0 or 1.
  const int32_t described = technology->IsMultilevel() ? level + 1 : 1;
  SetElementText(details, "desc", GetTechnologyDescription(*technology, country->GetCountryTag(), described));
  CGuiListbox* effects = details->GetListbox("effects");
  if (effects == nullptr)
    return;
  effects->DeleteAllItems();
  // What the level described gives, as the tree's tooltip tells it: one level further would count the statistics
  // twice for a technology of one level and leave out the units and buildings it enables.
  CString text = GetEnablesText(*technology, country->GetCountryTag(), described);
  // A level without a modifier adds nothing, and the text is then only what the level enables.
  if (const CStaticModifier* modifier = technology->GetLevelModifier(described))
    text += CString("\n") + modifier->BuildFullTooltip();
  CGui* gui = GetController() != nullptr ? GetController()->GetGui() : nullptr;
  // Broken where a row's "text" box would break it (its font, its maximum width), then at the line breaks.
  CStandardlistboxItem probe(gui, 0, EFFECT_ROW);
  const CTextBox* box = probe.GetWindow() != nullptr ? probe.GetWindow()->GetInstantTextBox("text") : nullptr;
  // The font is looked up by the name the probe's box uses. If the probe has no window or box, or
  // the graphics or the font are missing, the text is split at its line breaks alone.
  CFont* font = box != nullptr && g_Graphics != nullptr ? g_Graphics->FindFont(box->GetFontName()) : nullptr;
  std::vector<CString> lines;
  if (font != nullptr)
    for (const CString& wrapped : WrapToWidth(font, box->GetMaxWidth(), text))
      for (const CString& line : wrapped.Split('\n'))
        lines.push_back(line);
  else
    lines = text.Split('\n');
  // Empty lines and single characters (a lone bullet) make no row.
  for (const CString& line : lines)
    if (line.GetLength() >= 2)
      effects->AddItem(EffectRow(gui, line), false);
  // One layout pass after the last row is in, when all the heights are known.
  effects->Relayout();
}

// Looks for the element's owner in a fixed order: tree entries, rows of the open tab, details
// panel, folder labels. The first owner found answers, even with an empty tip, and the later
// places are not asked. An element that nobody owns ends with an empty tip.
SToolTipText CTechnologyView::GetToolTip(CGuiObject* element)
{
  const CCountry* country = GetCountry();
  CFixedWindow* window = GetMainWindow();
  if (element == nullptr || country == nullptr || window == nullptr)
    return SToolTipText();
  for (const std::unique_ptr<CTechTreeEntry>& entry : m_TreeEntries)
    if (entry->OwnsElement(element))
      return entry->GetToolTip(element);
  // A list is searched only while its own tab is open. The cast passes over items of another
  // class, and a row answers for anything inside its window.
  if (CGuiListbox* research = GetResearchList(); research != nullptr && m_CurrentTab == TAB_RESEARCH)
    for (int32_t index = 0; index < research->GetItemCount(); ++index)
      if (const auto* row = dynamic_cast<const CCurrentResearchEntry*>(research->GetItem(index));
          row != nullptr && row->GetWindow() != nullptr && row->GetWindow()->Contains(element))
        return row->GetToolTip(element);
  if (CGuiListbox* goals = GetGoalList(); goals != nullptr && m_CurrentTab == TAB_GOALS)
    for (int32_t index = 0; index < goals->GetItemCount(); ++index)
      if (const auto* row = dynamic_cast<const CTechGoalEntry*>(goals->GetItem(index));
          row != nullptr && row->GetWindow() != nullptr && row->GetWindow()->Contains(element))
        return row->GetToolTip(element);
  CFixedWindow* details = window->GetWindow("tech_details");
  // The panel's contents belong to the selected technology, so without a selection none of them is
  // asked. The start button's tips below rely on this when they read m_Selected.
  if (m_Selected != nullptr && details != nullptr)
  {
    if (const CGuiListbox* categories = details->GetListbox("input_box"))
      for (int32_t index = 0; index < categories->GetItemCount(); ++index)
        if (const auto* item = dynamic_cast<const CEntryForTechCategory*>(categories->GetItem(index));
            item != nullptr && item->GetWindow() != nullptr && item->GetWindow()->Contains(element))
          return item->GetToolTip(element);
    // A goods item answers for its icon and its amount only, while a category item answers for its
    // whole window. Pointing at the rest of a goods item lets the search go on.
    if (const CGuiListbox* goods = details->GetListbox("initial_box"))
      for (int32_t index = 0; index < goods->GetItemCount(); ++index)
        if (const auto* item = dynamic_cast<const CSingleResourceItem*>(goods->GetItem(index));
            item != nullptr && item->OwnsElement(element))
          return item->GetToolTip(element);
    // The element was found not to be null at the top, so a panel without a "time" element, for
    // which FindElement gives null, cannot match by accident. The same holds for "cost" and
    // "difficulty".
    if (element == FindElement(*details, "time"))
      return Tip(Localised("TECH_TIME"));
    if (element == FindElement(*details, "cost"))
      return Tip(Localised("TECH_COST"));
    if (const CGuiListbox* effects = details->GetListbox("effects"); effects != nullptr && effects->Contains(element))
      return Tip(Localised("TECH_EFFECTS_TIP"));
    if (CButton* start = details->GetButton("start"); start != nullptr && element == start)
    {
      // A disabled button has no tip. Returning here also ends the search.
      if (start->IsDisabledState())
        return SToolTipText();
      if (m_CurrentTab == TAB_RESEARCH)
      {
        LocalisedText text = GetText(TEXT_TAG, "START_RESEARCH");
        // The raw value counts thousandths, so 120500 is told as 120 days; the fraction is cut
        // off, not rounded.
        text.SetArgument("DAYS", Number(m_Selected->GetTime().GetRaw() / 1000));
        return Tip(text.ToString(GetDisplayGrammar()));
      }
      if (m_CurrentTab == TAB_GOALS)
      {
        const CCountry* country = GetCountry();
        const CFixedPoint fund =
            country != nullptr ? CResearchAiOptions::Of(country->GetTechnologyStatus()).GetFundPercentage() : CFixedPoint();
        const float dailyMoney = country != nullptr
                                     ? static_cast<float>(country->GetPool(POOL_HOME).Get(GOODS_MONEY).GetRaw()) / 1000.0f
                                     : 0.0f;
        // Only the sign of the product matters, so the percentage is not divided by 100. A fund of
        // 20 per cent and 5.5 money give 110 and pass; a zero fund, or no money, ends in the
        // message about missing money.
        if (!(static_cast<float>(fund.GetRaw()) / 1000.0f * dailyMoney > 0.0f))
          return Tip(Localised("GOAL_NOMONEY"));
        // The chain's technologies still to research, and all of them, counted as the goal's costs count them.
        int32_t open = 0;
        int32_t all = 0;
        const int32_t index = country->GetCountryTag().GetIndex();
        // The two calls are made for the counts they write through their last argument. Both get
        // the same second argument, so that the open steps and the total are counted alike.
        m_Selected->GetOpenRequirementsCost(index, 2, open);
        m_Selected->GetRequirementsCost(index, 2, all);
        LocalisedText text = GetText(TEXT_TAG, "START_GOAL");
        text.SetArgument("NAME", m_Selected->GetName());
        text.SetArgument("STEP", Number(open));
        text.SetArgument("TSTEP", Number(all));
        return Tip(text.ToString(GetDisplayGrammar()));
      }
      return SToolTipText();
    }
    if (element == FindElement(*details, "difficulty"))
      return Tip(Localised("DIFFICULTY_TECH"));
  }
  // A folder tab's label, "techtree_<key>_text", or a tab of that name.
  const std::string name = element->GetName().GetString();
  // A backward search that starts at position 0 can match only there, so this tests whether the
  // name begins with "techtree_".
  if (name.rfind("techtree_", 0) != 0)
    return SToolTipText();
  // The prefix is nine characters long: "techtree_naval_text" becomes "naval_text", and cutting at
  // "_text" leaves the key "naval". That key names the title, and with "_desc" added the
  // description.
  std::string key = name.substr(9);
  if (const size_t text = key.find("_text"); text != std::string::npos)
    key.resize(text);
  SToolTipText tip;
  tip.title = CString("\xA7Y") + Localised(key.c_str()) + "\xA7W\n\n" + Localised((key + "_desc").c_str());
  const CTechnologyStatus& status = country->GetTechnologyStatus();
  for (const CTechnology* technology : CTechnologyDataBase::GetInstance()->GetTechnologies())
  {
    // The folder is recognised by its key. A key that fits no folder lists no technologies, and
    // only the title is left.
    if (technology == nullptr || technology->GetFolder() == nullptr || technology->GetFolder()->GetKey() != key.c_str())
      continue;
    const int32_t level = status.GetLevel(technology->GetIndex());
    const bool researching = IsResearching(*country, *technology);
    // Green marks the highest level reached, and yellow a further level being researched. What is
    // not being researched is white when it may be and red when it may not. A first level in
    // progress, at level 0, matches no case and gets no colour code, so it keeps the white that
    // the line before ended with.
    const char* colour = "";
    if (level > 0 && level == technology->GetMaxLevel())
      colour = "\xA7G";
    else if (level > 0 && researching)
      colour = "\xA7Y";
    else if (!researching)
      colour = technology->CanResearch(country->GetCountryTag()) ? "\xA7W" : "\xA7R";
    tip.text += CString(colour) + technology->GetName() + "\xA7W\n";
  }
  return tip;
}
