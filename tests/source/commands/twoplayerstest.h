// The start the command tests share: a headless game of the sample world where "Ann" on this machine plays LKL and
// "Bo" on machine 7 plays WMA.
#pragma once

#include "source/state/headlessfixture.h"

#include <cstdint>

class TwoPlayersTest : public HeadlessTest
{
protected:
  void SetUp() override
  {
    HeadlessTest::SetUp();
    CHeadlessGame& game = Start();
    m_Machine = game.GetSession().GetMachineId();
    game.RecordPlayers({{"Ann", m_Machine, "LKL"}, {"Bo", 7, "WMA"}});
  }

  int32_t m_Machine = 0;
};
