// An inventory bar with a background, a command with its picture and an item in a slot, kept
// apart from the renderer's fixture (the game database and the pictures' headers don't mix).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TFadingBar {
public:
  /// At (4, 6): the background; the command's picture at (30, 2) and the item centred in the
  /// slot (5, 5, 19, 19), both in the bar's pixels.
  TFadingBar(const std::string& background, const std::string& command, const std::string& item);
  ~TFadingBar();

  /// Fades from 100 % to 0 % over 1000 ms from time 0.
  void StartFade();
  void SetTime(uint64_t ms);
  void Hide();
  /// Puts the entities in draw order with their transforms, then draws the bar.
  void Draw();

private:
  struct TState;
  std::unique_ptr<TState> state_;
};
