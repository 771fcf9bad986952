/*
 * Reads the drawing tools' icons and options from a script file and keeps them in four lists:
 * colours, arrows, borders and icons. Load fills the lists through ReadToolBlock, which makes each
 * option in the list's own class, lets it read its members and numbers it by position.
 * RegisterColors copies the colours into the shared ArrowColorList, so it has to run after Load.
 * Lookups go by tool number through OptionsOf and answer null or zero for a tool without a list.
 */
#include "orders/battleplantools.h"

#include "files/virtualfilesystem.h"
#include "gfx/color.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"

namespace
{
// GetToolIcon returns a reference, so its empty answer needs an object that outlives the call.
const CString NO_ICON;

// Option is the concrete class to create, while the list holds only base pointers. Load pairs each
// list with a single class, and the cast in RegisterColors relies on that.
template <class Option>
void ReadToolBlock(ScriptReader& reader, CString& icon, std::vector<std::unique_ptr<CBattlePlanToolOption>>& options)
{
  ReadBlockMembers(reader, [&icon, &options](ScriptReader& in, const ScriptToken& key)
  {
    if (key.GetType() == KEYWORD_ICON)
      in.ReadString(icon);
    else if (key.GetType() == KEYWORD_OPTION && in.GetValueToken().IsType(TOKEN_OPEN_BLOCK))
    {
      auto option = std::make_unique<Option>();
      in.ReadObject(*option);
      // The size is taken before the option is added, so the index equals its position: a block of
      // three options gives 0, 1 and 2, and a repeated block goes on at 3.
      option->SetIndex(static_cast<int32_t>(options.size()));
      options.push_back(std::move(option));
    }
    // Other members with a plain value are passed over; a block the reader leaves is skipped whole.
  });
}
} // namespace

void CBattlePlanToolOption::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_NAME)
    reader.ReadString(m_Name);
  else
    CPersistent::ReadMember(reader, key);
}

void CBattlePlanToolColorOption::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_RED: reader.ReadFixedPoint(m_Red); break;
  case KEYWORD_GREEN: reader.ReadFixedPoint(m_Green); break;
  case KEYWORD_BLUE: reader.ReadFixedPoint(m_Blue); break;
  default: CBattlePlanToolOption::ReadMember(reader, key); break;
  }
}

template <int32_t kind> void TBattlePlanToolTypeOption<kind>::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_TYPE)
    reader.ReadString(m_Type);
  else
    CBattlePlanToolOption::ReadMember(reader, key);
}

// The body of ReadMember is in this source file, so each kind used elsewhere has to be
// instantiated here; a new kind without its own line would fail to link.
template class TBattlePlanToolTypeOption<CBattlePlanToolOption::KIND_ARROW>;
template class TBattlePlanToolTypeOption<CBattlePlanToolOption::KIND_BORDER>;
template class TBattlePlanToolTypeOption<CBattlePlanToolOption::KIND_ICONS>;

CBattlePlanToolSettings::~CBattlePlanToolSettings() = default;

bool CBattlePlanToolSettings::Load(const CString& path)
{
  if (!VirtualFileSystem::Exists(path))
    return false;
  ScriptReader reader(new TextLexer(path), CString(ScriptReader::FALLBACK_FILE_NAME), true);
  ReadFileMembers(reader, [this](ScriptReader& in, const ScriptToken& key)
  {
    switch (key.GetType())
    {
    case KEYWORD_TOOL_COLOR: ReadToolBlock<CBattlePlanToolColorOption>(in, m_ColorIcon, m_ColorOptions); break;
    case KEYWORD_TOOL_ARROW: ReadToolBlock<CBattlePlanToolArrowOption>(in, m_ArrowIcon, m_ArrowOptions); break;
    case KEYWORD_TOOL_BORDERS: ReadToolBlock<CBattlePlanToolBorderOption>(in, m_BorderIcon, m_BorderOptions); break;
    case KEYWORD_TOOL_ICONS: ReadToolBlock<CBattlePlanToolIconsOption>(in, m_IconIcon, m_IconOptions); break;
    default: in.SkipValue(); break;
    }
  });
  return true;
}

void CBattlePlanToolSettings::RegisterColors() const
{
  // Without this, a second call would append behind the old colours, and a drawing's colour index
  // would still pick from the old ones.
  ArrowColorList::Clear();
  for (const std::unique_ptr<CBattlePlanToolOption>& option : m_ColorOptions)
  {
    const auto& colour = static_cast<const CBattlePlanToolColorOption&>(*option);
    // The raw value counts thousandths: a red of 0.25 is held as 250 and becomes 0.25f. Alpha is
    // fixed at opaque.
    ArrowColorList::Add(CColor(static_cast<float>(colour.GetRed().GetRaw()) / 1000.0f,
                               static_cast<float>(colour.GetGreen().GetRaw()) / 1000.0f,
                               static_cast<float>(colour.GetBlue().GetRaw()) / 1000.0f, 1.0f));
  }
}

const std::vector<std::unique_ptr<CBattlePlanToolOption>>* CBattlePlanToolSettings::OptionsOf(int32_t tool) const
{
  switch (tool)
  {
  case TOOL_ARROWS: return &m_ArrowOptions;
  case TOOL_BORDERS: return &m_BorderOptions;
  case TOOL_ICONS: return &m_IconOptions;
  case TOOL_COLORS: return &m_ColorOptions;
  default: return nullptr;
  }
}

int32_t CBattlePlanToolSettings::GetOptionCount(int32_t tool) const
{
  const auto* options = OptionsOf(tool);
  return options != nullptr ? static_cast<int32_t>(options->size()) : 0;
}

const CBattlePlanToolOption* CBattlePlanToolSettings::GetOption(int32_t tool, int32_t index) const
{
  const auto* options = OptionsOf(tool);
  if (options == nullptr || index < 0 || static_cast<size_t>(index) >= options->size())
    return nullptr;
  return (*options)[static_cast<size_t>(index)].get();
}

const CBattlePlanToolOption* CBattlePlanToolSettings::GetCurrentOption() const
{
  return GetOption(m_Tool, GetSelectedOption(m_Tool));
}

const CString& CBattlePlanToolSettings::GetToolIcon(int32_t tool) const
{
  switch (tool)
  {
  case TOOL_ARROWS: return m_ArrowIcon;
  case TOOL_BORDERS: return m_BorderIcon;
  case TOOL_ICONS: return m_IconIcon;
  case TOOL_COLORS: return m_ColorIcon;
  default: return NO_ICON;
  }
}

int32_t CBattlePlanToolSettings::GetSelectedOption(int32_t tool) const
{
  return tool >= 0 && tool < TOOL_COUNT ? m_SelectedOptions[static_cast<size_t>(tool)] : 0;
}

// The index is stored without a look at the tool's list; GetOption answers null for one past the
// end, such as 4 with three options. A tool number outside the array changes nothing.
void CBattlePlanToolSettings::SetSelectedOption(int32_t tool, int32_t index)
{
  if (tool >= 0 && tool < TOOL_COUNT)
    m_SelectedOptions[static_cast<size_t>(tool)] = index;
}
