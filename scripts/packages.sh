# Sourced by scripts/play and scripts/setup: the Debian packages each needs, and their install.
# Idempotent: installs only what is missing and runs apt-get update only then.

# What building and playing the optimised player and the bundled game needs, and no more.
player_packages=(
  # build
  cmake ninja-build g++ pkg-config
  # libraries
  libsdl2-dev libx11-dev zlib1g-dev librapidxml-dev rapidjson-dev
  # glslang's CMake package names its validator
  glslang-dev glslang-tools
  liblua5.3-dev lua-socket lua-socket-dev lua-filesystem-dev libutf8proc-dev
  libopenal-dev libogg-dev libvorbis-dev libopus-dev libopusfile-dev
  libavformat-dev libavcodec-dev libavutil-dev libswresample-dev
  libpng-dev libwebp-dev libturbojpeg0-dev libsdl2-image-dev libswscale-dev
  libfreetype-dev libbox2d-dev libassimp-dev
  libcurl4-openssl-dev libpcre2-dev
  # the closures and native calls of the MIR layer, and the JIT that makes its machine code
  libffi-dev llvm-14-dev
  # the Orvex grammar, generated at build time
  antlr4 libantlr4-runtime-dev
  # OpenGL ES 3 through EGL on Mesa
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  # the language names of the movies' sound tracks
  iso-codes
  # the bundled game's pictures, sounds, spoken lines, movies and font, and the developer
  # tools' skin, made at build time
  python3 imagemagick librsvg2-bin sox espeak-ng ffmpeg fonts-dejavu-core
)

# What the tests, the fuzz targets and the benchmarks need beside the player's.
test_packages=(
  ccache mold
  libgtest-dev libgmock-dev libbenchmark-dev
  # Lua 5.3 interpreter: the reference for saved Lua functions
  lua5.3
  # Lua 5.1 interpreter: the reference for the layout of the script traceback
  lua5.1
  # the reference importer of 3D models and its test models
  assimp-utils assimp-testmodels
  # the Java twin of the Orvex lexer's tests
  default-jdk-headless
  # reference tools and data the tests compare against
  python3-numpy python3-shapely python3-networkx python3-hypothesis coreutils faketime crudini dos2unix findutils
  libxml2-utils jq
  # the shader translator's outputs checked by the SPIR-V tools and a second Metal translator
  spirv-tools spirv-cross
  # the comma-decimal locale that the script literals' test builds with localedef
  locales
  python3-freetype
  # a real X server for the player's own tests, and the clicks sent into it
  xvfb xauth xdotool x11-utils
  # the other end of the text box's clipboard test
  xclip
  # quick screen dumps, which catch the two seconds of the bundled game's intro
  x11-apps
  # what a hung player was doing, when its test gives up on it
  gdb
  vorbis-tools opus-tools
  webp libjpeg-turbo-progs
  # instruction counts of the benchmarks (callgrind)
  valgrind
  # the editor channel's tests: the listening socket (ss), the player's memory (ps) and what it
  # hands the socket per call (strace)
  iproute2 procps strace
  # the fuzz targets (libFuzzer), and the clang pass of every scripts/test
  clang libclang-rt-14-dev
  # the tools the Lua curl and regular-expression modules' tests compare with
  curl openssl
  # pcre2test and pcre2grep, the reference matchers of the script's regular expressions and of
  # the script editor's outline
  pcre2-utils
  # Mono's System.Random and its C# compiler, the reference of the script library's Random
  mono-runtime mono-mcs
)

#   install_packages <package> ...
install_packages() {
  local missing=() p sudo=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}
