// The root: windows and modal windows, their routing and deletion, the frame's callbacks and
// the pointer shape.
#include "tests/gui/gui_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class RecordingCursor final : public CursorPlatform {
public:
  explicit RecordingCursor(std::vector<std::string>& calls) : calls_(calls) {}
  void SetSystemCursor(int32_t systemCursor) override { calls_.push_back("system " + std::to_string(systemCursor)); }
  void ReapplyCursor() override { calls_.push_back("reapply"); }
  void ShowCursor(bool shown) override { calls_.push_back(shown ? "show" : "hide"); }

private:
  std::vector<std::string>& calls_;
};

using BaseContainerTest = GuiTest;

TEST_F(BaseContainerTest, AModalWindowSwallowsAClickOutsideItANonModalOneLetsItThrough) {
  for (bool isModal : {false, true}) {
    SetUp();
    AddProbe<LeafProbe>(*root, "G", {0, 0, 400, 400});
    auto* window = new BoxProbe(log, "W", {500, 500, 200, 200});
    if (isModal)
      root->ShowModal(window);
    else
      root->ShowWindow(window);
    log.clear();
    Send(kEventMouseMove, 100, 100);
    const bool taken = Send(kEventLeftDown, 100, 100);
    const EventLog expected =
        isModal ? EventLog{} : EventLog{"G 14", "G 13(100,100)", "G 0", "G 5(100,100)"};
    EXPECT_EQ(log, expected) << isModal;
    EXPECT_EQ(taken, isModal);
    EXPECT_EQ(root->HasVisibleModal(), isModal);
    TearDown();
  }
}

TEST_F(BaseContainerTest, ShowWindowMovesAWindowIntoTheRootOnce) {
  auto* window = new LeafProbe(log, "W", {900, 750, 300, 100});
  root->ShowWindow(window);
  EXPECT_EQ(window->bounds.x, 700.0f);
  EXPECT_EQ(window->bounds.y, 700.0f);
  EXPECT_EQ(window->GetParent(), root.get());
  root->ShowWindow(window);
  EXPECT_EQ(root->windows.size(), 1u);
  EXPECT_TRUE(root->IsWindow(window));
}

TEST_F(BaseContainerTest, AWindowOpenedUnderThePointerIsHoveredAndToldWhereItIs) {
  AddProbe<LeafProbe>(*root, "G", {0, 0, 400, 400});
  Send(kEventMouseMove, 150, 160);
  log.clear();
  auto* window = new LeafProbe(log, "W", {100, 100, 200, 200});
  root->ShowWindow(window);
  EXPECT_EQ(log, (EventLog{"G 15", "W 14", "W 13(50,60)"}));
  EXPECT_EQ(root->hovered, window);
}

TEST_F(BaseContainerTest, AModalWindowTakesTheFocusAndKeys) {
  auto* below = AddProbe<LeafProbe>(*root, "G", {0, 0, 400, 400});
  below->FireChangeEvent();
  log.clear();
  auto* dialog = new LeafProbe(log, "D", {100, 100, 200, 200});
  root->ShowModal(dialog);
  Event key(kEventKeyDown, nullptr);
  key.code = kKeyEscape;
  root->DispatchEvent(&key);
  EXPECT_EQ(log, (EventLog{"G 1", "D 0", "D 2[36]"}));
  root->ShowModal(dialog);
  EXPECT_EQ(root->windows.size(), 1u);
}

TEST_F(BaseContainerTest, ClosingAWindowFromItsOwnClickStopsTheWalk) {
  auto* lower = new LeafProbe(log, "low", {0, 0, 300, 300});
  root->ShowWindow(lower);
  auto* upper = new LeafProbe(log, "up", {0, 0, 300, 300});
  root->ShowWindow(upper);
  upper->AddHandler(kEventLeftDown, [&](Event*) {
    root->Remove(upper);
    root->CloseLater(upper);
    root->CloseLater(upper);
    return false;
  });
  Send(kEventMouseMove, 10, 10);
  log.clear();
  Send(kEventLeftDown, 10, 10);
  EXPECT_EQ(log, (EventLog{"up 5(10,10)"}));
  EXPECT_FALSE(root->IsWindow(upper));
  Send(kEventMouseMove, 12, 12);
  EXPECT_TRUE(root->deleteList.empty());
  EXPECT_EQ(root->windows, (std::vector<Component*>{lower}));
}

TEST_F(BaseContainerTest, AWindowClosedFromItsOwnButtonGoesOnlyAfterTheEvent) {
  auto* window = new BoxProbe(log, "W", {0, 0, 300, 300});
  root->ShowWindow(window);
  auto* button = AddProbe<LeafProbe>(*window, "close", {10, 10, 50, 20});
  bool closing = false;
  button->AddHandler(kEventLeftDown, [&](Event*) {
    root->CloseLater(window);
    button->DeleteLater();
    // The release reaches the root while this callback still runs.
    button->CaptureMouse();
    button->ReleaseMouse();
    closing = true;
    return true;
  });
  Send(kEventMouseMove, 20, 20);
  Send(kEventLeftDown, 20, 20);
  EXPECT_TRUE(closing);
  EXPECT_TRUE(root->IsWindow(window));
  Send(kEventMouseMove, 500, 500);
  EXPECT_TRUE(root->windows.empty());
  EXPECT_TRUE(root->deleteList.empty());
}

TEST_F(BaseContainerTest, DrawCallbacksRunEveryFrameAndAfterDrawCallsOnceLastFirst) {
  std::vector<std::string> calls;
  int key = 0;
  root->AddDrawCallback(&key, [&] { calls.push_back("old"); });
  root->AddDrawCallback(&key, [&] { calls.push_back("frame"); });
  root->CallAfterDraw([&] { calls.push_back("first"); });
  root->CallAfterDraw([&] {
    calls.push_back("second");
    root->CallAfterDraw([&] { calls.push_back("queued while running"); });
  });
  root->Draw();
  root->Draw();
  root->RemoveDrawCallback(&key);
  root->Draw();
  EXPECT_EQ(calls, (std::vector<std::string>{"frame", "second", "queued while running", "first", "frame"}));
  EXPECT_FALSE(root->layoutDirty);
  root->RequestLayout();
  EXPECT_TRUE(root->layoutDirty);
}

TEST_F(BaseContainerTest, CursorKindsMapOntoSystemCursorsAndThePictureHidesThePointer) {
  std::vector<std::string> calls;
  root->SetCursorPlatform(std::make_unique<RecordingCursor>(calls));
  auto* target = AddProbe<LeafProbe>(*root, "T", {0, 0, 100, 100});
  Send(kEventMouseMove, 10, 10);
  std::vector<std::string> expected;
  for (int kind = 1; kind <= 12; ++kind) {
    target->SetCursorKind(kind);
    root->Draw();
    root->Draw();
    expected.push_back("system " + std::to_string(kind - 1));
  }
  CustomCursor picture;
  target->SetCursor(&picture);
  root->Draw();
  expected.push_back("hide");
  target->SetCursorKind(0);
  root->Draw();
  expected.insert(expected.end(), {"show", "system 0"});
  target->SetCursorKind(40);
  root->Draw();
  expected.push_back("reapply");
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(SystemCursorForKind(0), 0);
  EXPECT_EQ(SystemCursorForKind(13), -1);
}

TEST_F(BaseContainerTest, TheRootDeletesItsWindowsAndWhatWaits) {
  auto* window = new BoxProbe(log, "W", {0, 0, 100, 100});
  root->ShowWindow(window);
  AddProbe<LeafProbe>(*window, "inner", {0, 0, 10, 10})->DeleteLater();
  root->ShowModal(new LeafProbe(log, "M", {0, 0, 10, 10}));
  root->CloseLater(window);
  auto* loose = new LeafProbe(log, "loose", {0, 0, 10, 10});
  root->CloseLater(loose);
  root.reset();
  EXPECT_EQ(GetGlobalRoot(), nullptr);
}

}  // namespace
