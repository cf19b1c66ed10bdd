/*
 * Checks Single at fixed, hand-worked operands: the four operations, floor, square root, integer
 * powers, ordering, and conversion from scaled integers, binary32 bits and raw fields. Most tests
 * are tables whose rows go through run(), which turns a result or a raised RunError into an
 * Outcome, and then expect_outcome(), which compares either the error code or the value. Expected
 * values are built mainly with scaled() from numbers that need no rounding, so a mismatch points
 * at the operation under test. The conversion tests compare with from_parts() too, which ties
 * scaled() to the actual fields.
 */
#include "arith/single.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "arith/run_error.h"
#include "support/single_ops.h"
#include "support/single_values.h"

namespace {

using arith::num;
using arith::Op;
using arith::Single;

// m x 2^exp2, exact for |m| < 2^24.
Single scaled(int64_t m, int exp2 = 0) {
  // Sign and magnitude go in separately. A wider m is still exact when its low bits are zero: (1
  // << 24) + 4 is (2^22 + 1) x 4 and fits in 24 bits, which the rounding rows below rely on.
  return Single::from_scaled(m < 0, static_cast<uint64_t>(m < 0 ? -m : m), exp2);
}

// All 24 significand bits at the top exponent byte: 0xFFFFFF x 2^103, one step of 2^103 below
// 2^127.
const Single kLargest = Single::from_parts(false, 0xFFFFFF, 255);
const Single kSmallest = Single::from_parts(false, Single::kHiddenBit, 1);  // 2^-128

// The result of f, or the code of the error it raised.
struct Outcome {
  // Empty exactly when an error was caught.
  std::optional<Single> value;
  int error = 0;
};

// Only RunError becomes an Outcome; another exception type escapes to the test framework and fails
// the test there.
Outcome run(const std::function<Single()>& f) {
  try {
    return {f(), 0};
  } catch (const arith::RunError& e) {
    return {std::nullopt, e.code()};
  }
}

// With a nonzero error the value is ignored, so such rows pass nullopt. With error 0 the caller
// must supply a value, since it is dereferenced unchecked.
void expect_outcome(const Outcome& got, std::optional<Single> value, int error) {
  if (error != 0) {
    EXPECT_EQ(got.error, error);
    return;
  }
  // Must be an ASSERT: it returns before the empty got.value of a raised error is dereferenced.
  ASSERT_EQ(got.error, 0);
  EXPECT_EQ(*got.value, *value);
}

struct BinaryCase {
  const char* name;
  Op op;
  Single a;
  Single b;
  // Holds a value exactly when error is 0, as expect_outcome() needs.
  std::optional<Single> expected;
  int error;
};

TEST(SingleArithmetic, EdgeCases) {
  const Single one = scaled(1);
  // About 1.5 x 2^-15. Single steps just below 1024 are 2^-14 apart, so this is more than half a
  // step and ordinary rounding of 1024 - far would give 1024 - 2^-14. The far-apart rule leaves
  // 1024 instead.
  const Single far = scaled(12587572, -38);  // exponent 114, 25 below 1024's
  // Results too large raise kOverflow, but results too small become zero with no error. The top is
  // judged after rounding: steps at kLargest are 2^103, so adding 2^102 is a tie at an odd last
  // bit and goes up to 2^127, while 2^101 is only a quarter step and is dropped.
  const BinaryCase cases[] = {
      {"1 + 2^-24: tie to even, down", Op::kAdd, one, scaled(1, -24), one, 0},
      {"(1 + 2^-23) + 2^-24: tie to even, up", Op::kAdd, scaled(0x800001, -23), scaled(1, -24),
       scaled(0x400001, -22), 0},
      {"1 + 3 x 2^-25", Op::kAdd, one, scaled(3, -25), scaled(0x800001, -23), 0},
      {"1024 - far: far-apart rule", Op::kSub, scaled(1024), far, scaled(1024), 0},
      {"1024 + far", Op::kAdd, scaled(1024), far, scaled(1024), 0},
      {"1024 - 2^-15: tie to even", Op::kSub, scaled(1024), scaled(1, -15), scaled(1024), 0},
      {"far - 1024: the larger is b, negated", Op::kSub, far, scaled(1024), scaled(-1024), 0},
      {"-far + 1024: far-apart, larger second", Op::kAdd, -far, scaled(1024), scaled(1024), 0},
      {"largest + largest", Op::kAdd, kLargest, kLargest, std::nullopt, arith::kOverflow},
      {"-largest - largest", Op::kSub, -kLargest, kLargest, std::nullopt, arith::kOverflow},
      {"largest x 2", Op::kMul, kLargest, scaled(2), std::nullopt, arith::kOverflow},
      {"largest / 0.5", Op::kDiv, kLargest, scaled(1, -1), std::nullopt, arith::kOverflow},
      {"largest + 2^102: tie to 2^127", Op::kAdd, kLargest, scaled(1, 102), std::nullopt,
       arith::kOverflow},
      {"largest + 2^101", Op::kAdd, kLargest, scaled(1, 101), kLargest, 0},
      {"2^-128 x 0.5", Op::kMul, kSmallest, scaled(1, -1), Single(), 0},
      {"2^-128 / 2", Op::kDiv, kSmallest, scaled(2), Single(), 0},
      {"2^-128 x (1 - 2^-24): below before rounding", Op::kMul, kSmallest, scaled(0xFFFFFF, -24),
       Single(), 0},
      {"2^-128 x 1.5", Op::kMul, kSmallest, scaled(3, -1), scaled(3, -129), 0},
      {"1 / 0", Op::kDiv, one, Single(), std::nullopt, arith::kDivisionByZero},
      {"0 / 0", Op::kDiv, Single(), Single(), std::nullopt, arith::kDivisionByZero},
      {"0 / 5", Op::kDiv, Single(), scaled(5), Single(), 0},
      {"x - x", Op::kSub, num(9.6f), num(9.6f), Single(), 0},
      {"x + -x", Op::kAdd, num(-0.3f), num(0.3f), Single(), 0},
      {"0 - b", Op::kSub, Single(), scaled(7), scaled(-7), 0},
      {"a - 0", Op::kSub, scaled(7), Single(), scaled(7), 0},
      {"0 x negative", Op::kMul, Single(), scaled(-3), Single(), 0},
      {"negative x negative", Op::kMul, scaled(-3), scaled(-5), scaled(15), 0},
      {"negative / positive", Op::kDiv, scaled(-1), scaled(3), -num(1.0f / 3.0f), 0},
  };
  for (const BinaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    expect_outcome(run([&] { return apply(c.op, c.a, c.b); }), c.expected, c.error);
  }
}

struct UnaryCase {
  const char* name;
  // A plain function pointer, so an operation that takes a second argument needs a wrapper such as
  // square().
  Single (*op)(Single);
  Single a;
  std::optional<Single> expected;
  int error;
};

Single square(Single a) {
  return arith::pow(a, 2);
}

TEST(SingleArithmetic, FloorSqrtAndSquare) {
  // Floor goes toward minus infinity, so a negative fraction grows in magnitude and can carry:
  // 0xFFFFFF halves is 8388607.5, whose negative floors to -0x800000. The roots of 2 and of
  // kLargest share the significand 11863283, because kLargest is just under 2^127, an odd power of
  // two.
  const UnaryCase cases[] = {
      {"floor 2.5", arith::floor, scaled(5, -1), scaled(2), 0},
      {"floor 0.999", arith::floor, num(0.999f), Single(), 0},
      {"floor -0.001", arith::floor, num(-0.001f), scaled(-1), 0},
      {"floor -0.5", arith::floor, scaled(-1, -1), scaled(-1), 0},
      {"floor -1", arith::floor, scaled(-1), scaled(-1), 0},
      {"floor -1.5: carry into 2", arith::floor, scaled(-3, -1), scaled(-2), 0},
      {"floor 123456.7", arith::floor, num(123456.7f), scaled(123456), 0},
      {"floor -123456.7", arith::floor, num(-123456.7f), scaled(-123457), 0},
      {"floor 1E10", arith::floor, num(1e10f), num(1e10f), 0},
      {"floor -(2^23 - 0.5)", arith::floor, scaled(-0xFFFFFF, -1), scaled(-0x800000), 0},
      {"floor 2^-128", arith::floor, kSmallest, Single(), 0},
      {"floor 0", arith::floor, Single(), Single(), 0},
      {"sqrt -4", arith::sqrt, scaled(-4), std::nullopt, arith::kIllegalFunctionCall},
      {"sqrt 2", arith::sqrt, scaled(2), scaled(11863283, -23), 0},
      {"sqrt 4", arith::sqrt, scaled(4), scaled(2), 0},
      {"sqrt largest", arith::sqrt, kLargest, scaled(11863283, 40), 0},
      {"sqrt 2^-128", arith::sqrt, kSmallest, scaled(1, -64), 0},
      {"sqrt (x - x)", arith::sqrt, num(7.2f) - num(7.2f), Single(), 0},
      {"(-3)^2", square, scaled(-3), scaled(9), 0},
      {"0^2", square, Single(), Single(), 0},
      {"1E20^2", square, num(1e20f), std::nullopt, arith::kOverflow},
      {"1E-20^2: below 2^-128", square, num(1e-20f), Single(), 0},
  };
  for (const UnaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    expect_outcome(run([&] { return c.op(c.a); }), c.expected, c.error);
  }
}

TEST(SingleArithmetic, PowerBySquaringFromTheLowestBit) {
  // x^5 as squares, ((x*x)*(x*x))*x, which differs from x*x*x*x*x here.
  const float x = 1.02f;
  const float x2 = x * x;
  const float x4 = x2 * x2;
  const float by_squares = x4 * x;
  // Guards the choice of x: if both orders of multiplication rounded alike, the next check could
  // not tell them apart.
  ASSERT_NE(by_squares, x * x * x * x * x);
  EXPECT_EQ(arith::pow(num(x), 5), num(by_squares));

  // A negative exponent gives the reciprocal of the finished power, rounded once more by the
  // division, not a power of 1/x.
  EXPECT_EQ(arith::pow(num(x), -5), scaled(1) / num(by_squares));
  EXPECT_EQ(arith::pow(scaled(3), -1), scaled(1) / scaled(3));
  EXPECT_EQ(arith::pow(scaled(3), 3), scaled(27));
  EXPECT_EQ(arith::pow(scaled(-2), 7), scaled(-128));
  // 65535 has its sixteen low bits set, so each squaring step also multiplies into the result.
  EXPECT_EQ(arith::pow(scaled(-1), 65535), scaled(-1));
  EXPECT_EQ(arith::pow(Single(), 0), scaled(1));
  EXPECT_EQ(arith::pow(scaled(-5), 0), scaled(1));
  EXPECT_EQ(arith::pow(Single(), 3), Single());
  // The power 0^2 is formed first, and 1 / 0 then raises the error.
  expect_outcome(run([] { return arith::pow(Single(), -2); }), std::nullopt,
                 arith::kDivisionByZero);
  expect_outcome(run([] { return arith::pow(scaled(2), 127); }), std::nullopt, arith::kOverflow);
  // 2^126 needs squares only up to 2^64. One more squaring after the last exponent bit would reach
  // 2^128 and overflow, so this also checks that the loop stops in time.
  EXPECT_EQ(arith::pow(scaled(2), -126), scaled(1, -126));
  // The power is formed before the one division, so 2^-127 overflows on the way.
  expect_outcome(run([] { return arith::pow(scaled(2), -127); }), std::nullopt, arith::kOverflow);
}

TEST(SingleArithmetic, ComparisonIsNumericalOrder) {
  // Must stay strictly ascending, as the indices serve as the expected order. Neighbours such as
  // -1.5 and -1.25 differ only in the significand, others in the exponent or sign, and for
  // negatives a larger magnitude must sort lower.
  const Single ascending[] = {
      -kLargest,   scaled(-1024), scaled(-2), scaled(-3, -1), scaled(-5, -2),        scaled(-1),
      -kSmallest,  Single(),      kSmallest,  scaled(1),      scaled(0x800001, -23), scaled(2),
      num(9500.f), kLargest};
  const size_t count = std::size(ascending);
  for (size_t i = 0; i < count; ++i) {
    for (size_t j = 0; j < count; ++j) {
      const Single a = ascending[i];
      const Single b = ascending[j];
      EXPECT_EQ(a <=> b, i <=> j) << a.to_double() << " vs " << b.to_double();
      EXPECT_EQ(a == b, i == j);
    }
  }
  // The same number reached by two routes has to end in the same normalised form.
  EXPECT_EQ(scaled(9500) <=> num(9500.f), std::strong_ordering::equal);
}

struct ScaledCase {
  const char* name;
  bool negative;
  uint64_t magnitude;
  int exponent2;
  // Says that nonzero bits lie below the magnitude's last bit; it matters only when the
  // magnitude's own dropped bits make a tie.
  bool sticky;
  std::optional<Single> expected;
  int error;
};

TEST(SingleFromScaled, RoundsOnceToNearestEven) {
  // 2^24 + 1 has 25 bits, so one is dropped: a tie that stays at the even 2^24, or goes to 2^24 +
  // 2 if sticky. The two limits are judged differently: (2^25 - 1) x 2^-153 is just under 2^-128
  // and becomes zero although rounding would reach it, while (2^25 - 1) x 2^102 is under 2^127 but
  // overflows because rounding reaches it.
  const ScaledCase cases[] = {
      {"exact", false, 3, 0, false, scaled(3), 0},
      {"negative", true, 5, -1, false, scaled(-5, -1), 0},
      {"zero magnitude", false, 0, 10, true, Single(), 0},
      {"tie, even stays", false, (1u << 24) + 1, 0, false, scaled(1 << 24), 0},
      {"tie, odd goes up", false, (1u << 24) + 3, 0, false, scaled((1 << 24) + 4), 0},
      {"sticky breaks a tie upward", false, (1u << 24) + 1, 0, true, scaled((1 << 24) + 2), 0},
      {"sticky alone doesn't round", false, 1u << 24, 0, true, scaled(1 << 24), 0},
      {"sticky below half doesn't round", false, (1u << 25) + 1, 0, true, scaled(1 << 25), 0},
      {"above half rounds up", false, (1u << 25) + 3, 0, false, scaled((1 << 25) + 4), 0},
      {"carry into next power of two", false, (1u << 25) - 1, 0, false, scaled(1, 25), 0},
      {"all 64 bits", false, UINT64_MAX, -64, false, scaled(1), 0},
      {"smallest", false, 1, -128, false, kSmallest, 0},
      {"below smallest", false, 1, -129, true, Single(), 0},
      {"below smallest, would round up to it", false, (1u << 25) - 1, -153, false, Single(), 0},
      {"far below", false, 1, -100000, false, Single(), 0},
      {"largest", false, 0xFFFFFF, 103, false, kLargest, 0},
      {"rounds up to 2^127", false, (1u << 25) - 1, 102, false, std::nullopt, arith::kOverflow},
      {"2^127", true, 1, 127, false, std::nullopt, arith::kOverflow},
      {"far above", false, 1, 100000, false, std::nullopt, arith::kOverflow},
  };
  for (const ScaledCase& c : cases) {
    SCOPED_TRACE(c.name);
    expect_outcome(
        run([&] { return Single::from_scaled(c.negative, c.magnitude, c.exponent2, c.sticky); }),
        c.expected, c.error);
  }
}

TEST(SingleBinary32, MapsNormalsExactlyAndRejectsTheRest) {
  EXPECT_EQ(Single::from_binary32(0), Single());
  EXPECT_EQ(Single::from_binary32(0x3F800000), scaled(1));
  EXPECT_EQ(Single::from_binary32(0xBF800000), scaled(-1));
  // The exponent byte is the binary32 one plus 2, here 124 + 2, and the significand gains the
  // hidden bit: 0x22F98C + 0x800000 = 10680716.
  EXPECT_EQ(Single::from_binary32(0x3E22F98C), Single::from_parts(false, 10680716, 126));
  EXPECT_EQ(Single::from_binary32(0x00800000), scaled(1, -126));
  EXPECT_EQ(Single::from_binary32(0x7EFFFFFF), kLargest);
  for (uint32_t bits : {0x00000000u, 0x3F800000u, 0xC2B851ECu, 0x00800000u, 0x7EFFFFFFu})
    EXPECT_EQ(Single::from_binary32(bits).to_binary32(), bits);

  // Infinities, a NaN, normals from 2^127 up, subnormals and negative zero: none has a Single
  // counterpart.
  for (uint32_t bits : {0x7F800000u, 0xFF800000u, 0x7FC00000u, 0x7F000000u, 0x7F7FFFFFu,
                        0x00000001u, 0x807FFFFFu, 0x80000000u})
    EXPECT_THROW(Single::from_binary32(bits), std::domain_error) << std::hex << bits;
  // Exponent bytes 1 and 2 lie below 2^-126, the smallest binary32 normal, so converting back
  // throws instead of rounding or giving a subnormal.
  EXPECT_THROW(kSmallest.to_binary32(), std::domain_error);
  EXPECT_THROW(scaled(-3, -128).to_binary32(), std::domain_error);
}

TEST(SingleParts, RejectsFieldsOutOfRange) {
  // 0xC00000 is 1.5 x 2^23, and exponent byte 130 scales it by 2^-22, giving 3. The rejected rows
  // lack the hidden bit, need a 25th bit, or pair a nonzero significand with exponent byte 0.
  EXPECT_EQ(Single::from_parts(true, 0xC00000, 130), scaled(-3));
  EXPECT_THROW(Single::from_parts(false, 0x7FFFFF, 129), std::invalid_argument);
  EXPECT_THROW(Single::from_parts(false, 0x1000000, 129), std::invalid_argument);
  EXPECT_THROW(Single::from_parts(false, 0x800000, 0), std::invalid_argument);
  EXPECT_EQ(num(0.8f).to_double(), 0.800000011920928955078125);
  EXPECT_EQ(kSmallest.to_double(), 0x1p-128);
}

}  // namespace
