-- Run by the player before the game's own scripts: a place for an author's test hooks.
print("controller.lua of the demo game")
