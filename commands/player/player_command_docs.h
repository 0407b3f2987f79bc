// The documentation rows of the player's commands, a table for each kind of command.
#pragma once

#include <span>

#include "commands/command_docs.h"

std::span<const TCommandDoc> ActionCommandDocs();
std::span<const TCommandDoc> EventCommandDocs();
std::span<const TCommandDoc> GameClientCommandDocs();
std::span<const TCommandDoc> HapticCommandDocs();
std::span<const TCommandDoc> ShaderCommandDocs();
std::span<const TCommandDoc> SoundCommandDocs();
std::span<const TCommandDoc> TweenCommandDocs();
std::span<const TCommandDoc> WindowCommandDocs();
