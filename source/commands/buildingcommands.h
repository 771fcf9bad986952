// The commands that change a province's buildings: every building record of a province cleared, levels of a
// building type ordered into a country's production queue, an economy building ordered in a province, and a
// province's economy building expanded or suspended.
#pragma once

#include "commands/fieldcommand.h"
#include "script/id.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>

class CBuilding;
class CEconomyBuilding;
class CEconomyBuildingTemplate;

class CRemoveAllBuildingsCommand : public TFieldCommand<CRemoveAllBuildingsCommand, KEYWORD_REMOVE_ALL_PROVINCE_BUILDINGS>
{
public:
  CRemoveAllBuildingsCommand() = default;
  explicit CRemoveAllBuildingsCommand(int32_t province) : m_Province(province) {}
  // A province of the map, sent by the host: the game's own doings clear buildings, never a player.
  bool IsValid() const override;
  // Both levels of every building record of the province become 0; nothing else changes.
  void Execute() override;

  static constexpr auto Fields()
  {
    return std::tuple{ProvinceField(KEYWORD_PROVINCE, &CRemoveAllBuildingsCommand::m_Province, PROVINCE_OR_MINUS_ONE)};
  }
  int32_t GetProvince() const { return m_Province; }

private:
  int32_t m_Province = -1;
};

class CConstructBuildingCommand : public TFieldCommand<CConstructBuildingCommand, KEYWORD_CONSTRUCTBUILDING>
{
public:
  CConstructBuildingCommand() = default;
  // Reserves 3 x amount run-time ids on the issuing machine and keeps the first, under which every machine queues
  // the item. Province 0 queues an item without a province.
  CConstructBuildingCommand(const CCountryTag& country, const CBuilding* building, int32_t province, int32_t amount);
  // A country of the game sent for it, a building type, at least one level, an id no object holds, and province 0
  // or one where the country may build the type.
  bool IsValid() const override;
  // In a province, the last queued item of the type there grows by the levels ordered, up to the type's maximum
  // over the built and queued levels (never shrinking); otherwise a new item is queued under the command's id.
  void Execute() override;
  // The fields; read back, the numbering moves past the ids the command carries.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  static constexpr auto Fields()
  {
    using Self = CConstructBuildingCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_BUILDING, &Self::m_Building),
                      Field(KEYWORD_ID, &Self::m_Id), Field(KEYWORD_AMOUNT, &Self::m_Amount),
                      ProvinceField(KEYWORD_PROVINCE, &Self::m_Province, PROVINCE_OR_ZERO | PROVINCE_OR_MINUS_ONE)};
  }
  const CCountryTag& GetCountry() const { return m_Country; }
  // Null when the index names no building type or the null type.
  const CBuilding* GetBuilding() const;
  const CID& GetId() const { return m_Id; }
  int32_t GetAmount() const { return m_Amount; }
  int32_t GetProvince() const { return m_Province; }

private:
  CCountryTag m_Country;
  // The type's index in the building-type table.
  int32_t m_Building = 0;
  CID m_Id;
  int32_t m_Amount = 0;
  int32_t m_Province = -1;
};

// The country, an economy-building template by its index and the province, which the kinds acting on a standing
// economy building share.
template <class Kind, int32_t type> class TEconomyBuildingCommand : public TFieldCommand<Kind, type>
{
public:
  TEconomyBuildingCommand() = default;
  TEconomyBuildingCommand(const CCountryTag& country, int32_t buildingTemplate, int32_t province)
      : m_Country(country), m_Template(buildingTemplate), m_Province(province)
  {
  }
  static constexpr auto Fields()
  {
    return std::tuple{Field(KEYWORD_COUNTRY, &TEconomyBuildingCommand::m_Country),
                      Field(KEYWORD_BUILDING, &TEconomyBuildingCommand::m_Template),
                      ProvinceField(KEYWORD_PROVINCE, &TEconomyBuildingCommand::m_Province, PROVINCE_OR_MINUS_ONE)};
  }
  const CCountryTag& GetCountry() const { return m_Country; }
  int32_t GetTemplateIndex() const { return m_Template; }
  int32_t GetProvince() const { return m_Province; }

protected:
  CCountryTag m_Country;
  int32_t m_Template = 0;
  int32_t m_Province = -1;
};

// Null when the index names no template or the null one.
CEconomyBuildingTemplate* FindEconomyBuildingTemplate(int32_t index);
// A template, a province the country controls, and the command sent for the country: a player acts on his own
// country's buildings alone.
bool IsSentForOwnEconomyBuilding(const CCommand& command, const CCountryTag& country, int32_t buildingTemplate,
                                 int32_t province);

class CConstructEconomyBuildingCommand
    : public TFieldCommand<CConstructEconomyBuildingCommand, KEYWORD_CONSTRUCTECONOMYBUILDING>
{
public:
  CConstructEconomyBuildingCommand() = default;
  // Reserves 3 x amount run-time ids on the issuing machine and keeps the first, under which every machine queues
  // the item; never finished at once.
  CConstructEconomyBuildingCommand(const CCountryTag& country, const CEconomyBuildingTemplate* buildingTemplate,
                                   int32_t province, int32_t amount, bool pool);
  // A template, at least one unit, an id no object holds, a province the country controls, sent for the country;
  // an order finished at once and paying nothing only from the host (scripts and the game set it, never a
  // player).
  bool IsValid() const override;
  // With the country holding every goods the template first costs (the money aside when it pays from its
  // construction budget), it pays them (the money scaled by the script's price of the standing building's next
  // level), the item is queued under the command's id and the province economy holds the building under
  // construction at once; short of any goods nothing changes.
  void Execute() override;
  // Lua's: the order completes one unit at once and pays nothing.
  void SetFinished() { m_Finish = true; }
  // The fields; read back, the numbering moves past the ids the command carries.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  static constexpr auto Fields()
  {
    using Self = CConstructEconomyBuildingCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_BUILDING, &Self::m_Template),
                      Field(KEYWORD_ID, &Self::m_Id),           Field(KEYWORD_AMOUNT, &Self::m_Amount),
                      ProvinceField(KEYWORD_PROVINCE, &Self::m_Province, PROVINCE_OR_MINUS_ONE),
                      Field(KEYWORD_POOL, &Self::m_Pool),       Field(KEYWORD_FINISH, &Self::m_Finish)};
  }
  const CCountryTag& GetCountry() const { return m_Country; }
  int32_t GetTemplateIndex() const { return m_Template; }
  const CID& GetId() const { return m_Id; }
  int32_t GetAmount() const { return m_Amount; }
  int32_t GetProvince() const { return m_Province; }
  bool IsPaidFromBudget() const { return m_Pool; }
  bool IsFinished() const { return m_Finish; }

private:
  CCountryTag m_Country;
  int32_t m_Template = 0;
  CID m_Id;
  int32_t m_Amount = 0;
  int32_t m_Province = -1;
  bool m_Pool = false;
  bool m_Finish = false;
};

class CExpandEconomyBuildingCommand
    : public TEconomyBuildingCommand<CExpandEconomyBuildingCommand, KEYWORD_EXPANDECONOMYBUILDING>
{
public:
  using TEconomyBuildingCommand::TEconomyBuildingCommand;
  bool IsValid() const override;
  // The economy building and then the special building, each of the template whose level does not pass its
  // maximum, rise by one level within the maximum; without such a building nothing changes.
  void Execute() override;
};

class CSuspendEconomyBuildingCommand
    : public TEconomyBuildingCommand<CSuspendEconomyBuildingCommand, KEYWORD_SUSPENDECONOMYBUILDING>
{
public:
  using TEconomyBuildingCommand::TEconomyBuildingCommand;
  bool IsValid() const override;
  // The province's economy building, whatever its template, is suspended or resumed; without one nothing changes.
  void Execute() override;
};

class CDemolishEconomyBuildingCommand : public TFieldCommand<CDemolishEconomyBuildingCommand, KEYWORD_DEMOLISHECONOMYBUILDING>
{
public:
  CDemolishEconomyBuildingCommand() = default;
  CDemolishEconomyBuildingCommand(const CCountryTag& country, int32_t buildingTemplate, int32_t province)
      : m_Country(country), m_Template(buildingTemplate), m_Province(province)
  {
  }
  bool IsValid() const override;
  // For a special-building template the special building goes, and with a nuclear wing aboard the country's
  // nuclear forces lose its strength, its missiles and the silo; for another template the economy building
  // goes. Nothing is refunded; without such a building nothing changes.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CDemolishEconomyBuildingCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_BUILDING, &Self::m_Template),
                      Field(KEYWORD_ID, &Self::m_Id), Field(KEYWORD_AMOUNT, &Self::m_Amount),
                      ProvinceField(KEYWORD_PROVINCE, &Self::m_Province, PROVINCE_OR_MINUS_ONE)};
  }

private:
  CCountryTag m_Country;
  int32_t m_Template = 0;
  // Written as the kind has always written them; they change nothing.
  CID m_Id;
  int32_t m_Amount = 0;
  int32_t m_Province = -1;
};

class CCancelSpecBuildingConstructionCommand
    : public TFieldCommand<CCancelSpecBuildingConstructionCommand, KEYWORD_CANCELECONOMYBUILDING>
{
public:
  CCancelSpecBuildingConstructionCommand() = default;
  CCancelSpecBuildingConstructionCommand(const CCountryTag& country, const CID& item) : m_Country(country), m_Item(item)
  {
  }
  // The id names an economy-building construction in the queue of the country, sent for it; any other object
  // under the id is left alone.
  bool IsValid() const override;
  // The item leaves the queue and goes, and with it the building it raises in its province: the special building
  // when that is the one under construction of the item's template, else such an economy building. Nothing is
  // refunded; a standing building that is not under construction stays.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CCancelSpecBuildingConstructionCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_BUILDUNIT, &Self::m_Item)};
  }

private:
  CCountryTag m_Country;
  CID m_Item;
};
