# The page the web build makes: build/web/ holds grabline.html, grabline.js, grabline.wasm and
# grabline.data (the content the game reads and the generated resources, the level tables and
# solutions left out).
set(GRABLINE_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the web build puts its page")

# The tools are not part of the page.
set_target_properties(grabline_solver grabline-solve PROPERTIES EXCLUDE_FROM_ALL ON)
# The sound synthesiser runs during the build, under node, on the machine's own files. Node 20's
# fetch makes emscripten's output take node for a browser: it is turned off.
target_link_options(sound_synth PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1)
set_target_properties(sound_synth PROPERTIES CROSSCOMPILING_EMULATOR "node;--no-experimental-fetch")

# The browser has no system fonts to ask for: the game's font goes into the data.
set(web_font_source "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
set(web_font "${GRABLINE_GENERATED_DIR}/fonts/DejaVuSans.ttf")
add_custom_command(OUTPUT "${web_font}"
  COMMAND ${CMAKE_COMMAND} -E copy "${web_font_source}" "${web_font}"
  DEPENDS "${web_font_source}"
  COMMENT "Bundling the game's font")
add_custom_target(web_font ALL DEPENDS "${web_font}")
add_dependencies(grabline web_font)

# The page shell comes from web/ when there is one, else emscripten's own.
set(web_shell "${CMAKE_SOURCE_DIR}/web/shell.html")
set(web_shell_option "")
if(EXISTS "${web_shell}")
  set(web_shell_option "--shell-file=${web_shell}")
  set_property(TARGET grabline APPEND PROPERTY LINK_DEPENDS "${web_shell}")
endif()

# SDL's audio resumes the browser's audio context on the first tap and calls back through these.
# Read from a file: a '$' on the command line would meet the shell.
set(web_library_funcs "${CMAKE_BINARY_DIR}/web_library_funcs.json")
file(WRITE "${web_library_funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

set_target_properties(grabline PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${GRABLINE_WEB_OUT}")
target_link_options(grabline PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=[FS,callMain]"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_library_funcs}"
  # Debian's emscripten lacks the HTML minifier.
  -sMINIFY_HTML=0
  ${web_shell_option}
  "--preload-file=${CMAKE_SOURCE_DIR}/content@/content"
  "--exclude-file=${CMAKE_SOURCE_DIR}/content/levels"
  "--exclude-file=*.md"
  "--preload-file=${GRABLINE_GENERATED_DIR}@/generated")
# The data is packed at link time: a changed content file must link again.
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
set_property(TARGET grabline APPEND PROPERTY LINK_DEPENDS ${web_content} ${SOUND_FILES} "${web_font}")

# The page's own link settings (its start-up script), when web/ brings them.
if(EXISTS "${CMAKE_SOURCE_DIR}/web/web_link.cmake")
  include("${CMAKE_SOURCE_DIR}/web/web_link.cmake")
endif()
