// Lookups in the compiled-function table and its order.
#include "script/frontend/compiled_functions.h"

#include "script/ast/definition_nodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Fills the global CompiledFunctionTable by hand and checks FindCompiledFunction against it, first
// at written-out edges, then on random starts put in order by SortCompiledFunctionTable. The table
// outlives a test, so the fixture empties it before and after each one. One FunctionDef serves all
// records, since the checks tell them apart by their place in the table.
class CompiledFunctionTableTest : public ::testing::Test {
protected:
  void SetUp() override { CompiledFunctionTable.clear(); }
  void TearDown() override { CompiledFunctionTable.clear(); }
  FunctionDef definition_;
};

// Above 2^63, so a signed comparison would take it for a negative number and place it before 100.
constexpr uint64_t kHigh = (uint64_t(1) << 63) + 16;

TEST_F(CompiledFunctionTableTest, AnAddressBelongsToTheFunctionWhoseCodeHoldsItEndsExcluded) {
  CompiledFunctionTable = {{100, 10, &definition_, nullptr, nullptr},
                           {200, 5, &definition_, nullptr, nullptr},
                           {300, 0, &definition_, nullptr, nullptr},
                           {kHigh, 8, &definition_, nullptr, nullptr}};
  struct Case {
    uint64_t address;
    int record;  // -1: none
  };
  // Start 100 with size 10 holds 101 to 109 but neither 100 nor 110, and the record of size 0
  // holds nothing.
  const Case cases[] = {{50, -1},        {100, -1},   {101, 0},        {109, 0},          {110, -1},
                        {150, -1},       {201, 1},    {205, -1},       {301, -1},         {kHigh, -1},
                        {kHigh + 1, 3},  {kHigh + 7, 3}, {kHigh + 8, -1}, {UINT64_MAX, -1}};
  for (const Case& c : cases) {
    const CompiledFunctionRecord* found = FindCompiledFunction(c.address);
    EXPECT_EQ(found, c.record < 0 ? nullptr : &CompiledFunctionTable[c.record]) << c.address;
  }
  CompiledFunctionTable.clear();
  EXPECT_EQ(FindCompiledFunction(101), nullptr);
}

TEST_F(CompiledFunctionTableTest, SortingComparesStartsUnsignedAndEveryRecordIsFoundAgain) {
  std::mt19937_64 random(89);
  std::vector<uint64_t> starts;
  for (int n = 0; n < 500; ++n) {
    // Apart by at least 64, so that the records do not overlap; half above 2^63.
    uint64_t start = (random() & ~uint64_t(63)) | (n % 2 ? uint64_t(1) << 63 : 0);
    if (std::find(starts.begin(), starts.end(), start) != starts.end()) continue;
    starts.push_back(start);
    CompiledFunctionTable.push_back({start, 64, &definition_, nullptr, nullptr});
  }
  SortCompiledFunctionTable();
  std::sort(starts.begin(), starts.end());
  ASSERT_EQ(CompiledFunctionTable.size(), starts.size());
  for (size_t n = 0; n < starts.size(); ++n) {
    ASSERT_EQ(CompiledFunctionTable[n].codeStart, starts[n]);
    // The offset 1 + n % 63 runs from 1 to 63, all inside a record of size 64; 0 and 64 are the
    // excluded ends.
    EXPECT_EQ(FindCompiledFunction(starts[n] + 1 + n % 63), &CompiledFunctionTable[n]);
  }
}

}  // namespace
