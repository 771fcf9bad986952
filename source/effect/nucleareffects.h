// Effects on research, the nuclear arsenal and the alert level of the scope's country, the world's doomsday
// clock and how long the fog of war stays lifted, and the order of battle a country loads.
#pragma once

#include "effect/effect.h"

class CTechnology;

// "technology_change": a block of "technology", "level" and child effects; the technology gains one level.
class CTechnologyChangeEffect : public CEffect
{
public:
  CTechnologyChangeEffect() = default;
  CTechnologyChangeEffect(const CTechnology* technology, int32_t level) : m_Technology(technology), m_Level(level) {}
  void ReadMember(ScriptReader& reader, int32_t key) override;
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

private:
  const CTechnology* m_Technology = nullptr;
  int32_t m_Level = 0;
};

// A technology's key: research progress added (no level is gained).
class CTechnologyInvestmentEffect : public CIntEffect
{
public:
  explicit CTechnologyInvestmentEffect(const CTechnology& technology) : m_Technology(&technology) {}
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

private:
  const CTechnology* m_Technology;
};

// "remove_tech": the technology named goes back to nothing.
class CRemoveTechnologyEffect : public CStringEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "remove_fow": the fog is lifted for THIS for the months.
class CRemoveFoWEffect : public CIntEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "set_defcon"
class CSetDefconEffect : public CIntEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "set_doomsday_clock"
class CSetDoomsdayClockEffect : public CIntEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "change_doomsday_clock": a positive amount brings the clock down.
class CChangeDoomsdayClockEffect : public CIntEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// The share of the scope's country's nuclear weapons destroyed: ICBMs, SLBMs and bombs, each count truncated;
// every count is read before any changes.
class CDestroyNuclearEffect : public CValueEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

protected:
  CDestroyNuclearEffect(bool icbms, bool slbms, bool bombs, const char* key)
      : m_ICBMs(icbms), m_SLBMs(slbms), m_Bombs(bombs), m_Key(key)
  {
  }

private:
  bool m_ICBMs;
  bool m_SLBMs;
  bool m_Bombs;
  const char* m_Key;
};

class CDestroyNukesEffect : public CDestroyNuclearEffect
{
public:
  CDestroyNukesEffect() : CDestroyNuclearEffect(true, true, true, "DESTROY_NUKES_EFFECT") {}
};

class CDestroyICBMEffect : public CDestroyNuclearEffect
{
public:
  CDestroyICBMEffect() : CDestroyNuclearEffect(true, false, false, "DESTROY_ICBM_EFFECT") {}
};

class CDestroySLBMEffect : public CDestroyNuclearEffect
{
public:
  CDestroySLBMEffect() : CDestroyNuclearEffect(false, true, false, "DESTROY_SLBM_EFFECT") {}
};

class CDestroyBombsEffect : public CDestroyNuclearEffect
{
public:
  CDestroyBombsEffect() : CDestroyNuclearEffect(false, false, true, "DESTROY_BOMBS_EFFECT") {}
};

// "load_oob": the order-of-battle file of "units/" read into the scope's country.
class CLoadOOBEffect : public CStringEffect
{
public:
  // The file name doubles as the text's key.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};
