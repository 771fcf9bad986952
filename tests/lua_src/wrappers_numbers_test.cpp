#include "wrappers_numbers.h"

#include "bindingfixture.h"

#include <luabind/class.hpp>
#include <luabind/function.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
using namespace kestrel_lua;

CFixedPoint Fixed(double value) { return CFixedPoint::FromRaw(static_cast<int32_t>(std::llround(value * 1000.0))); }
CFixedPoint64 Fixed64(double value) { return CFixedPoint64::FromRaw(std::llround(value * 32768.0)); }

// With a number on the left Lua asks the right operand's metamethods; the test binds the double forms.
TEST(NumberWrappersLuaTest, ANumberPlusAFixedPointIsALuaNumber)
{
  lua_State* state = LuaInterface::CreateState();
  ASSERT_NE(state, nullptr);
  luabind::open(state);
  double (*add)(double, const CFixedPoint&) = &Add;
  double (*divide)(double, const CFixedPoint&) = &Divide;
  bool (*less)(double, const CFixedPoint&) = &Less<double, CFixedPoint>;
  luabind::module(state)[luabind::class_<CFixedPoint>("CFixedPoint")
                             .def(luabind::constructor<float>())
                             .def("__add", add)
                             .def("__div", divide)
                             .def("__lt", less)];
  EXPECT_TRUE(LuaInterface::RunText(state,
                                    "local sum = 2 + CFixedPoint(1.5)\n"
                                    "assert(type(sum) == 'number' and sum == 3.5, tostring(sum))\n"
                                    "assert(3 / CFixedPoint(1.5) == 2)\n"
                                    "assert(1 < CFixedPoint(1.5))",
                                    "=test"));
  lua_close(state);
}

TEST(NumberWrappersTest, TheRightOperandBecomesANumberOfTheLeftOperandsKind)
{
  EXPECT_EQ(Add(2.0, Fixed(1.5)), 3.5);
  EXPECT_EQ(Add(2.0f, Fixed(1.5)), 3.5f);
  // Integers take the whole part, truncated toward zero.
  EXPECT_EQ(Add(int32_t{2}, Fixed(1.5)), 3);
  EXPECT_EQ(Add(int32_t{2}, Fixed(-1.5)), 1);
  EXPECT_EQ(Multiply(int32_t{3}, Fixed(2.999)), 6);
  // A 64-bit value is shifted down, rounding toward minus infinity.
  EXPECT_EQ(Add(int32_t{0}, Fixed64(-1.5)), -2);
  EXPECT_EQ(Subtract(int32_t{10}, Fixed64(2.75)), 8);
  EXPECT_EQ(Multiply(1.0, Fixed64(0.25)), 0.25);
  EXPECT_EQ(Divide(int32_t{7}, Fixed(2.5)), 3);
  EXPECT_EQ(Divide(int32_t{-7}, Fixed64(2.0)), -3);
  // Float results are single precision: 0.1 + 0.2 as floats, not as doubles.
  EXPECT_EQ(Add(0.1f, Fixed(0.2)), 0.1f + 0.2f);
  EXPECT_NE(static_cast<double>(Add(0.1f, Fixed(0.2))), 0.1 + 0.2);
  EXPECT_TRUE(Equal(int32_t{1}, Fixed(1.9)));
  EXPECT_TRUE(LessOrEqual(1.5, Fixed(1.5)));
  EXPECT_TRUE(Greater(2.0f, Fixed64(1.999)));
  EXPECT_FALSE(GreaterOrEqual(1.0, Fixed(1.001)));
  // Integer results wrap instead of overflowing.
  EXPECT_EQ(Add(std::numeric_limits<int32_t>::max(), Fixed(1.0)), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(Divide(std::numeric_limits<int32_t>::min(), Fixed(-1.0)), std::numeric_limits<int32_t>::min());
}

// Whose whole part is 0 leaves an integer division without a quotient.
TEST(NumberWrappersTest, AnIntDividedByAFixedPointBelowOneIsAnError)
{
  for (const CFixedPoint divisor : {Fixed(0.0), Fixed(0.999), Fixed(-0.5)})
    EXPECT_THROW(Divide(int32_t{5}, divisor), std::runtime_error);
  EXPECT_THROW(Divide(int32_t{5}, Fixed64(0.5)), std::runtime_error);
  // A float or double divides as floating point does.
  EXPECT_EQ(Divide(1.0, Fixed(0.0)), std::numeric_limits<double>::infinity());
}

TEST(NumberWrappersTest, LogAndExpWorkOnACopy)
{
  const CFixedPoint value = Fixed(2.0);
  EXPECT_EQ(LogOfCopy(value), value.Log());
  EXPECT_EQ(ExpOfCopy(value), value.Exp());
  EXPECT_EQ(value, Fixed(2.0));
  EXPECT_NEAR(LogOfCopy(value).Get(), 0.693, 0.002);
  EXPECT_NEAR(ExpOfCopy(Fixed(1.0)).Get(), 2.718, 0.002);
}
} // namespace
