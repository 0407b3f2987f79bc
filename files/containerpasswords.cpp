// The build's default container passwords (set in files/CMakeLists.txt).
#include "files/containerpasswords.h"

TContainerPasswords DefaultContainerPasswords() {
  return {FromUTF8(QUENVALINE_GAME_DATA_PASSWORD), FromUTF8(QUENVALINE_MOVIE_PASSWORD),
          FromUTF8(QUENVALINE_SAVEGAME_PASSWORD)};
}

TContainerPasswords& ContainerPasswords() {
  static TContainerPasswords passwords = DefaultContainerPasswords();
  return passwords;
}
