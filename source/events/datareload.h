// The events and the decisions read anew while a game runs. What the game holds of the old ones goes over to the
// new ones by key, so that nothing is left naming a deleted object: the fired-once memory, the countries' event
// candidates and the open event windows by event id, the strategies' war targets by decision key.
#pragma once

class CCurrentGameState;

// The events folder read again. A fired-once entry, a candidate, a pick still to come or a window whose event is
// no longer there goes, as a save naming it would load (the window closes without posting; so does one whose event
// has another number of options now).
void ReloadEvents(CCurrentGameState& state);
// The decisions folder read again. A war being prepared by a decision that is no longer there is no longer
// prepared, as a save naming it would load. The screens' decision lists are made again.
void ReloadDecisions(CCurrentGameState& state);
