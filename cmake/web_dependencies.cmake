# The libraries of the WebAssembly build, from the prefix scripts/build-web-deps.sh fills. They
# stand behind the same target names as the native build's packages, so the targets above link
# the same way on both.
set(GRABLINE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH
  "Install prefix of the web build's libraries (scripts/build-web-deps.sh)")
if(NOT EXISTS "${GRABLINE_WEB_DEPS}/stamps/headers")
  message(FATAL_ERROR "the web build's libraries are not built: run scripts/build-web-deps.sh "
    "(make web does) to fill ${GRABLINE_WEB_DEPS}")
endif()
set(web_include "${GRABLINE_WEB_DEPS}/include")
set(web_lib "${GRABLINE_WEB_DEPS}/lib")

# Everything throws and catches: the engine catches what a component's hook throws.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The coroutine support of this libc++ lives under std::experimental, which clang 14 finds
# through engine/compat/coroutine.hpp with a warning at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)

function(grabline_web_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(paths "")
  foreach(l IN LISTS ARG_LIBS)
    list(APPEND paths "${web_lib}/lib${l}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${paths}"
    INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

# Link order matters for static archives: each before what it uses.
grabline_web_library(PkgConfig::SDL2 LIBS SDL2_mixer SDL2_ttf freetype SDL2_image vorbisfile vorbis ogg SDL2
  INCLUDES "${web_include}/SDL2;${web_include}/freetype2;${web_include}")
grabline_web_library(PkgConfig::VORBISFILE LIBS vorbisfile vorbis ogg INCLUDES "${web_include}")
grabline_web_library(box2d::box2d LIBS box2d INCLUDES "${web_include}")
grabline_web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES "${web_include}")
grabline_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_include}")
grabline_web_library(fmt::fmt INCLUDES "${web_include}" DEFINES FMT_HEADER_ONLY)
grabline_web_library(spdlog::spdlog INCLUDES "${web_include}"
  DEFINES "SPDLOG_HEADER_ONLY;SPDLOG_FMT_EXTERNAL;FMT_HEADER_ONLY")
grabline_web_library(CLI11::CLI11 INCLUDES "${web_include}")
# The browser has no threads (the engine's web backends do without), no fontconfig (the font is
# bundled in the page's data) and no HTTP client for the loopback remote configuration.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::HTTPLIB INTERFACE IMPORTED GLOBAL)
