// The plain records of floats that the AI scripts make, fill and pass on: a country's figures for one kind
// of goods, the production sliders' needs with the money to divide, and one amount per kind of goods. The
// game fills them and hands them to the scripts as copies.
#pragma once

struct CResourceValues
{
  float vDailyExpense = 0.0f;
  float vDailyHome = 0.0f;
  float vConvoyedIn = 0.0f;
  float vPool = 0.0f;
  float vDailyIncome = 0.0f;
  float vDailyBalance = 0.0f;
};

// The first seven are the needs of the production slider areas, vMoneyPool the money to divide among them.
struct CSliderValues
{
  float vInvestment = 0.0f;
  float vUpkeep = 0.0f;
  float vProduction = 0.0f;
  float vInfra = 0.0f;
  float vUpgrade = 0.0f;
  float vReinforcement = 0.0f;
  float vResearch = 0.0f;
  float vMoneyPool = 0.0f;
};

struct CGoodsValues
{
  float vMoney = 0.0f;
  float vFuel = 0.0f;
  float vCrudeOil = 0.0f;
  float vMetal = 0.0f;
  float vEnergy = 0.0f;
  float vRareMaterials = 0.0f;
  float vSupplies = 0.0f;
};
