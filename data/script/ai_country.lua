-- The ministers' script functions, run by autoexec.lua; each comes with its minister. The rules of
-- autoexec.lua hold here too.

-- The foreign minister's day. To a neighbour it fights it offers a white peace; with a neighbour at peace
-- it seeks an alliance when its friendliness outweighs its threat, else a pact against the threat. Only
-- a proposal scoring above 50 is ever sent, so no action is made for less. Then the decisions the
-- country may take.
function ForeignMinister_Tick(minister)
	local country = minister:GetCountry()
	if country == nil or not country:Exists() then
		return
	end
	local own = country:GetCountryTag()
	local ai = minister:GetOwnerAI()
	local strategy = country:GetStrategy()
	for neighbour in country:GetNeighbours() do
		local relation = ai:GetRelation(own, neighbour)
		if relation ~= nil and not relation:HasAlliance() then
			local friendliness = strategy:GetFriendliness(neighbour)
			local threat = strategy:GetThreat(neighbour)
			if relation:HasWar() then
				minister:Propose(CPeaceAction(own, neighbour), 55 + threat / 10)
			elseif friendliness > threat then
				local score = friendliness - threat + relation:GetFloatValue() / 10
				if score > 50 then
					minister:Propose(CAllianceAction.Create(own, neighbour), score)
				end
			elseif threat > 100 then
				minister:Propose(CNapAction.Create(own, neighbour), threat / 2)
			end
		end
	end
	minister:ExecuteDiploDecisions()
end

-- A war the country enters or is drawn into ends the war it had in mind, and its spies give the enemy their
-- highest priority.
function ForeignMinister_OnWar(minister, country, opponent, war)
	local own = minister:GetCountryTag()
	if country == own or opponent == own then
		minister:ClearWarProposal()
		local enemy = opponent
		if opponent == own then
			enemy = country
		end
		minister:GetOwnerAI():Post(CChangeSpyPriority(own, enemy, CSpyPresence.MAX_SPY_PRIORITY))
	end
end

-- A decision is worth taking at peace; at war the country has other cares.
function ForeignMinister_EvaluateDecision(minister, decision, scope)
	local country = minister:GetCountry()
	if country == nil or country:IsAtWar() then
		return 0
	end
	return 1
end

-- How ready a computer country is to accept a proposal, 0 to 100 (below 50 counts as 0): a peace from
-- the threat it sees in the proposing country, a little more on good terms. The judging AI may be
-- missing.
function DiploScore_PeaceAction(ai, actor, recipient, third)
	if ai == nil then
		return 0
	end
	local own = ai:GetCountry():GetCountryTag()
	local relation = ai:GetRelation(own, actor)
	local value = 0
	if relation ~= nil then
		value = relation:GetFloatValue()
	end
	return ai:GetCountry():GetStrategy():GetThreat(actor) + value / 10
end
-- Nobody is drawn into another's war yet.
function DiploScore_CallAlly(ai, actor, recipient, third, action)
	return 0
end

-- How the judging country sees the proposing one: its friendliness less its threat, a little more on good
-- terms; 0 without an AI.
local function Goodwill(ai, actor)
	if ai == nil then
		return 0
	end
	local country = ai:GetCountry()
	local relation = ai:GetRelation(country:GetCountryTag(), actor)
	local value = 0
	if relation ~= nil then
		value = relation:GetFloatValue()
	end
	local strategy = country:GetStrategy()
	return strategy:GetFriendliness(actor) - strategy:GetThreat(actor) + value / 10
end

-- An alliance is as welcome as the goodwill it rests on.
function DiploScore_Alliance(ai, actor, recipient, third, action)
	return Goodwill(ai, actor)
end

-- A pact is sought against a threat: the greater the proposer's threat, the readier the answer.
function DiploScore_NonAggression(ai, actor, recipient, third)
	if ai == nil then
		return 0
	end
	return ai:GetCountry():GetStrategy():GetThreat(actor) / 2
end

-- Troops are let through only by a friend.
function DiploScore_DemandMilitaryAccess(ai, actor, recipient, third)
	return Goodwill(ai, actor) / 2
end

-- A faction takes in a friend: first the faction's owner, then the country that would join.
function DiploScore_InviteToFaction(ai, owner, joiner, recipient)
	if ai == nil then
		return 0
	end
	local own = ai:GetCountry():GetCountryTag()
	if own == owner then
		return Goodwill(ai, joiner)
	end
	return Goodwill(ai, owner)
end

-- A licence is sold to a friend.
function DiploScore_LicenceTechnology(ai, actor, recipient, third, action)
	return Goodwill(ai, actor)
end

-- A trade is taken when what the proposer gives is worth at least what it asks for; the worth of both sides
-- comes from the game.
function DiploScore_Negotiations(offered, asked, actor, recipient)
	if asked:Get() <= offered:Get() then
		return 100
	end
	return 0
end

-- Credit is given to a friend.
function DiploScore_Debt(ai, actor, recipient, third)
	return Goodwill(ai, actor)
end

-- A unit is taken on loan from a friend.
function DiploScore_SendExpeditionaryForce(ai, actor, recipient, third)
	return Goodwill(ai, actor)
end

-- Access offered costs the receiver nothing.
function DiploScore_OfferMilitaryAccess(ai, actor, recipient, third)
	return 50 + Goodwill(ai, actor) / 2
end

-- The technology minister's day: first and second are the minister's two flags, budget the money a day left
-- free by the research under way (may be negative), player whether the country is the local player's and
-- nongoals whether it may research outside its goals. With money left it starts the technology its armed
-- forces would gain most from, the first it may research when none would help; the database's order breaks
-- ties, so every machine would choose alike.
function TechMinister_Tick(minister, first, second, budget, player, nongoals)
	if budget <= 0 then
		return
	end
	local country = minister:GetCountry()
	if country == nil then
		return
	end
	local weights = minister:GetTechModifers()
	local best = nil
	local bestWeight = -1
	for technology in CTechnologyDataBase.GetTechnologies() do
		if minister:CanResearch(technology) then
			local weight = weights:GetAt(technology:GetIndex())
			if weight > bestWeight then
				best = technology
				bestWeight = weight
			end
		end
	end
	if best ~= nil then
		minister:GetOwnerAI():Post(CStartResearchCommand(country:GetCountryTag(), best))
	end
end

-- The production minister's day, with the money a day that the queue leaves free: transports first while the
-- convoys lack them; else one brigade of the first buildable land type that its theatres want more of, or of
-- the first at all at war, while that money covers a day of it: the queue's own costs bound how many it orders.
-- Then urgent items go to the front of the queue.
function ProductionMinister_Tick(minister, budget)
	local country = minister:GetCountry()
	if country == nil then
		return
	end
	local own = country:GetCountryTag()
	local ai = minister:GetOwnerAI()
	if country:GetTransports() + minister:CountTransportsUnderConstruction() < country:GetTotalNeededTransports() then
		ai:Post(CConstructConvoyCommand(own, false, 1))
	else
		for type in CSubUnitDataBase.GetSubUnitList() do
			local wanted = country:IsAtWar() or country:GetSubUnitBuild(type:GetIndex()) > 0
			if wanted and type:IsRegiment() and type:IsBuildable() and type:GetBuildCostIC():Get() <= budget then
				local brigades = SubUnitList()
				SubUnitList.Append(brigades, type)
				ai:Post(CConstructUnitCommand(own, brigades, -1, 1, false, CNullTag(), CID()))
				break
			end
		end
	end
	minister:PrioritizeBuildQueue()
end

-- The politics minister's day, after the vacant posts were filled: a country at war puts the press under the
-- state, where its laws allow that.
function PoliticsMinister_Tick(minister)
	local country = minister:GetCountry()
	if country == nil or not country:IsAtWar() then
		return
	end
	local own = country:GetCountryTag()
	for law in CLawDataBase.GetLawList() do
		if law:GetKey():GetCharPtr() == "state_press" then
			local group = law:GetGroup()
			if country:GetLaw(group) ~= law and law:ValidFor(own) then
				minister:GetOwnerAI():Post(CChangeLawCommand(own, law, group))
			end
			return
		end
	end
end

-- The economy minister's best economic priority, asked on the 1st and the 31st with the country's daily money
-- income: a country short of money puts its economy first (1), else none is named (0).
function GetBestPriority(minister, money)
	if money < 1 then
		return 1
	end
	return 0
end

-- The building investment's money, when its focus is on special or on nuclear buildings: none is ordered yet.
function SpecialBuildingConstruct(minister, budget)
end
function NuclearBuildingConstruct(minister, budget)
end

-- The nuclear minister's day, for a country that has launch platforms and warheads; computer tells whether the
-- computer runs the country. It never strikes first: the country whose nuclear weapons last struck it is
-- answered, while the two are at war, on its military targets: with every weapon when the attacker's forces seem
-- the stronger, else with half of each kind.
function NuclearMinister_Tick(minister, computer)
	local country = minister:GetCountry()
	if country == nil then
		return
	end
	local attacker = country:GetNukeLauncher()
	if not attacker:IsValid() then
		return
	end
	local own = country:GetCountryTag()
	for enemy in country:GetCurrentAtWarWith() do
		if enemy == attacker then
			local share = 50
			local theirs = CAIIntel(own, attacker):CalculateTheirPercievedMilitaryStrengh()
			if theirs > CAIIntel(own, own):CalculateTheirPercievedMilitaryStrengh() then
				share = 100
			end
			country:GetNuclearForces():NuclearAILaunch(attacker, CNuclearForces.NUCLEAR_STRIKE_MILITARY, share, share,
				share)
			return
		end
	end
end

-- How far the espionage screen's unit counts may be off for the player: a count of 10 at surveillance 1 is
-- shown from 6 to 13; from surveillance 5 on, exactly.
function IntelInfoRandomize(level, value)
  if level >= 5 or value <= 0 then
    return 0
  end
  return math.floor((value * (5 - level) + 9) / 10)
end

-- A new game's relation of a country towards another that its history left at 0: 10 towards a neighbour,
-- 20 less while the country is at war.
function AI_GenerateNonHistoricalRelation(country, other)
	local relation = 0
	for neighbour in country:GetNeighbours() do
		if neighbour == other then
			relation = relation + 10
		end
	end
	if country:IsAtWar() then
		relation = relation - 20
	end
	return relation
end
