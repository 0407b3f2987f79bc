// Values of the game object's settings that scripts name too.
#pragma once

#include <cstdint>

/// Values of the game's click behaviour settings.
enum TMouseActionBehaviour : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/game/mouse_action_behaviours.def"
#undef QV_VALUE
};

/// Values of GameDisableInteractionDuringAnim.
enum TDisableInteraction : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/game/disable_interaction.def"
#undef QV_VALUE
};

/// Values of GameCommandBehaviour.
enum TCommandBehaviour : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/game/command_behaviours.def"
#undef QV_VALUE
};

/// Values of GameTextOutput and GameObjectTextOutput.
enum TTextOutput : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/game/text_outputs.def"
#undef QV_VALUE
};

/// Values of GameDrawActionText.
enum TActionTextMode : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/game/action_text_modes.def"
#undef QV_VALUE
};

/// Values of GameShaderExclude.
enum TShaderExclusion : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/game/shader_exclusions.def"
#undef QV_VALUE
};

/// Values of GameFadeEffect.
enum TSceneFade : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/game/scene_fades.def"
#undef QV_VALUE
};

/// Alignment codes of texts, GameTextAlignment and the fonts' DrawText; the list gives where each
/// puts a line.
enum TTextAlignment : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/game/text_alignments.def"
#undef QV_VALUE
};
