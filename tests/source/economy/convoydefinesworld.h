// The country convoys' sample world with the sample defines loaded: convoys between the capital's area
// (Frosthold, 7) and the west (1 to 5), all ports on the Middle Sea.
#pragma once

#include "config/defines.h"
#include "source/country/convoyworld.h"

class ConvoyDefinesWorldTest : public ConvoyWorldTest
{
protected:
  void SetUp() override
  {
    ConvoyWorldTest::SetUp();
    ASSERT_TRUE(LoadDefines());
  }

  void TearDown() override
  {
    DestroyDefines();
    ConvoyWorldTest::TearDown();
  }

  // A convoy of ours with its route searched and the transports given.
  CConvoy& Convoy(int32_t start, int32_t end, bool supply, int32_t transports)
  {
    Us().CreateConvoy(static_cast<int32_t>(Us().GetConvoyList().size()) + 1, Province(start), Province(end), supply);
    CConvoy& convoy = *Us().GetConvoyList().back();
    convoy.SetTransports(transports);
    return convoy;
  }

  void PassDays(int32_t days)
  {
    CTorDate date = State().GetCurrentDate();
    date.AddDays(days);
    State().SetCurrentDate(date);
  }
};
