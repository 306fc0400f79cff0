# The browser version: the same engine and game compiled to WebAssembly, linked against the libraries
# tools/web.sh builds from Debian's source packages (found through CMAKE_PREFIX_PATH), and written as a
# static site: index.html, index.js, index.wasm and index.data (the assets, the fonts and the flags).
# The libraries are found by the root file, from the prefix web.sh gives as CMAKE_PREFIX_PATH.
set(REDAZEV_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page is written")
# The fonts the game names in its font list, packed at the same paths (a relative one is an asset).
file(READ "${CMAKE_SOURCE_DIR}/assets/data/fonts.json" REDAZEV_FONTS_JSON)
string(JSON REDAZEV_FONT_COUNT LENGTH "${REDAZEV_FONTS_JSON}")
math(EXPR REDAZEV_FONT_LAST "${REDAZEV_FONT_COUNT} - 1")
set(REDAZEV_WEB_FONT_FILES "")
foreach(i RANGE ${REDAZEV_FONT_LAST})
  string(JSON font_name MEMBER "${REDAZEV_FONTS_JSON}" ${i})
  string(JSON font_path GET "${REDAZEV_FONTS_JSON}" "${font_name}")
  if(IS_ABSOLUTE "${font_path}")
    list(APPEND REDAZEV_WEB_FONT_FILES "SHELL:--preload-file ${font_path}@${font_path}")
  endif()
endforeach()
set(REDAZEV_WEB_FLAGS "/usr/share/iso-flags-png-320x240" CACHE PATH "The flag pictures")

# The game throws and catches (bad content, bad options), so exceptions are compiled in.
set(REDAZEV_WEB_EXCEPTIONS -fexceptions CACHE STRING "How exceptions are compiled")
add_compile_options(${REDAZEV_WEB_EXCEPTIONS})
add_link_options(${REDAZEV_WEB_EXCEPTIONS})
# What the browser's C++ library lacks, in the names the game uses.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/platform/web/compat)

# The engine: the desktop's frame loop gives way to the page's.
file(GLOB_RECURSE REDAZEV_ENGINE_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER REDAZEV_ENGINE_SOURCES EXCLUDE REGEX ".*/src/platform/core/FrameLoop\\.cpp$")
add_library(redazev_engine OBJECT ${REDAZEV_ENGINE_SOURCES})
target_include_directories(redazev_engine PUBLIC src)
# The software drawing's four-pixels-at-a-time path, through WebAssembly's vector instructions.
set_source_files_properties(src/platform/render/PixelCanvas.cpp PROPERTIES COMPILE_OPTIONS "-msimd128;-msse2")
# Paths inside the page's file system, where the packed files are mounted.
target_compile_definitions(redazev_engine PUBLIC REDAZEV_ASSETS_DIR="/assets" REDAZEV_VERSION="${PROJECT_VERSION}")
target_link_libraries(redazev_engine PUBLIC
  SDL2::SDL2-static SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static
  box2d::box2d SQLite::SQLite3 nlohmann_json::nlohmann_json fmt::fmt)

file(GLOB_RECURSE REDAZEV_GAME_SOURCES CONFIGURE_DEPENDS src/*.cpp)
list(FILTER REDAZEV_GAME_SOURCES EXCLUDE REGEX ".*/src/platform/.*")
list(FILTER REDAZEV_GAME_SOURCES EXCLUDE REGEX ".*/src/app/main\\.cpp$")
add_library(redazev_game OBJECT ${REDAZEV_GAME_SOURCES})
target_link_libraries(redazev_game PUBLIC redazev_engine CLI11::CLI11)

set(web_dir "${CMAKE_SOURCE_DIR}/src/platform/web")
add_executable(redazev src/app/main.cpp $<TARGET_OBJECTS:redazev_engine> $<TARGET_OBJECTS:redazev_game>)
target_link_libraries(redazev PRIVATE redazev_game)
set_target_properties(redazev PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY "${REDAZEV_WEB_SITE}")
target_link_options(redazev PRIVATE
  "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=134217728" "SHELL:-s TOTAL_STACK=8388608"
  "SHELL:-s ENVIRONMENT=web" "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','callMain']"
  "SHELL:-s MIN_WEBGL_VERSION=1" "SHELL:-s MINIFY_HTML=0" -lidbfs.js
  # What SDL's sound code calls from its own JavaScript (a file: the names start with "$").
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.json"
  "SHELL:--shell-file ${web_dir}/shell.html" "SHELL:--pre-js ${web_dir}/page.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  ${REDAZEV_WEB_FONT_FILES}
  "SHELL:--preload-file ${REDAZEV_WEB_FLAGS}@${REDAZEV_WEB_FLAGS}")
# The page is linked again when its shell, its script or any asset changes.
file(GLOB_RECURSE REDAZEV_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET redazev APPEND PROPERTY LINK_DEPENDS
  "${web_dir}/shell.html;${web_dir}/page.js;${web_dir}/library_funcs.json;${REDAZEV_WEB_ASSETS}")
