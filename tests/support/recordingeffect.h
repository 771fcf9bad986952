// Test helper: effects for the tests of the effect classes. A value effect that appends what it runs with to a
// list and describes itself by name; effects that add their amount to the prestige of the scope's country and
// to the infrastructure of the scope's province, through the look-ups that keep the null entries unchanged;
// a row of the effect factory for a keyword while the helper lives; and an effect block read from a text.
#pragma once

#include "country/country.h"
#include "effect/effect.h"
#include "effect/effectfactory.h"
#include "province/province.h"
#include "support/scriptio.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class RecordingValueEffect : public CValueEffect
{
public:
  RecordingValueEffect(std::string name, std::vector<std::string>* log) : m_Name(std::move(name)), m_Log(log) {}

  void Execute(CEventScope& scope, int32_t value) const override
  {
    if (m_Log != nullptr)
      m_Log->push_back(m_Name + " " + CString(m_Amount).GetCharPtr() + " " + scope.country.GetTag());
  }
  // The name, the run before it and its own amount; an empty name gives a single blank.
  CString& Describe(CString& out, const CEventScope&, const CString& pending, int32_t index) const override
  {
    if (m_Name.empty())
      out += " ";
    else
      out += CString((m_Name + " " + std::to_string(index) + ": ").c_str()) + pending + CString(m_Amount) + "\n";
    return out;
  }
  CString& GetValueText(CString& out, const CEventScope&) const override
  {
    out += CString(m_Amount);
    return out;
  }

private:
  std::string m_Name;
  std::vector<std::string>* m_Log;
};

// Adds the amount to the prestige of the scope's own country.
class PrestigeEffect : public CValueEffect
{
public:
  void Execute(CEventScope& scope, int32_t) const override
  {
    if (CCountry* country = GetChangeableCountry(scope.country))
      country->SetPrestige(country->GetPrestige() + m_Amount);
  }
};

// Adds the amount to the infrastructure of the scope's province.
class InfrastructureEffect : public CValueEffect
{
public:
  void Execute(CEventScope& scope, int32_t) const override
  {
    if (CProvince* province = GetChangeableProvince(scope.province))
      province->SetInfrastructure(province->GetInfrastructure() + m_Amount);
  }
};

// The factory's row of a keyword while it lives; the row before it afterwards.
class ScopedEffectRow
{
public:
  template <typename Create>
  ScopedEffectRow(int32_t keyword, EEffectForm form, Create create)
      : m_Keyword(keyword), m_Before(SetEffectRow(keyword, SEffectRow{std::move(create), form}))
  {
  }
  ~ScopedEffectRow() { SetEffectRow(m_Keyword, std::move(m_Before)); }
  ScopedEffectRow(const ScopedEffectRow&) = delete;
  ScopedEffectRow& operator=(const ScopedEffectRow&) = delete;

private:
  int32_t m_Keyword;
  SEffectRow m_Before;
};

template <typename T> auto MakeEffect()
{
  return [](const ScriptReader&) -> std::unique_ptr<CEffect> { return std::make_unique<T>(); };
}

// A plain effect block holding what the text's members make.
inline std::unique_ptr<CEffect> ReadEffectBlock(const std::string& text)
{
  auto block = std::make_unique<CEffect>();
  MakeReader(text)->ReadObject(*block);
  return block;
}

// The block read from the text run on a copy of the scope, and its tooltip from depth 0.
inline void RunEffectBlock(const std::string& text, CEventScope scope) { ReadEffectBlock(text)->Execute(scope, 0); }
inline std::string DescribeEffectBlock(const std::string& text, CEventScope scope)
{
  CString out;
  return ReadEffectBlock(text)->FormatDescription(out, scope, 0, CString(), 0).GetCharPtr();
}
