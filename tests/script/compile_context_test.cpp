// The compile context's empty state and its teardown, counted by the allocations they make.
#include "script/ast/compile_context.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};
std::atomic<int> gFrees{0};

}  // namespace

// Counted only while a test asks; the sanitizers still see every block through malloc.
void* operator new(size_t size) {
  if (gCounting) ++gAllocations;
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  if (gCounting && block) ++gFrees;
  std::free(block);
}
void operator delete(void* block, size_t) noexcept { operator delete(block); }
// The nothrow forms too: a library that allocates with them frees through the ones above.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  if (gCounting) ++gAllocations;
  return std::malloc(size ? size : 1);
}
void operator delete(void* block, const std::nothrow_t&) noexcept { operator delete(block); }
void* operator new[](size_t size) { return operator new(size); }
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete[](void* block, size_t) noexcept { operator delete(block); }

namespace {

TEST(CompileContext, AnUnusedContextMakesAndFreesItsTwoBucketArraysOnly) {
  gAllocations = gFrees = 0;
  gCounting = true;
  { CompileContext context; }
  gCounting = false;
  EXPECT_EQ(gAllocations, 2);
  EXPECT_EQ(gFrees, 2);
}

TEST(CompileContext, LongMessagesAreFreedOnceWithTheContext) {
  auto context = std::make_unique<CompileContext>();
  const std::string message(200, 'm');
  context->AddError(message, nullptr);
  context->AddError(message + "!", nullptr);
  ASSERT_EQ(context->errors.size(), 2u);
  EXPECT_EQ(context->errors[0].severity, 1);
  gFrees = 0;
  gCounting = true;
  context.reset();
  gCounting = false;
  // The context, its two bucket arrays, the error list and each message once.
  EXPECT_EQ(gFrees, 6);
}

}  // namespace
