# Installing the game like any desktop program: the binary, its assets, a menu entry, icons at the
# usual sizes, AppStream metadata, a man page written from the real --help, and a .deb through CPack.
include(GNUInstallDirs)

# Games go to PREFIX/games, as Debian's policy for games has it (on every user's PATH there).
set(REDAZEV_INSTALL_BINDIR "games" CACHE STRING "Where the game binary is installed, under the prefix")
set(REDAZEV_INSTALL_ASSETS "${CMAKE_INSTALL_DATADIR}/redazev/assets")
file(RELATIVE_PATH REDAZEV_ASSETS_FROM_BIN "/${REDAZEV_INSTALL_BINDIR}" "/${REDAZEV_INSTALL_ASSETS}")
target_compile_definitions(redazev_game PRIVATE REDAZEV_ASSETS_FROM_BIN="${REDAZEV_ASSETS_FROM_BIN}")

find_package(Python3 COMPONENTS Interpreter)

# Icons: the game's own avatar art rasterized by a small SDL_image tool.
set(REDAZEV_ICON_SVG "${CMAKE_SOURCE_DIR}/assets/art/avatar0.svg")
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

# Man page (section 6, games), compressed as Debian expects.
set(REDAZEV_MAN "${CMAKE_BINARY_DIR}/man/redazev.6")
add_custom_command(OUTPUT "${REDAZEV_MAN}.gz"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/man"
  COMMAND ${Python3_EXECUTABLE} "${CMAKE_SOURCE_DIR}/tools/ship/make_manpage.py" $<TARGET_FILE:redazev>
          "${REDAZEV_MAN}" "${PROJECT_VERSION}" "${CMAKE_INSTALL_PREFIX}/${REDAZEV_INSTALL_ASSETS}"
  COMMAND gzip -9nf "${REDAZEV_MAN}"
  DEPENDS redazev "${CMAKE_SOURCE_DIR}/tools/ship/make_manpage.py"
  COMMENT "Writing the man page from --help")

set(REDAZEV_CHANGELOG "${CMAKE_BINARY_DIR}/doc/changelog.gz")
add_custom_command(OUTPUT "${REDAZEV_CHANGELOG}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/doc"
  COMMAND gzip -9nc "${CMAKE_SOURCE_DIR}/dist/linux/changelog" > "${REDAZEV_CHANGELOG}"
  DEPENDS "${CMAKE_SOURCE_DIR}/dist/linux/changelog")

add_custom_target(redazev_desktop_files ALL DEPENDS ${REDAZEV_ICON_FILES} "${REDAZEV_MAN}.gz" "${REDAZEV_CHANGELOG}")

install(TARGETS redazev RUNTIME DESTINATION ${REDAZEV_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${REDAZEV_INSTALL_ASSETS}
  PATTERN "README.md" EXCLUDE)
install(FILES dist/linux/redazev.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/linux/io.redazev.Redazev.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS REDAZEV_ICON_SIZES)
  install(FILES "${REDAZEV_ICON_DIR}/${size}x${size}/apps/redazev.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES "${REDAZEV_ICON_SVG}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME redazev.svg)
install(FILES "${REDAZEV_MAN}.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES dist/linux/copyright "${REDAZEV_CHANGELOG}" DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The .deb: `cpack --config build/release/CPackConfig.cmake` (or tools/ship/make_deb.sh).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "redazev")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Redazev developers")
set(CPACK_PACKAGE_CONTACT "The Redazev developers <dev@redazev.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-view stickman last-one-standing battle")
set(CPACK_PACKAGE_DESCRIPTION "You and a crowd of computer-controlled stickman fighters land on
an island of sixteen outdoor areas with houses to search. Pick up weapons,
ammunition, armour and med kits, and stay ahead of the zone that closes the
island in six waves; the last fighter standing wins. Between matches: a
profile, coins and gems, a skin shop, daily missions, chests and a leaderboard.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei, iso-flags-png-320x240")
include(CPack)
