// The syntaxes and documentation of the volume and sound commands.
#include "commands/command_docs.h"
#include "commands/player/player_command_docs.h"

namespace {

// Holds the help entries of the eight volume and sound commands as constant data and gives them
// out as one span. Long argument texts are built first as constants, so that the table can refer
// to them by name; the two volume commands share one list of types. The entries describe what
// sound_commands.cpp reads: the argument order is the position order there, and the first name of
// a flag is the one looked up. A change to a command's arguments, flags or defaults therefore
// needs the same change here. Nothing in this code reads the table itself.
constexpr wchar_t kTypeText[] =
    L" eMusicVolume (0), eSoundVolume (1), eSpeechVolume (2), eMovieVolume (3) or eGlobalVolume (4).";
// The lead-in ends at the colon and the shared type list starts with a blank, so the two read as
// one sentence once joined. The numbers 0 to 4 in that list are the indexes CmdGetVolume uses for
// its array of volumes, music first and global last, so the order must agree in both places.
constexpr TJoinedDocText kTypeToGetText{L"The type of volume to return:", kTypeText};
// Same list with another lead-in, so a new volume type is described once for both commands. The
// object has static storage, as the text taken from it by the table has to outlast the table's
// construction.
constexpr TJoinedDocText kTypeToSetText{L"The type of volume to set:", kTypeText};
// Names the seven properties in the order of kProperties in sound_commands.cpp, which is also
// where a name is matched. The fallback values quoted here, -1 for volume, offset and duration, 0
// for balance and false for the three yes-or-no properties, are that table's answers when there is
// no sound interface. A property added there stays undocumented until it is named in this text.
constexpr wchar_t kSoundPropertyText[] =
    L"Property to retrieve.Currently supported properties: \"volume\" (0 mute ... 100 full volume, -1 if volume "
    L"could not be retrieved), \"balance\" (-100 ... left, 0 ... center, +100 ... right, 0 if balance could not be "
    L"retrieved), \"offset\" (current position from beginning of the sound in milliseconds, -1 if offset could not "
    L"be retrieved), \"duration\" (total duration of sound in milliseconds, -1 if duration could not be "
    L"retrieved), \"loop\" (true if sound is looped, false it is only played once, false if loop property could "
    L"not be retrieved), \"playing\" (true if sound is currently playing, false otherwise).\"paused\" (true if "
    L"sound is currently paused, false if sound is playing or not active at all).";

// Designated initialisers must follow the order in which the members are declared, so a new entry
// keeps the sequence name, version, description, arguments, flags, returnValues, examples and
// simply leaves out what it does not have, as the two volume commands do with version. An argument
// gives its type, whether it is required, its name and its text. A flag starts with the short name
// that the command passes to FindFlag, such as "vol", followed by the long one that the examples
// write in their tables. The defaults quoted for startSound (100, 0, not looped, 0) are those of
// TSoundFlags.
const TCommandDoc kSoundCommandDocs[] = {
    {.name = L"getVolume",
     .description = L"Returns the general volume for background music, sound or speech output.",
     .arguments = {{cvInt, true, L"type", kTypeToGetText.text}},
     .returnValues = {{L"volume", L"The queried volume."}},
     .examples = {{L"", L"-- is music volume over 50%?\nif getVolume(eMusicVolume) > 50 then\n-- do some action\nend"},
                  {L"", L"-- is speech volume more than or equal to 80%?\nif getVolume(eSpeechVolume) >= 80 then\n-- "
                        L"do some action\nend"},
                  {L"", L"-- is global (master) volume not equal to 50%?\nif getVolume(eGlobalVolume) ~= 50 then\n-- "
                        L"do some action\nend"}}},
    {.name = L"setVolume",
     .description = L"Sets the general volume for background music, sound or speech output.",
     .arguments = {{cvInt, true, L"type", kTypeToSetText.text},
                   {cvInt, true, L"volume", L"New value for volume. Must be between 0 and 100."}},
     .examples = {{L"set speech volume to 50%", L"setVolume(eSpeechVolume, 50)"}}},
    {.name = L"startSound",
     .version = L"4.0",
     .description = L"Plays a sound file.",
     .arguments = {{cvPath, true, L"sounditem", L"Relative filename of sound which should be started."}},
     .flags = {{L"vol", L"volume", cvInt, false, L"Sound volume (0 ... mute, 100 ... full volume), default value is 100."},
               {L"bal", L"balance", cvInt, false,
                L"Sound balance (-100 ... left, 0 ... center, +100 right), default value is 0."},
               {L"lop", L"loop", cvBool, false, L"If true then loop sound, otherwise play it only once (default)."},
               {L"ofs", L"offset", cvInt, false,
                L"Set the sound to a specific offset (seek) in milliseconds. Default value is 0."}},
     .returnValues = {{L"soundID",
                       L"Unique id referencing the started sound or -1 if the sound could not be started."}},
     .examples = {{L"play audio file, store sound id (for later use) and update sound balance of currently started "
                   L"sound",
                   L"local soundId = startSound('qelpath:sounds/example.ogg')\nsetSoundProperty(soundId, {flags=1, "
                   L"balance=40})"},
                  {L"play audio file and set volume, balance and offset",
                   L"startSound('qelpath:sounds/example.ogg', {flags=1, volume=70, balance=-10, offset=1000})"}}},
    {.name = L"stopSound",
     .version = L"4.0",
     .description = L"Stops the specified sound.",
     .arguments = {{cvInt, true, L"soundID", L"ID of the sound which should be stopped"}},
     .returnValues = {{L"status", L"True if sound was stopped successfully, false otherwise."}},
     .examples = {{L"", L"local soundID = getSoundId('qelpath:sounds/example.ogg')\nstopSound(soundID)"}}},
    {.name = L"getSoundId",
     .version = L"4.0",
     .description = L"Gets the sound ID of the specified sound if it is currently active.",
     .arguments = {{cvPath, true, L"sounditem", L"Relative filename of sound."}},
     .returnValues = {{L"soundID", L"Unique id referencing the requested sound or -1 if the sound is not active."}},
     .examples = {{L"", L"-- store sound id of a currently active sound in a local variable\nlocal soundID = "
                        L"getSoundId('qelpath:sounds/example.ogg')"}}},
    {.name = L"getSoundProperty",
     .version = L"4.0",
     .description = L"Return the requested sound property",
     .arguments = {{cvInt, true, L"soundID", L"ID of sound to get property from."},
                   {cvString, true, L"property", kSoundPropertyText}},
     .returnValues = {{L"property", L"requested property value."}},
     .examples = {{L"store the current playtime of a sound",
                   L"local soundID = getSoundId('qelpath:sounds/example.ogg')\nlocal soundOffset = "
                   L"getSoundProperty(soundID, \"offset\")"}}},
    {.name = L"setSoundProperty",
     .version = L"4.0",
     .description = L"Sets properties of the specified sound.",
     .arguments = {{cvInt, true, L"soundID", L"ID specifying sound where properties will be set."}},
     .flags = {{L"vol", L"volume", cvInt, false, L"Set sound volume (0 ... mute, 100 ... full volume)."},
               {L"bal", L"balance", cvInt, false, L"Set sound balance (-100 ... left, 0 ... center, +100 right)."},
               {L"lop", L"loop", cvBool, false, L"If true then loop sound, otherwise play it only once."},
               {L"ofs", L"offset", cvInt, false, L"Set the sound to a specific offset (seek) in milliseconds."}},
     .returnValues = {{L"status",
                       L"True if properties were set successfully, false if setting properties failed."}},
     .examples = {{L"", L"local soundID = getSoundId('qelpath:sounds/example.ogg')\n\nsetSoundProperty(soundID, "
                        L"{flags=1, volume=80, balance=20}"}}},
    {.name = L"toggleSoundPause",
     .version = L"4.0",
     .description = L"Pause/resume the specified sound.",
     .arguments = {{cvInt, true, L"soundID", L"ID of sound which should be paused/resumed."}},
     .returnValues = {{L"status", L"True if sound was successfully paused/resumed, false otherwise."}},
     .examples = {{L"", L"local soundID = getSoundId('qelpath:sounds/example.ogg')\ntoggleSoundPause(soundID)"}}},
};

}  // namespace

// The span takes its length from the array, so an entry added to the table is included without a
// count to maintain. It refers to static data and owns nothing, so callers may keep it while the
// program runs.
std::span<const TCommandDoc> SoundCommandDocs() { return kSoundCommandDocs; }
