// The fixed-point wrappers: Log and Exp on a copy, and the operations with a plain number on the left and a
// fixed-point value on the right, which Lua hands to the right operand's metamethods. The right operand is
// first made a number of the left operand's kind: a CFixedPoint its thousandths / 1000 (for an int, divided
// in integers, truncated), a CFixedPoint64 its raw value x 2^-15 (for an int, shifted right by 15 and kept
// to 32 bits).
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>

namespace kestrel_lua
{
// "Log", "Exp": the engine's fixed-point series; the value itself stays.
CFixedPoint LogOfCopy(const CFixedPoint& value);
CFixedPoint ExpOfCopy(const CFixedPoint& value);

float ToNumber(float, const CFixedPoint& value);
float ToNumber(float, const CFixedPoint64& value);
double ToNumber(double, const CFixedPoint& value);
double ToNumber(double, const CFixedPoint64& value);
int32_t ToNumber(int32_t, const CFixedPoint& value);
int32_t ToNumber(int32_t, const CFixedPoint64& value);

// Float results are rounded to single precision; int results wrap to 32 bits.
float Add(float left, const CFixedPoint& right);
float Add(float left, const CFixedPoint64& right);
double Add(double left, const CFixedPoint& right);
double Add(double left, const CFixedPoint64& right);
int32_t Add(int32_t left, const CFixedPoint& right);
int32_t Add(int32_t left, const CFixedPoint64& right);
float Subtract(float left, const CFixedPoint& right);
float Subtract(float left, const CFixedPoint64& right);
double Subtract(double left, const CFixedPoint& right);
double Subtract(double left, const CFixedPoint64& right);
int32_t Subtract(int32_t left, const CFixedPoint& right);
int32_t Subtract(int32_t left, const CFixedPoint64& right);
float Multiply(float left, const CFixedPoint& right);
float Multiply(float left, const CFixedPoint64& right);
double Multiply(double left, const CFixedPoint& right);
double Multiply(double left, const CFixedPoint64& right);
int32_t Multiply(int32_t left, const CFixedPoint& right);
int32_t Multiply(int32_t left, const CFixedPoint64& right);
float Divide(float left, const CFixedPoint& right);
float Divide(float left, const CFixedPoint64& right);
double Divide(double left, const CFixedPoint& right);
double Divide(double left, const CFixedPoint64& right);
// A right operand whose integer part is 0 has no integer quotient: the wrapper error "__div".
int32_t Divide(int32_t left, const CFixedPoint& right);
int32_t Divide(int32_t left, const CFixedPoint64& right);

template <typename N, typename F>
bool Equal(N left, const F& right)
{
  return left == ToNumber(N{}, right);
}
template <typename N, typename F>
bool Less(N left, const F& right)
{
  return left < ToNumber(N{}, right);
}
template <typename N, typename F>
bool LessOrEqual(N left, const F& right)
{
  return left <= ToNumber(N{}, right);
}
template <typename N, typename F>
bool Greater(N left, const F& right)
{
  return left > ToNumber(N{}, right);
}
template <typename N, typename F>
bool GreaterOrEqual(N left, const F& right)
{
  return left >= ToNumber(N{}, right);
}
} // namespace kestrel_lua
