// The syntaxes and documentation of getObject and getTime.
#include "commands/command_docs.h"
#include "commands/object_commands.h"

namespace {

// The rows hold what scripts' authors read, and they have to agree with the commands' code. An
// argument row gives kind, whether it is required, name and text, and its place in the list is the
// position that CmdGetObject::Execute reads: 0 for the path, 1 for logWarning, which counts as
// true when left out. The reset of getTime is a named flag instead, so its spelling must match the
// one CmdGetTime::Execute looks up. The getTime example passes it in a table together with a flags
// field. Fields that a row does not name keep their defaults.
const TCommandDoc kObjectCommandDocs[] = {
    {.name = L"getObject",
     .arguments = {{cvString, true, L"path_or_tuple",
                    L"Path to a Quenvaline Object. The path has to start with a table name, then follows the object "
                    L"name in brackets ('[',']') - only the game table does not have an object name. Optionally a "
                    L"field name (field type must either be t_link or t_links) can follow after a dot '.'. For "
                    L"t_links fields you must specify an object name in brackets ('[',']'). For t_link fields there "
                    L"are no brackets. Alternatively you can also pass in a tuple with the table id and the object "
                    L"id, e.g. \"(0,3)\"."},
                   {cvBool, false, L"logWarning",
                    L"If true (default) a warning will be printed to the log file if the object could not be "
                    L"found."}},
     .returnValues = {{L"quenvalineObject",
                       L"The found quenvaline object or an empty object if no object was found."}},
     .examples = {{L"Access object by scanning whole object table (object name must be unique for whole table)",
                   L"getObject(\"Conditions[door_open?]\") -- get condition with name 'door open?'"},
                  {L"Specific object access",
                   L"getObject(\"Scenes[office].SceneConditions[door_open?]\") -- get condition 'door open?' "
                   L"linked to scene 'office'"}}},
    {.name = L"getTime",
     .description2 =
         L"Returns the number of milli seconds since the command was called the first time (or the timer was "
         L"reset). Use this command for relative time measurements. E.g. call this command twice at different "
         L"locations and calculate the time differential to see the time passed. ",
     .flags = {{L"r", L"reset", cvBool, false,
                L"If true the timer will be reset and the next call(s) will return the time passed since this "
                L"call."}},
     .returnValues = {{L"time", L"Milli seconds"}},
     .examples = {{L"",
                   L"-- we'll use this function to check current time elapsed & decide what action to perform\n"
                   L"function checkTime()\n"
                   L"  if getTime() > 3000 then -- if time elapsed is more than 3 seconds then ...\n"
                   L"    -- do some action\n"
                   L"    getTime({flags=1, reset=true}) -- let's reset timer back to zero\n"
                   L"  end\n"
                   L"end\n"
                   L"\n"
                   L"-- the checkTime() function would be most effective if included in a mainLoop event handler"}}},
};

}  // namespace

// Both registration rows in the commands' source hand out this same function, so the span covers
// getObject and getTime together and a reader has to pick its row by name. It views the static
// table without copying, and its length follows the table when a row is added.
std::span<const TCommandDoc> ObjectCommandDocs() { return kObjectCommandDocs; }
