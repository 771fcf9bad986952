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

dofile("script/ai_country.lua")
