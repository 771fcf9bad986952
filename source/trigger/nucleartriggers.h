// The nuclear side of the game: the doomsday clock, a country's alert level, nuclear use in its wars, the
// world's largest arsenals, its weapon counts and the centrifuges it holds.
#pragma once

#include "trigger/trigger.h"
#include "trigger/trigger_local.h"

// "doomsday_clock": the clock has come down to the value.
class CDoomsdayClockTrigger : public CIntTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "defcon": once the game has started, the alert is at the level or more severe.
class CDefconTrigger : public CIntTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "nuke_launched": a war of the scope's country has seen a nuclear attack.
class CNukeLaunchedTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// The world's greatest holder of a nuclear measure; the earlier country wins a tie.
class CGreatestNuclearTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;

protected:
  virtual int64_t Measure(const CCountry& country) const = 0;
  virtual const char* BiggestKey() const = 0;
  virtual const char* SmallKey() const = 0;
};

// "biggest_nuke": the nuclear stock.
class CBiggestNukeTrigger : public CGreatestNuclearTrigger
{
protected:
  int64_t Measure(const CCountry& country) const override;
  const char* BiggestKey() const override { return "BIGGEST_ARMY"; }
  const char* SmallKey() const override { return "TOO_SMALL_ARMY"; }
};

// "greatest_warhead_owner"
class CBiggestNuclearWarheadOwner : public CGreatestNuclearTrigger
{
protected:
  int64_t Measure(const CCountry& country) const override;
  const char* BiggestKey() const override { return "BIGGEST_NUCLEAR_WARHEAD_INV"; }
  const char* SmallKey() const override { return "TOO_SMALL_NUCLEAR_WARHEAD_INV"; }
};

// "greatest_nuclear_platform_owner": silos, missile submarines and bombers.
class CBiggestNuclearPlatformOwner : public CGreatestNuclearTrigger
{
protected:
  int64_t Measure(const CCountry& country) const override;
  const char* BiggestKey() const override { return "BIGGEST_NUCLEAR_PLATFORM"; }
  const char* SmallKey() const override { return "TOO_SMALL_NUCLEAR_PLATFORM"; }
};

// A weapon count of the scope's country against the value's whole part.
class CNuclearCountTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;

protected:
  virtual int32_t Count(const CCountry& country) const = 0;
  virtual const char* MoreKey() const = 0;
  virtual const char* LessKey() const = 0;
};

class CGreaterThanNumofICBMs : public CNuclearCountTrigger
{
protected:
  int32_t Count(const CCountry& country) const override;
  const char* MoreKey() const override { return "HAVE_MAX_ICBM_GREATER_THAN"; }
  const char* LessKey() const override { return "HAVE_MAX_ICBM_LESS_THAN"; }
};

class CGreaterThanNumofSLBMs : public CNuclearCountTrigger
{
protected:
  int32_t Count(const CCountry& country) const override;
  const char* MoreKey() const override { return "HAVE_MAX_SLBM_GREATER_THAN"; }
  const char* LessKey() const override { return "HAVE_MAX_SLBM_LESS_THAN"; }
};

class CGreaterThanNumofNukes : public CNuclearCountTrigger
{
protected:
  int32_t Count(const CCountry& country) const override;
  const char* MoreKey() const override { return "HAVE_MAX_NUKES_GREATER_THAN"; }
  const char* LessKey() const override { return "HAVE_MAX_NUKES_LESS_THAN"; }
};

class CGreaterThanNumOfWarheads : public CNuclearCountTrigger
{
protected:
  int32_t Count(const CCountry& country) const override;
  const char* MoreKey() const override { return "HAVE_MAX_WARHEADS_GREATER_THAN"; }
  const char* LessKey() const override { return "HAVE_MAX_WARHEADS_LESS_THAN"; }
};

// "num_of_centrifuges_greater": controlled provinces whose economy building is of the template "centrifuges".
class CNumOfCentrifugesTrigger : public CIntTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};
