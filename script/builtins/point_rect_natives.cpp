// The natives of point {x, y} and rect {x, y, w, h} (32-bit ints) and their member lists.
#include "script/builtins/native_type_lists.h"
#include "script/builtins/value_natives.h"

namespace {

// Implements the integer point and rectangle values of scripts: construction, arithmetic, copying
// and text. Results are written through the first pointer, and the assigning operators reuse the
// plain ones with the left operand as both source and result. Addition and subtraction wrap in 32
// bits, whereas multiplication and division go through float and truncate. The tables at the end
// bind these functions and give the field offsets, which must match the structs.
struct Point {
  int32_t x, y;
};
// Four ints without padding, 16 bytes: the size that the copying entries in the rect table rely
// on.
struct Rect {
  int32_t x, y, w, h;
};

void PointInitZero(Point* result) { *result = {}; }
void PointInit(Point* result, int32_t x, int32_t y) { *result = {x, y}; }
// Wrapping as the int operators do, without the signed overflow.
int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
// Widening to 64 bits before adding avoids the overflow: 2147483647 + 1 wraps to -2147483648. Both
// sums are ready before the result is written, so result may be a or b.
void Add(Point* result, const Point* a, const Point* b) {
  *result = {Wrap(int64_t{a->x} + b->x), Wrap(int64_t{a->y} + b->y)};
}
// Wraps the other way too: -2147483648 - 1 gives 2147483647.
void Sub(Point* result, const Point* a, const Point* b) {
  *result = {Wrap(int64_t{a->x} - b->x), Wrap(int64_t{a->y} - b->y)};
}
// Works in place because Add reads both operands before it writes.
void AddAssign(Point* a, const Point* b) { Add(a, a, b); }
void SubAssign(Point* a, const Point* b) { Sub(a, a, b); }

// The factor goes as a float and each coordinate is truncated toward zero: (7, 7) / 2 is (3, 3).
void Scale(Point* result, const Point* a, float factor) {
  *result = {TruncateToInt(static_cast<float>(a->x) * factor), TruncateToInt(static_cast<float>(a->y) * factor)};
}
// Divides as floats and then truncates: (7, -7) by 2 is (3.5, -3.5) and ends as (3, -3). A zero
// divisor does not trap as an int division would; the quotient is infinite or NaN when it reaches
// TruncateToInt.
void Shrink(Point* result, const Point* a, float divisor) {
  *result = {TruncateToInt(static_cast<float>(a->x) / divisor), TruncateToInt(static_cast<float>(a->y) / divisor)};
}
// The int factor becomes a float as well, so values above 2^24 can lose their lowest bits:
// 16777217 * 1 gives 16777216.
void MulInt(Point* result, const Point* a, int32_t b) { Scale(result, a, static_cast<float>(b)); }
void MulFloat(Point* result, const Point* a, float b) { Scale(result, a, b); }
// Shares that float precision limit and does not use int division.
void DivInt(Point* result, const Point* a, int32_t b) { Shrink(result, a, static_cast<float>(b)); }
void DivFloat(Point* result, const Point* a, float b) { Shrink(result, a, b); }
void MulAssignInt(Point* a, int32_t b) { MulInt(a, a, b); }
void MulAssignFloat(Point* a, float b) { MulFloat(a, a, b); }
void DivAssignInt(Point* a, int32_t b) { DivInt(a, a, b); }
void DivAssignFloat(Point* a, float b) { DivFloat(a, a, b); }
void PointToString(void* result, const Point* a) { MakeFormattedString(result, "(%d,%d)", a->x, a->y); }

void RectInitZero(Rect* r) { *r = {}; }
// Width and height are stored as given; negative ones are not turned round.
void RectInit(Rect* r, int32_t x, int32_t y, int32_t w, int32_t h) { *r = {x, y, w, h}; }
void RectToString(void* result, const Rect* a) { MakeFormattedString(result, "(%d,%d,%d,%d)", a->x, a->y, a->w, a->h); }

}  // namespace

// Clone and Assign share one function, as both copy 8 bytes from the second pointer to the first.
// For Clone the first is the result, for Assign the left operand, hence its reference type. The
// point Inits return a point, so their result pointer is not listed.
const NativeMethodRecord kPointMethods[] = {
    {"Init", 1, Address(&PointInitZero), kTcPoint, {}, 0, 1},
    {"Init", 1, Address(&PointInit), kTcPoint, {{"x", kTcInt}, {"y", kTcInt}}, 0, 1},
    {"Clone", 0, Address(&CopyValueBytes<8>), kTcPoint, {{"a", kTcPoint}}, 0, 1},
    {"Assign", 0, Address(&CopyValueBytes<8>), kTcVoid, {{"a", kTcRefPoint}, {"b", kTcPoint}}, 0, 1},
    {"Add", 0, Address(&Add), kTcPoint, {{"a", kTcPoint}, {"b", kTcPoint}}, 0, 0},
    {"Sub", 0, Address(&Sub), kTcPoint, {{"a", kTcPoint}, {"b", kTcPoint}}, 0, 0},
    {"AddAssign", 0, Address(&AddAssign), kTcVoid, {{"a", kTcRefPoint}, {"b", kTcPoint}}, 0, 0},
    {"SubAssign", 0, Address(&SubAssign), kTcVoid, {{"a", kTcRefPoint}, {"b", kTcPoint}}, 0, 0},
    {"Mul", 0, Address(&MulInt), kTcPoint, {{"a", kTcPoint}, {"b", kTcInt}}, 0, 0},
    {"Mul", 0, Address(&MulFloat), kTcPoint, {{"a", kTcPoint}, {"b", kTcFloat}}, 0, 0},
    {"Div", 0, Address(&DivInt), kTcPoint, {{"a", kTcPoint}, {"b", kTcInt}}, 0, 0},
    {"Div", 0, Address(&DivFloat), kTcPoint, {{"a", kTcPoint}, {"b", kTcFloat}}, 0, 0},
    {"MulAssign", 0, Address(&MulAssignInt), kTcVoid, {{"a", kTcRefPoint}, {"b", kTcInt}}, 0, 0},
    {"MulAssign", 0, Address(&MulAssignFloat), kTcVoid, {{"a", kTcRefPoint}, {"b", kTcFloat}}, 0, 0},
    {"DivAssign", 0, Address(&DivAssignInt), kTcVoid, {{"a", kTcRefPoint}, {"b", kTcInt}}, 0, 0},
    {"DivAssign", 0, Address(&DivAssignFloat), kTcVoid, {{"a", kTcRefPoint}, {"b", kTcFloat}}, 0, 0},
    {"ToString", 0, Address(&PointToString), kTcString, {{"a", kTcPoint}}, 0, 1},
    {}};

// Unlike the point's, these Inits return nothing and list the rect they fill as their first
// parameter, by reference.
const NativeMethodRecord kRectMethods[] = {
    {"Init", 1, Address(&RectInitZero), kTcVoid, {{"r", kTcRefRect}}, 0, 1},
    {"Init", 1, Address(&RectInit), kTcVoid, {{"r", kTcRefRect}, {"x", kTcInt}, {"y", kTcInt}, {"w", kTcInt}, {"h", kTcInt}}, 0, 1},
    {"Assign", 0, Address(&CopyValueBytes<16>), kTcVoid, {{"a", kTcRefRect}, {"b", kTcRect}}, 0, 1},
    {"Clone", 0, Address(&CopyValueBytes<16>), kTcRect, {{"a", kTcRect}}, 0, 1},
    {"ToString", 0, Address(&RectToString), kTcString, {{"a", kTcRect}}, 0, 1},
    {}};
// Offsets in bytes into Point; they must change along with the struct.
const NativeFieldRecord kPointFields[] = {
    {"x", kTcInt, 0},
    {"y", kTcInt, 4},
    {}};
// Four bytes apart in the order of Rect, so h at 12 ends at the 16 bytes that Assign and Clone
// copy.
const NativeFieldRecord kRectFields[] = {
    {"x", kTcInt, 0},
    {"y", kTcInt, 4},
    {"w", kTcInt, 8},
    {"h", kTcInt, 12},
    {}};
