-- A factory's capacity and price by its level in whole units.
function GetFactoryCapacity(level)
	return 10 * level
end
function GetFactoryPrice(level)
	return 50 + 50 * level
end
