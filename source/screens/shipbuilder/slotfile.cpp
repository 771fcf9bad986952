/*
 * Saves a ship design's slots as script text and reads them back into a design. Writing sends each
 * slot's own text to a file; reading runs the file through the script reader, whose member
 * callback fills the slots in order and then fits each one to what the country can build. The
 * design is changed in place, so a read that fails midway keeps the slots filled so far. File and
 * parse exceptions end here as one log line and a false result.
 */
#include "screens/shipbuilder/slotfile.h"

#include "core/byteblob.h"
#include "core/exception.h"
#include "core/log.h"
#include "country/country.h"
#include "files/memoryfile.h"
#include "files/virtualfilesystem.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/persistent.h"
#include "script/scriptreader.h"
#include "technology/technologystatus.h"
#include "types/countrytag.h"
#include "unit/model.h"
#include "unit/subunitdefinition.h"

#include <memory>
#include <string>

namespace
{
// Reads the name and hands each "slotdata" block to the next slot of the design; blocks beyond its slots are
// passed over.
class CSlotFileReader : public CPersistent
{
public:
  CSlotFileReader(const CCountry& country, CHistoricalModel& design) : m_Country(country), m_Design(design) {}

  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (key == KEYWORD_NAME)
    {
      reader.ReadString(m_Name);
      return;
    }
    // The bound is tested before the index is used: with three slots, a fourth block fails it and
    // goes to the base class instead.
    if (key == KEYWORD_SLOTDATA && m_Next < m_Design.GetSlots().size())
    {
      // The index moves on even if Fit empties the slot, so the next block still meets its own
      // slot.
      CSlotData& slot = *m_Design.GetSlots()[m_Next++];
      reader.ReadObject(slot);
      // Runs after the object is read, because it judges the component and level that the block
      // has just set.
      Fit(slot);
      return;
    }
    CPersistent::ReadMember(reader, key);
  }
  const CString& GetName() const { return m_Name; }

private:
  // What the country cannot build goes; a model it has not reached becomes its current one.
  void Fit(CSlotData& slot) const
  {
    const CSubUnitDefinition* component = slot.GetComponent();
    if (component == nullptr)
      return;
    if (!m_Country.GetTechnologyStatus().IsSubUnitAvailable(component->GetIndex()))
    {
      slot.SetComponent(nullptr);
      slot.SetLevel(0);
      return;
    }
    const CHistoricalModelList* models = m_Country.GetUnitTypeModels(component->GetIndex());
    const CHistoricalModel* current = models != nullptr ? models->GetCurrentModel() : nullptr;
    // With a current model of index 3, level 5 becomes 3, and level 2 stays unless the list has no
    // model 2, when it also becomes 3. Without a current model the level stays as read.
    if (current != nullptr && (current->GetIndex() < slot.GetLevel() || models->GetModel(slot.GetLevel()) == nullptr))
      slot.SetLevel(current->GetIndex());
  }

  const CCountry& m_Country;
  CHistoricalModel& m_Design;
  size_t m_Next = 0;
  CString m_Name;
};
} // namespace

CString GetSlotFilePath(const CCountryTag& country, const CSubUnitDefinition& hull)
{
  return CString("save games/") + country.GetTag() + "_" + hull.GetKey() + "_userslot.txt";
}

bool WriteSlotFile(const CString& path, const CString& name, const CHistoricalModel& design)
{
  // Works on a copy, so the caller's name keeps its quotes.
  std::string plain = name.GetString();
  std::erase(plain, '"');
  try
  {
    VirtualFile file(path, FileStream::TYPE_BINARY, true);
    file.WriteString(CString(("name = \"" + plain + "\"\r\n").c_str()));
    for (const std::unique_ptr<CSlotData>& slot : design.GetSlots())
      file.WriteString(slot->ToText());
  }
  catch (const CException& error)
  {
    KLOG(LOG_ERROR) << "The ship class could not be saved to " << path << ": " << error.GetText() << std::endl;
    return false;
  }
  return true;
}

bool ReadSlotFile(const CString& path, const CCountry& country, CHistoricalModel& design, CString& name)
{
  // Cleared before the first return, so a failed read cannot leave the caller's old name behind.
  name = CString();
  if (!VirtualFileSystem::Exists(path))
    return false;
  CSlotFileReader read(country, design);
  try
  {
    ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
    read.ReadFile(reader);
    // Errors the reader has collected are reported but do not fail the read; only an exception
    // does.
    if (!reader.HasNoErrors())
      reader.ReportErrors();
  }
  catch (const CException& error)
  {
    KLOG(LOG_ERROR) << "The ship class could not be read from " << path << ": " << error.GetText() << std::endl;
    return false;
  }
  name = read.GetName();
  return true;
}

bool WriteSlotLayoutFile(const CString& path, CHistoricalModel& design, const std::vector<CPoint<int32_t>>& positions)
{
  try
  {
    VirtualFile file(path, FileStream::TYPE_BINARY, true);
    for (size_t index = 0; index < positions.size() && index < design.GetSlots().size(); ++index)
    {
      // Slots already moved keep their new places if a later write throws.
      CSlotData& slot = *design.GetSlots()[index];
      // The slot reads its new place as it reads a slot file's.
      const std::string text =
          "x = " + std::to_string(positions[index].x) + " y = " + std::to_string(positions[index].y) + "\n";
      auto* memory = new MemoryFile(new CByteBlob(text.data(), static_cast<uint32_t>(text.size())), false,
                                    FileStream::TYPE_TEXT, true);
      memory->SetName(ScriptReader::FALLBACK_FILE_NAME);
      ScriptReader reader(new TextLexer(memory, true), ScriptReader::FALLBACK_FILE_NAME, true);
      // The text holds just x and y, and it must be read before ToText so that the written line
      // carries the new place.
      slot.ReadFile(reader);
      file.WriteString(slot.ToText());
    }
  }
  catch (const CException& error)
  {
    KLOG(LOG_ERROR) << "The slot layout could not be saved to " << path << ": " << error.GetText() << std::endl;
    return false;
  }
  return true;
}
