// The day's sharing out of workers as the game state's day runs it: the regions' free workers, the market's
// morning, every province's raw-goods workers, then region by region its service and factory workers and its
// factory order.
#pragma once

class CGameState;

void ShareOutTheDaysWorkers(const CGameState& state);
