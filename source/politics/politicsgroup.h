// The groups whose index addresses a country's political tables: law groups, national-idea slots, policy
// sliders and government positions. So far only that index; their definitions come with the politics
// databases.
#pragma once

#include <cstdint>

class CPoliticsGroup
{
public:
  // The index is the group's place in the country's table, given when the group is made.
  explicit CPoliticsGroup(int32_t index) : m_Index(index) {}
  int32_t GetIndex() const { return m_Index; }

private:
  int32_t m_Index;
};

class CLawGroup : public CPoliticsGroup
{
public:
  using CPoliticsGroup::CPoliticsGroup;
};

class CNIdeaGroup : public CPoliticsGroup
{
public:
  using CPoliticsGroup::CPoliticsGroup;
};

class CPolicyGroup : public CPoliticsGroup
{
public:
  using CPoliticsGroup::CPoliticsGroup;
};

class CGovernmentPosition : public CPoliticsGroup
{
public:
  using CPoliticsGroup::CPoliticsGroup;
};
