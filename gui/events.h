// The GUI's receivers of events, its key codes and the queue through which other threads hand
// events to the main thread.
#pragma once

#include "data/event.h"

#include <cstdint>

/// Key codes carried in Event::code of key events.
enum KeyCode : int32_t {
  kKeyA = 0,
  kKeyZ = 25,
  kKey0 = 26,
  kKey9 = 35,
  kKeyEscape = 36,
  kKeyLeftControl = 37,
  kKeyLeftShift = 38,
  kKeyLeftAlt = 39,
  kKeyRightControl = 41,
  kKeyRightShift = 42,
  kKeyRightAlt = 43,
  kKeyMenu = 45,
  kKeyLeftBracket = 46,
  kKeyRightBracket = 47,
  kKeySemicolon = 48,
  kKeyComma = 49,
  kKeyPeriod = 50,
  kKeyQuote = 51,
  kKeySlash = 52,
  kKeyBackslash = 53,
  kKeySpace = 57,
  kKeyReturn = 58,
  kKeyBackspace = 59,
  kKeyTab = 60,
  kKeyPageUp = 61,
  kKeyPageDown = 62,
  kKeyEnd = 63,
  kKeyHome = 64,
  kKeyInsert = 65,
  kKeyDelete = 66,
  kKeyAdd = 67,
  kKeySubtract = 68,
  kKeyMultiply = 69,
  kKeyDivide = 70,
  kKeyLeftArrow = 71,
  kKeyRightArrow = 72,
  kKeyUpArrow = 73,
  kKeyDownArrow = 74,
  kKeyPad0 = 75,
  kKeyPad9 = 84,
  kKeyF1 = 85,
  kKeyF12 = 96,
  kKeyF13 = 97,
  kKeyF15 = 99,
  kKeyPause = 100,
  kKeyLess = 101,
  kKeyGreater = 102,
  kKeyPadEnter = 103,
  kKeyLeftCommand = 104,
  kKeyRightCommand = 105,
  kKeyOther = -1,
};

class EventHandler {
public:
  EventHandler() = default;
  /// Drops every queued event addressed to this handler, also those of a batch being delivered.
  virtual ~EventHandler();
  EventHandler(const EventHandler&) = delete;
  EventHandler& operator=(const EventHandler&) = delete;

  /// True when the event was handled.
  virtual bool HandleEvent(Event* event) = 0;
};

/// The queue that start-up installs in gEventQueue; one for the process.
TEventQueue& GuiEventQueue();

/// Main thread: delivers the queued events in order until none is left, those queued meanwhile
/// included. Loaders never wait for a handler: the queue's lock is not held while one runs.
void DispatchQueuedEvents();

/// The number of events waiting, for tests and diagnostics.
size_t QueuedEventCount();
