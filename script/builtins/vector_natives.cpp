// The natives of vec2, vec3 and vec4 (float components, copied by value) and their member lists.
#include "script/builtins/native_type_lists.h"
#include "script/builtins/value_natives.h"
#include "script/frontend/script_failures.h"

#include <cmath>

namespace {

// Does the arithmetic of two-, three- and four-component float vectors in plain functions and
// publishes their addresses in record lists of name, result type and parameters. Templates over
// the component count let one body serve the three sizes. A function that yields a vector takes
// the destination pointer first, and its record leaves that pointer out; a float result is
// returned directly. Vectors come in by pointer, numbers by value. The functions keep no state
// between calls, but the component layout has to agree with the field offsets and the
// CopyValueBytes sizes in the lists.
template <int N>
struct Vec {
  // Consecutive floats of 4 bytes, so the sizes are 8, 12 and 16 bytes. A further member here
  // would break the copies and field offsets below.
  float c[N];
};
using V2 = Vec<2>;
using V3 = Vec<3>;
using V4 = Vec<4>;

template <int N>
void InitZero(Vec<N>* result) {
  *result = {};
}
// The digit in Init2, Init3 and Init4 is part of the contract: QV_VECTOR_METHODS pastes its N onto
// Init to find the function.
void Init2(V2* result, float x, float y) { *result = {{x, y}}; }
void Init3(V3* result, float x, float y, float z) { *result = {{x, y, z}}; }
void Init4(V4* result, float x, float y, float z, float w) { *result = {{x, y, z, w}}; }

template <int N>
float Index(const Vec<N>* m, int32_t i) {
  // The unsigned cast folds both bounds into one test: -1 becomes 4294967295 and fails just as i
  // == N does. It has to stand before the access, which checks nothing itself.
  if (static_cast<uint32_t>(i) >= N) rangecheck_fail();
  return m->c[i];
}
template <int N>
void Newindex(Vec<N>* m, int32_t i, float v) {
  if (static_cast<uint32_t>(i) >= N) rangecheck_fail();
  m->c[i] = v;
}

template <int N>
float Dot(const Vec<N>* a, const Vec<N>* b) {
  // Also the squared length when both arguments are the same vector, which is how Normalize uses
  // it: (3,4) with itself gives 9 + 16 = 25.
  float sum = 0;
  for (int i = 0; i < N; ++i) sum += a->c[i] * b->c[i];
  return sum;
}
// A zero vector gives NaN components, as the division says.
template <int N>
void Normalize(Vec<N>* v) {
  // Computed once, before the loop overwrites the components it depends on. For (3,4) the dot
  // product is 25, the root 5 and the scale 0.2, which leaves about (0.6,0.8).
  const float scale = 1.0f / std::sqrt(Dot(v, v));
  for (float& component : v->c) component *= scale;
}
template <int N>
void Normalized(Vec<N>* result, const Vec<N>* v) {
  *result = *v;
  // Works on the copy just made, so v keeps its value unless result is the same vector. A zero v
  // gives NaN here too.
  Normalize(result);
}
template <int N>
float Len(const Vec<N>*) {
  // The number of components, not the geometric length, so the argument is never read: a vec2 of
  // (3,4) gives 2. It is a float because the property records declare kTcFloat. For the geometric
  // length take the root of Dot(v, v).
  return static_cast<float>(N);
}
void Cross(V3* result, const V3* a, const V3* b) {
  // Built in a local first, because result may be the same vector as a or b and each component
  // needs values that an earlier store would have replaced. (1,0,0) with (0,1,0) gives (0,0,1);
  // swapping the two flips the sign.
  const V3 made = {{a->c[1] * b->c[2] - a->c[2] * b->c[1], a->c[2] * b->c[0] - a->c[0] * b->c[2],
                    a->c[0] * b->c[1] - a->c[1] * b->c[0]}};
  *result = made;
}
template <int N>
void Reflect(Vec<N>* result, const Vec<N>* a, const Vec<N>* b) {
  // Computes a - 2(a·b)b, which mirrors a at the plane with normal b if b has length 1; b is not
  // normalized here. For a = (1,-1) and b = (0,1) the dot product is -1, twice is -2 and the
  // result is (1,1).
  const float twice = 2 * Dot(a, b);
  Vec<N> made;
  for (int i = 0; i < N; ++i) made.c[i] = a->c[i] - twice * b->c[i];
  *result = made;
}
template <int N>
float Distance(const Vec<N>* a, const Vec<N>* b) {
  float sum = 0;
  // The sign of the difference vanishes in the square, so the order of a and b does not matter.
  // (1,2) and (4,6) differ by 3 and 4, giving 25 and then 5. Differences beyond about 1.8e19
  // overflow the float square to infinity.
  for (int i = 0; i < N; ++i) sum += (b->c[i] - a->c[i]) * (b->c[i] - a->c[i]);
  return std::sqrt(sum);
}

// Chosen as a template argument, so each operator in the lists gets its own function address from
// the shared bodies below.
enum Op { kMul, kAdd, kSub, kDiv };

float Apply(Op op, float a, float b) {
  // Division by zero follows float rules, giving an infinity or NaN, and is not reported. The
  // return after the switch serves values outside the four enumerators, which the lists never
  // pass.
  switch (op) {
    case kMul: return a * b;
    case kAdd: return a + b;
    case kSub: return a - b;
    case kDiv: return a / b;
  }
  return a;
}

// vec4 divides by a float through its reciprocal; vec2 and vec3 divide.
template <int N, Op op>
void WithFloatAssign(Vec<N>* a, float b) {
  if (op == kDiv && N == 4) {
    // Rounding happens twice this way, so the last bit can differ from a direct division. The
    // reciprocal can also overflow: a b of 1e-39 gives infinity, where 1e-39 / 1e-39 done directly
    // would be 1.
    const float reciprocal = 1.0f / b;
    for (float& component : a->c) component *= reciprocal;
    return;
  }
  for (float& component : a->c) component = Apply(op, component, b);
}
template <int N, Op op>
void WithVectorAssign(Vec<N>* a, const Vec<N>* b) {
  // Works component by component, so a and b may be the same vector: each pair is read before its
  // slot is written. Dividing by a vector divides directly for vec4 as well; the reciprocal
  // belongs to the float form.
  for (int i = 0; i < N; ++i) a->c[i] = Apply(op, a->c[i], b->c[i]);
}
template <int N, Op op>
void WithFloat(Vec<N>* result, const Vec<N>* a, float b) {
  // Runs the assigning form on a copy, so a + b and a += b cannot drift apart, including vec4's
  // reciprocal division. The copy also leaves a untouched when result is elsewhere.
  Vec<N> made = *a;
  WithFloatAssign<N, op>(&made, b);
  *result = made;
}
template <int N, Op op>
void WithVector(Vec<N>* result, const Vec<N>* a, const Vec<N>* b) {
  // The local is needed if result is the same vector as b: writing a into result first would
  // destroy b before it was used.
  Vec<N> made = *a;
  WithVectorAssign<N, op>(&made, b);
  *result = made;
}

// The angle is in radians, as std::cos and std::sin take it. Angle 0 with magnitude 2 gives (2,0);
// a negative magnitude points the opposite way.
void FromAngle(V2* result, float angle, float magnitude) {
  *result = {{std::cos(angle) * magnitude, std::sin(angle) * magnitude}};
}
void ToPoint(int32_t* result, const V2* a) {
  // The destination is two consecutive 32-bit integers, x first. Truncation goes toward zero, so
  // (1.9,-1.9) becomes (1,-1) and not (1,-2).
  result[0] = TruncateToInt(a->c[0]);
  result[1] = TruncateToInt(a->c[1]);
}

// Spells out the widening to double that a variadic call applies to a float anyway. %g then prints
// at most six significant digits, so 1234567 appears as 1.23457e+06 and the text need not read
// back as the same value.
double D(float value) { return static_cast<double>(value); }
void ToString2(void* result, const V2* a) { MakeFormattedString(result, "(%g,%g)", D(a->c[0]), D(a->c[1])); }
void ToString3(void* result, const V3* a) {
  MakeFormattedString(result, "(%g,%g,%g)", D(a->c[0]), D(a->c[1]), D(a->c[2]));
}
void ToString4(void* result, const V4* a) {
  MakeFormattedString(result, "(%g,%g,%g,%g)", D(a->c[0]), D(a->c[1]), D(a->c[2]), D(a->c[3]));
}

}  // namespace

// The empty record ends the list, and parameter order must match the C++ function after the
// destination pointer. The number after the name is 1 for Init and FromAngle, which take no
// existing vector. Clone and Assign share one routine because the bytes are the whole value.
const NativeMethodRecord kVec2Methods[] = {
    {"Init", 1, Address(&InitZero<2>), kTcVec2, {}, 0, 1},
    {"Init", 1, Address(&Init2), kTcVec2, {{"x", kTcFloat}, {"y", kTcFloat}}, 0, 1},
    {"Clone", 0, Address(&CopyValueBytes<8>), kTcVec2, {{"a", kTcVec2}}, 0, 1},
    {"Assign", 0, Address(&CopyValueBytes<8>), kTcVoid, {{"a", kTcRefVec2}, {"b", kTcVec2}}, 0, 1},
    {"Index", 0, Address(&Index<2>), kTcFloat, {{"m", kTcVec2}, {"i", kTcInt}}, 0, 1},
    {"Newindex", 0, Address(&Newindex<2>), kTcVoid, {{"m", kTcRefVec2}, {"i", kTcInt}, {"v", kTcFloat}}, 0, 1},
    {"Normalize", 0, Address(&Normalize<2>), kTcVoid, {{"v", kTcRefVec2}}, 0, 1},
    {"Dot", 0, Address(&Dot<2>), kTcFloat, {{"a", kTcVec2}, {"b", kTcVec2}}, 0, 1},
    {"Reflect", 0, Address(&Reflect<2>), kTcVec2, {{"a", kTcVec2}, {"b", kTcVec2}}, 0, 1},
    {"Distance", 0, Address(&Distance<2>), kTcFloat, {{"a", kTcVec2}, {"b", kTcVec2}}, 0, 1},
    {"Mul", 0, Address(&WithFloat<2, kMul>), kTcVec2, {{"a", kTcVec2}, {"b", kTcFloat}}, 0, 0},
    {"Mul", 0, Address(&WithVector<2, kMul>), kTcVec2, {{"a", kTcVec2}, {"b", kTcVec2}}, 0, 0},
    {"Mul", 0, Address(&WithVector<2, kMul>), kTcVec2, {{"a", kTcVec2}, {"b", kTcVec2}}, 0, 0},
    {"Add", 0, Address(&WithFloat<2, kAdd>), kTcVec2, {{"a", kTcVec2}, {"b", kTcFloat}}, 0, 0},
    {"Add", 0, Address(&WithVector<2, kAdd>), kTcVec2, {{"a", kTcVec2}, {"b", kTcVec2}}, 0, 0},
    {"Add", 0, Address(&WithVector<2, kAdd>), kTcVec2, {{"a", kTcVec2}, {"b", kTcVec2}}, 0, 0},
    {"Sub", 0, Address(&WithFloat<2, kSub>), kTcVec2, {{"a", kTcVec2}, {"b", kTcFloat}}, 0, 0},
    {"Sub", 0, Address(&WithVector<2, kSub>), kTcVec2, {{"a", kTcVec2}, {"b", kTcVec2}}, 0, 0},
    {"Sub", 0, Address(&WithVector<2, kSub>), kTcVec2, {{"a", kTcVec2}, {"b", kTcVec2}}, 0, 0},
    {"FromAngle", 1, Address(&FromAngle), kTcVec2, {{"ang", kTcFloat}, {"magn", kTcFloat}}, 0, 1},
    {"Point", 0, Address(&ToPoint), kTcPoint, {{"a", kTcVec2}}, 0, 1},
    {"Div", 0, Address(&WithFloat<2, kDiv>), kTcVec2, {{"a", kTcVec2}, {"b", kTcFloat}}, 0, 0},
    {"Div", 0, Address(&WithVector<2, kDiv>), kTcVec2, {{"a", kTcVec2}, {"b", kTcVec2}}, 0, 0},
    {"MulAssign", 0, Address(&WithFloatAssign<2, kMul>), kTcVoid, {{"a", kTcRefVec2}, {"b", kTcFloat}}, 0, 0},
    {"MulAssign", 0, Address(&WithVectorAssign<2, kMul>), kTcVoid, {{"a", kTcRefVec2}, {"b", kTcVec2}}, 0, 0},
    {"AddAssign", 0, Address(&WithFloatAssign<2, kAdd>), kTcVoid, {{"a", kTcRefVec2}, {"b", kTcFloat}}, 0, 0},
    {"AddAssign", 0, Address(&WithVectorAssign<2, kAdd>), kTcVoid, {{"a", kTcRefVec2}, {"b", kTcVec2}}, 0, 0},
    {"SubAssign", 0, Address(&WithFloatAssign<2, kSub>), kTcVoid, {{"a", kTcRefVec2}, {"b", kTcFloat}}, 0, 0},
    {"SubAssign", 0, Address(&WithVectorAssign<2, kSub>), kTcVoid, {{"a", kTcRefVec2}, {"b", kTcVec2}}, 0, 0},
    {"DivAssign", 0, Address(&WithFloatAssign<2, kDiv>), kTcVoid, {{"a", kTcRefVec2}, {"b", kTcFloat}}, 0, 0},
    {"DivAssign", 0, Address(&WithVectorAssign<2, kDiv>), kTcVoid, {{"a", kTcRefVec2}, {"b", kTcVec2}}, 0, 0},
    {"ToString", 0, Address(&ToString2), kTcString, {{"a", kTcVec2}}, 0, 1},
    {}};
const NativePropertyRecord kVec2Properties[] = {
    {"Len", 0, 0, Address(&Len<2>), 0, kTcFloat},
    {"Normalized", 0, 0, Address(&Normalized<2>), 0, kTcVec2},
    {}};

// vec3 and vec4 list the same members in the same order; vec4 has no Cross.
#define QV_VECTOR_METHODS(N, TC, REF)                                                                        \
  {"Init", 1, Address(&InitZero<N>), TC, {}, 0, 1},                                                          \
  {"Init", 1, Address(&Init##N), TC, {{"x", kTcFloat}, {"y", kTcFloat}, {"z", kTcFloat} QV_W##N}, 0, 1},     \
  {"Clone", 0, Address(&CopyValueBytes<4 * N>), TC, {{"a", TC}}, 0, 1},                                      \
  {"Assign", 0, Address(&CopyValueBytes<4 * N>), kTcVoid, {{"a", REF}, {"b", TC}}, 0, 1},                    \
  {"Index", 0, Address(&Index<N>), kTcFloat, {{"m", TC}, {"i", kTcInt}}, 0, 1},                               \
  {"Newindex", 0, Address(&Newindex<N>), kTcVoid, {{"m", REF}, {"i", kTcInt}, {"v", kTcFloat}}, 0, 1},        \
  {"Normalize", 0, Address(&Normalize<N>), kTcVoid, {{"v", REF}}, 0, 1},                                     \
  {"Dot", 0, Address(&Dot<N>), kTcFloat, {{"a", TC}, {"b", TC}}, 0, 1},                                      \
  QV_CROSS##N                                                                                                 \
  {"Reflect", 0, Address(&Reflect<N>), TC, {{"a", TC}, {"b", TC}}, 0, 1},                                    \
  {"Distance", 0, Address(&Distance<N>), kTcFloat, {{"a", TC}, {"b", TC}}, 0, 1},                            \
  {"Mul", 0, Address(&WithFloat<N, kMul>), TC, {{"a", TC}, {"b", kTcFloat}}, 0, 0},                           \
  {"Mul", 0, Address(&WithVector<N, kMul>), TC, {{"a", TC}, {"b", TC}}, 0, 0},                                \
  {"Add", 0, Address(&WithFloat<N, kAdd>), TC, {{"a", TC}, {"b", kTcFloat}}, 0, 0},                           \
  {"Add", 0, Address(&WithVector<N, kAdd>), TC, {{"a", TC}, {"b", TC}}, 0, 0},                                \
  {"Sub", 0, Address(&WithFloat<N, kSub>), TC, {{"a", TC}, {"b", kTcFloat}}, 0, 0},                           \
  {"Sub", 0, Address(&WithVector<N, kSub>), TC, {{"a", TC}, {"b", TC}}, 0, 0},                                \
  {"Div", 0, Address(&WithFloat<N, kDiv>), TC, {{"a", TC}, {"b", kTcFloat}}, 0, 0},                           \
  {"Div", 0, Address(&WithVector<N, kDiv>), TC, {{"a", TC}, {"b", TC}}, 0, 0},                                \
  {"MulAssign", 0, Address(&WithFloatAssign<N, kMul>), kTcVoid, {{"a", REF}, {"b", kTcFloat}}, 0, 0},         \
  {"MulAssign", 0, Address(&WithVectorAssign<N, kMul>), kTcVoid, {{"a", REF}, {"b", TC}}, 0, 0},              \
  {"AddAssign", 0, Address(&WithFloatAssign<N, kAdd>), kTcVoid, {{"a", REF}, {"b", kTcFloat}}, 0, 0},         \
  {"AddAssign", 0, Address(&WithVectorAssign<N, kAdd>), kTcVoid, {{"a", REF}, {"b", TC}}, 0, 0},              \
  {"SubAssign", 0, Address(&WithFloatAssign<N, kSub>), kTcVoid, {{"a", REF}, {"b", kTcFloat}}, 0, 0},         \
  {"SubAssign", 0, Address(&WithVectorAssign<N, kSub>), kTcVoid, {{"a", REF}, {"b", TC}}, 0, 0},              \
  {"DivAssign", 0, Address(&WithFloatAssign<N, kDiv>), kTcVoid, {{"a", REF}, {"b", kTcFloat}}, 0, 0},         \
  {"DivAssign", 0, Address(&WithVectorAssign<N, kDiv>), kTcVoid, {{"a", REF}, {"b", TC}}, 0, 0},              \
  {"ToString", 0, Address(&ToString##N), kTcString, {{"a", TC}}, 0, 1},                                      \
  {}
#define QV_W3
// Starts with its own comma because it continues the x, y, z parameter list; the vec3 form is
// empty and leaves that list as it is.
#define QV_W4 , {"w", kTcFloat}
// Ends with its own comma so that the record slots in before Reflect. For vec4 the empty form
// drops record and comma together.
#define QV_CROSS3 {"Cross", 0, Address(&Cross), kTcVec3, {{"a", kTcVec3}, {"b", kTcVec3}}, 0, 1},
#define QV_CROSS4

// N must be a literal 3 or 4, since the macro pastes it into names such as Init3, ToString3 and
// QV_CROSS3. The helper macros may stand after the main one because they are expanded here, at its
// use.
const NativeMethodRecord kVec3Methods[] = {QV_VECTOR_METHODS(3, kTcVec3, kTcRefVec3)};
const NativePropertyRecord kVec3Properties[] = {
    {"Len", 0, 0, Address(&Len<3>), 0, kTcFloat},
    {"Normalized", 0, 0, Address(&Normalized<3>), 0, kTcVec3},
    {}};
const NativeMethodRecord kVec4Methods[] = {QV_VECTOR_METHODS(4, kTcVec4, kTcRefVec4)};
const NativePropertyRecord kVec4Properties[] = {
    {"Len", 0, 0, Address(&Len<4>), 0, kTcFloat},
    {"Normalized", 0, 0, Address(&Normalized<4>), 0, kTcVec4},
    {}};
// Offsets are in bytes and step by sizeof(float), so y at 4 is c[1], and in vec4 w at 12 is c[3].
const NativeFieldRecord kVec2Fields[] = {
    {"x", kTcFloat, 0},
    {"y", kTcFloat, 4},
    {}};
const NativeFieldRecord kVec3Fields[] = {
    {"x", kTcFloat, 0},
    {"y", kTcFloat, 4},
    {"z", kTcFloat, 8},
    {}};
const NativeFieldRecord kVec4Fields[] = {
    {"x", kTcFloat, 0},
    {"y", kTcFloat, 4},
    {"z", kTcFloat, 8},
    {"w", kTcFloat, 12},
    {}};
