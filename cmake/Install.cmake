# Where an installed game puts its files, and the .deb made from them (scripts/package).
# The layout is the one distributions expect: the program in bin, everything it reads in
# share/island, found from the program's own folder (so the prefix can move).
include(GNUInstallDirs)

set(ISLAND_APP_ID org.islandgame.Island)  # the desktop file, icons, metainfo and window class
set(ISLAND_CONTENT_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/island)
file(RELATIVE_PATH content_from_program ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${ISLAND_CONTENT_INSTALL_DIR})
# Read by engine/core/ContentRoot.cpp; the build folder's programs read the source tree instead.
set_property(SOURCE ${PROJECT_SOURCE_DIR}/engine/core/ContentRoot.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             ISLAND_CONTENT_FROM_PROGRAM="${content_from_program}"
             ISLAND_BUILD_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")

if(ANDROID OR EMSCRIPTEN)  # the APK is the package there (docs/android.md); the page, in a browser
  return()
endif()

install(TARGETS island RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# What a player needs: not the generators that wrote the content, nor its format notes.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${ISLAND_CONTENT_INSTALL_DIR}
        PATTERN tools EXCLUDE
        PATTERN README.md EXCLUDE)

install(FILES ${PROJECT_SOURCE_DIR}/dist/${ISLAND_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/dist/${ISLAND_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${ISLAND_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${ISLAND_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
file(GLOB icon_sizes RELATIVE ${PROJECT_SOURCE_DIR}/dist/icons ${PROJECT_SOURCE_DIR}/dist/icons/*.png)
foreach(icon ${icon_sizes})  # 48.png -> icons/hicolor/48x48/apps/
  get_filename_component(size ${icon} NAME_WE)
  install(FILES ${PROJECT_SOURCE_DIR}/dist/icons/${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${ISLAND_APP_ID}.png)
endforeach()
# The manual page, and Debian's place for the licence and the change log; compressed with
# gzip -n, so every build gives the same bytes.
foreach(page dist/island.6 dist/debian/changelog)
  get_filename_component(name ${page} NAME)
  execute_process(COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/${page} OUTPUT_FILE ${PROJECT_BINARY_DIR}/${name}.gz
                  COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${page})
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/island.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/dist/debian/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---- the .deb --------------------------------------------------------------------------
set(CPACK_PACKAGE_NAME island)
set(CPACK_PACKAGE_VENDOR "The Island developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "touch-controlled island game: chop, mine, trade, build a ship")
set(CPACK_PACKAGE_DESCRIPTION "Steer a woodcutter with one finger or the mouse; the axe swings by itself
at trees and ore rocks in reach. Sell gold for coins, buy upgrades, and
carry wood, stone and metal to the cradle until the ship is built and
sails to the next island.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(ISLAND_PACKAGE_MAINTAINER "The Island developers <island@islandgame.org>" CACHE STRING
    "The Maintainer field of the .deb")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ISLAND_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # island_0.1.0_amd64.deb
# Not "games": Debian keeps that section for programs in /usr/games, and ours is in bin.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the libraries the program links, from dpkg-shlibdeps
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")  # found through fontconfig at run time
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
