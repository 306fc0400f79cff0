# Installing the game like any desktop program, under any prefix: the binary, its assets, a menu entry,
# icons at the usual sizes, AppStream metadata and a man page written from the real --help. The Debian
# package (debian/, built by tools/ship/make_deb.sh) installs through these same rules.
include(GNUInstallDirs)

# PREFIX/bin, on every user's PATH (~/.local/bin too); Debian's games layout only when the packager asks.
option(REDAZEV_GAMES_LAYOUT "Install the binary in PREFIX/games (Debian's layout for games)" OFF)
if(REDAZEV_GAMES_LAYOUT)
  set(REDAZEV_INSTALL_BINDIR games)
else()
  set(REDAZEV_INSTALL_BINDIR "${CMAKE_INSTALL_BINDIR}")
endif()
set(REDAZEV_INSTALL_ASSETS "${CMAKE_INSTALL_DATADIR}/redazev/assets")
# The binary finds its assets from its own folder, so the same build installs anywhere.
file(RELATIVE_PATH REDAZEV_ASSETS_FROM_BIN "/${REDAZEV_INSTALL_BINDIR}" "/${REDAZEV_INSTALL_ASSETS}")
target_compile_definitions(redazev_game PRIVATE REDAZEV_ASSETS_FROM_BIN="${REDAZEV_ASSETS_FROM_BIN}")

find_package(Python3 COMPONENTS Interpreter)

# Icons: the game's own avatar art rasterized by a small SDL_image tool; the window shows the same art.
set(REDAZEV_ICON_ART avatar0)
set(REDAZEV_ICON_SVG "${CMAKE_SOURCE_DIR}/assets/art/${REDAZEV_ICON_ART}.svg")
target_compile_definitions(redazev_game PRIVATE REDAZEV_ICON_ART="${REDAZEV_ICON_ART}")
set(REDAZEV_ICON_SIZES 16 24 32 48 64 128 256 512)
add_executable(redazev_icons tools/ship/make_icons.cpp)
target_link_libraries(redazev_icons PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
set(REDAZEV_ICON_DIR "${CMAKE_BINARY_DIR}/icons")
set(REDAZEV_ICON_FILES)
foreach(size IN LISTS REDAZEV_ICON_SIZES)
  list(APPEND REDAZEV_ICON_FILES "${REDAZEV_ICON_DIR}/${size}x${size}/apps/redazev.png")
endforeach()
add_custom_command(OUTPUT ${REDAZEV_ICON_FILES}
  COMMAND redazev_icons "${REDAZEV_ICON_SVG}" "${REDAZEV_ICON_DIR}" ${REDAZEV_ICON_SIZES}
  DEPENDS redazev_icons "${REDAZEV_ICON_SVG}"
  COMMENT "Rendering the desktop icons")

# Man page (section 6, games) from --help; the assets folder it names is the install's own, filled in
# when installing (below).
set(REDAZEV_MAN "${CMAKE_BINARY_DIR}/man/redazev.6.in")
add_custom_command(OUTPUT "${REDAZEV_MAN}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/man"
  COMMAND ${Python3_EXECUTABLE} "${CMAKE_SOURCE_DIR}/tools/ship/make_manpage.py" $<TARGET_FILE:redazev>
          "${REDAZEV_MAN}" "${PROJECT_VERSION}" "@REDAZEV_ASSETS_DIR@"
  DEPENDS redazev "${CMAKE_SOURCE_DIR}/tools/ship/make_manpage.py"
  COMMENT "Writing the man page from --help")

set(REDAZEV_CHANGELOG "${CMAKE_BINARY_DIR}/doc/changelog.gz")
add_custom_command(OUTPUT "${REDAZEV_CHANGELOG}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/doc"
  COMMAND gzip -9nc "${CMAKE_SOURCE_DIR}/debian/changelog" > "${REDAZEV_CHANGELOG}"
  DEPENDS "${CMAKE_SOURCE_DIR}/debian/changelog")

add_custom_target(redazev_desktop_files ALL DEPENDS ${REDAZEV_ICON_FILES} "${REDAZEV_MAN}" "${REDAZEV_CHANGELOG}")

install(TARGETS redazev RUNTIME DESTINATION ${REDAZEV_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${REDAZEV_INSTALL_ASSETS}
  PATTERN "README.md" EXCLUDE)
install(FILES dist/linux/io.redazev.Redazev.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS REDAZEV_ICON_SIZES)
  install(FILES "${REDAZEV_ICON_DIR}/${size}x${size}/apps/redazev.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES "${REDAZEV_ICON_SVG}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME redazev.svg)
# The menu entry and the man page name this install's own paths, known only when installing
# (`cmake --install --prefix` may differ from the configured prefix).
install(CODE "set(REDAZEV_DESKTOP_IN \"${CMAKE_SOURCE_DIR}/dist/linux/redazev.desktop.in\")
  set(REDAZEV_MAN_IN \"${REDAZEV_MAN}\")
  set(REDAZEV_STAGE \"${CMAKE_BINARY_DIR}/install-stage\")
  set(REDAZEV_BIN \"${REDAZEV_INSTALL_BINDIR}\")
  set(REDAZEV_ASSETS \"${REDAZEV_INSTALL_ASSETS}\")
  set(REDAZEV_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(REDAZEV_MANDIR \"${CMAKE_INSTALL_MANDIR}\")")
install(SCRIPT cmake/InstallPaths.cmake)
# The Debian package installs its own copyright and changelog (debian/) and turns these off.
option(REDAZEV_INSTALL_DOCS "Install the copyright and changelog into the doc folder" ON)
if(REDAZEV_INSTALL_DOCS)
  install(FILES debian/copyright "${REDAZEV_CHANGELOG}" DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
