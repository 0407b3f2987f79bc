// The globals that hold the virtual tables of the behaviour types' native base classes; null
// until the engine binding installs its classes, and then the hooks dispatch through the
// object's own table.
#pragma once

extern void* gGameBehaviourNativeClass;
extern void* gObjectBehaviourNativeClass;
extern void* gCharacterBehaviourNativeClass;
extern void* gSceneBehaviourNativeClass;
extern void* gButtonBehaviourNativeClass;
extern void* gInterfaceBehaviourNativeClass;
extern void* gAudioSourceNativeClass;
