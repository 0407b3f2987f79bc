// oxtree's engine types: the stand-in by default; with "--game FILE" the engine binding's
// registration from that game's database. oxtree registry dumps what the binding registered.
#pragma once

#include <string>
#include <vector>

/// "--game FILE" taken from the arguments: the game loaded and the engine types registered
/// from it. False with the reason when the file can't be loaded; true when not given.
bool TakeGame(std::vector<std::string>& arguments, std::string& error);
/// "registry --dump FILE": the registries after registering the game's engine types.
int RegistryCommand(const std::vector<std::string>& arguments);
