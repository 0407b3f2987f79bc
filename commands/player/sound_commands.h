// The volume and sound commands: the five category volumes in percent and the sounds a script
// plays, reached through their sound id. Volumes go to the sound interface in dB.
#pragma once

#include <cstdint>

#include "base/filename.h"
#include "commands/command.h"

/// The level in dB of a volume in percent: 100 is 0, 50 is -6; 0 and below are INT32_MIN,
/// the sound interface's lowest level.
int32_t VolumePercentToDb(int32_t percent);

class CmdGetVolume : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  int32_t category = 0;
};

class CmdSetVolume : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  int32_t category = 0;
  int32_t volume = 0;
};

/// What startSound and setSoundProperty take from their flags.
struct TSoundFlags {
  int32_t volume = 100;
  int32_t balance = 0;
  bool loop = false;
  int32_t offset = 0;
};

class CmdStartSound : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  wxFileName path;
  TSoundFlags flags;
};

class TSoundInterface;

/// One yes-or-no call of the sound interface on the sound id at 0: false without sound.
class CmdAskSound : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  int32_t soundId = -1;

protected:
  using TQuestion = bool (TSoundInterface::*)(int);
  explicit CmdAskSound(TQuestion question) : question_(question) {}

private:
  TQuestion question_;
};

class CmdStopSound : public CmdAskSound {
public:
  CmdStopSound();
};

class CmdGetSoundId : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  wxFileName path;
};

class CmdGetSoundProperty : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  int32_t soundId = -1;
  int32_t property = 0;  // the place in the property table
};

class CmdSetSoundProperty : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  int32_t soundId = -1;
  TSoundFlags flags;
};

class CmdToggleSoundPause : public CmdAskSound {
public:
  CmdToggleSoundPause();
};

int LuaGetVolume(lua_State* L);
int LuaSetVolume(lua_State* L);
int LuaStartSound(lua_State* L);
int LuaStopSound(lua_State* L);
int LuaGetSoundId(lua_State* L);
int LuaGetSoundProperty(lua_State* L);
int LuaSetSoundProperty(lua_State* L);
int LuaToggleSoundPause(lua_State* L);
