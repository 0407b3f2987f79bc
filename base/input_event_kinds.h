// The kinds of input event the frame pump hands on, by the numbers scripts know them by.
#pragma once

enum TMouseEventKind {
#define QV_VALUE(name, value) name = value,
#include "base/mouse_event_kinds.def"
#undef QV_VALUE
};

enum TKeyEventKind {
#define QV_VALUE(name, value) name = value,
#include "base/key_event_kinds.def"
#undef QV_VALUE
};
