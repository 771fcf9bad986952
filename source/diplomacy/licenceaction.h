// CLicenceTechnologyAction: a country (the buyer) asks another (the seller) for a production licence of one of
// the seller's sub-unit types; on acceptance the buyer pays, or owes at war with credit, and receives construction
// orders at its acting capital built under the seller's design.
#pragma once

#include "core/fixedpoint.h"
#include "diplomacy/diplomaticactionkind.h"
#include "script/keywords.h"

class CSubUnitDefinition;

class CLicenceTechnologyAction : public TDiplomaticActionKind<CLicenceTechnologyAction, KEYWORD_LICENCE_TECHNOLOGY>
{
public:
  using TDiplomaticActionKind::TDiplomaticActionKind;

  const CSubUnitDefinition* GetSubunit() const { return m_Definition; }
  void SetSubunit(const CSubUnitDefinition* definition) { m_Definition = definition; }
  int32_t GetSerial() const { return m_Serial; }
  void SetSerial(int32_t serial) { m_Serial = serial; }
  int32_t GetParalell() const { return m_Parallel; }
  void SetParallel(int32_t parallel) { m_Parallel = parallel; }
  CFixedPoint GetMoney() const { return m_Money; }
  void SetMoney(CFixedPoint money) { m_Money = money; }
  // money × serial × parallel.
  CFixedPoint GetPrice() const;

  int32_t IsAllowed(CString* reason) const override;
  // An acceptance the buyer cannot pay turns into a refusal; the construction orders are posted by the machine
  // that issues the clock's ticks alone, and reach the others as commands.
  void Execute() override;
  CString GetDescription() const override;
  int32_t GetAIAcceptance() const override;
  bool RequiresAnswer() const override { return true; }
  void AskRecipient(CInGameIdler* idler) override;
  CString GetShortName() const override { return CString(GetValue() ? "BUYLICENCE" : "SELLLICENCE"); }
  std::unique_ptr<CDiplomaticAction> Clone() const override;

  // Also "definition" (the type's key), "serial", "parallel" and "money".
  void WriteMembers(ScriptWriter& writer) const override;
  // An unknown type is reported and leaves none; counts are 0 or more.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  const CSubUnitDefinition* m_Definition = nullptr;
  int32_t m_Serial = 0;
  int32_t m_Parallel = 0;
  CFixedPoint m_Money;
};
