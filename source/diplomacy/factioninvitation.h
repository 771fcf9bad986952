// Whether a faction's leader may invite a country into the faction, for the in-game screen's alerts.
#pragma once

class CCountryTag;

// The candidate is not the rebels, owns land, is not the leader, sits in no real faction, stands within
// joining distance of the leader's faction, is at war with none of its members and is not too neutral.
bool CanBeInvitedToFaction(const CCountryTag& leader, const CCountryTag& candidate);
