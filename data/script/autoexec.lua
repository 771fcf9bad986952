-- Runs once in every new AI Lua state, after the program's classes are registered.
-- The rules of the game's scripts:
-- * A function that runs on every machine (prices, sliders, relations, scores asked during commands) is
--   a pure function of its arguments and of the game state.
-- * No order of pairs (each process seeds the string hashes its own way), no math.random, no ^, exp,
--   log or pow, no global that a minister writes.
-- * Ministers act only by posting.

-- A factory's capacity and price by its level in whole units.
function GetFactoryCapacity(level)
	return 10 * level
end
function GetFactoryPrice(level)
	return 50 + 50 * level
end

-- A country's production and stock sliders, asked for every country each day on every machine, in the
-- slider state, where the AI is nil. No call of the scripts sets a slider directly, and a command posted
-- here would go out once from every machine: the sliders stay as the country set them.
function BalanceProductionSliders(ai, country, request, values, reinforcementBonus)
end
function BalanceStockSliders(ai, country, cost, costAgain, price, priceAgain)
end

-- An encyclopedia article after the program's own HTML edits: the tags left go, the text stays.
function HTML_ToText(text)
	return (string.gsub(text, "<[^>]*>", ""))
end

dofile("script/ai_country.lua")
