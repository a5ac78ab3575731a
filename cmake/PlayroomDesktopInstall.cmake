# Installing the desktop game (cmake --install) and its Debian package (cpack):
# the binary, the packaged assets, the about page, a menu entry and an icon.
if(NOT TARGET playroom_desktop)
  return()
endif()
include(GNUInstallDirs)

# A game goes to games/ (Debian policy); it finds its files in ../share/playroom.
install(TARGETS playroom RUNTIME DESTINATION games)
# The game loads assets by plain file name, so only the top level of the asset
# directory (and its 2x pictures) is the game's; the asset build keeps its
# work files beside them. The list is taken at install time, after the build made them.
install(CODE "
  file(GLOB playroom_assets LIST_DIRECTORIES false \"${PLAYROOM_ASSET_OUT}/*\")
  list(FILTER playroom_assets INCLUDE REGEX \"\\\\.(png|mp3|TTF|ttf|plist|txt)$\")
  if(NOT playroom_assets)
    message(FATAL_ERROR \"no assets in ${PLAYROOM_ASSET_OUT}: build them first\")
  endif()
  file(INSTALL \${playroom_assets} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/playroom/assets\")
  file(GLOB playroom_assets_2x LIST_DIRECTORIES false \"${PLAYROOM_ASSET_OUT}/2x/*.png\")
  if(NOT playroom_assets_2x)
    message(FATAL_ERROR \"no 2x pictures in ${PLAYROOM_ASSET_OUT}/2x: build them first\")
  endif()
  file(INSTALL \${playroom_assets_2x} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/playroom/assets/2x\")
")
install(FILES "${PLAYROOM_SHARE_SRC}/about.html" "${PLAYROOM_SHARE_SRC}/playroom.svg"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/playroom)
install(FILES "${PLAYROOM_SHARE_SRC}/playroom.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${PLAYROOM_SHARE_SRC}/playroom.svg" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
if(PLAYROOM_RSVG)
  install(FILES "${PLAYROOM_SHARE_OUT}/playroom.png" DESTINATION ${CMAKE_INSTALL_DATADIR}/playroom)
  foreach(px 256 128 48)
    install(FILES "${PLAYROOM_SHARE_OUT}/icons/playroom-${px}.png"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${px}x${px}/apps RENAME playroom.png)
  endforeach()
endif()

# --- what a parent, a maintainer and a software centre read ------------------
# Where the web build is published and the software centres' name of the
# game: set both to the project's own domain for a release.
set(PLAYROOM_HOME_URL "https://playroom.invalid/" CACHE STRING "Where the web game (and its screenshots) is published")
set(PLAYROOM_APP_ID "invalid.playroom.Playroom" CACHE STRING "The AppStream id, reverse-DNS of the project's domain")
set(PLAYROOM_MAINTAINER "Playroom developers <playroom@playroom.invalid>" CACHE STRING "The package's maintainer")

foreach(line ${playroom_changelog})
  if(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1")
    string(LENGTH "${day}" n)
    if(n EQUAL 1)
      set(day "0${day}")
    endif()
    if(month LESS 10)
      set(month "0${month}")
    endif()
    set(PLAYROOM_RELEASE_DATE "${year}-${month}-${day}")
    break()
  endif()
endforeach()
if(NOT PLAYROOM_RELEASE_DATE)
  message(FATAL_ERROR "platform/desktop/share/changelog: no ' -- NAME <MAIL>  DATE' line")
endif()

set(doc_out "${CMAKE_BINARY_DIR}/share/doc")
set(metainfo "${CMAKE_BINARY_DIR}/share/metainfo/${PLAYROOM_APP_ID}.metainfo.xml")
configure_file("${PLAYROOM_SHARE_SRC}/playroom.metainfo.xml.in" "${metainfo}" @ONLY)
configure_file("${PLAYROOM_SHARE_SRC}/playroom.6" "${doc_out}/playroom.6" @ONLY)
# Debian wants the manual and the changelog compressed, reproducibly (-n: no name, no time).
find_program(PLAYROOM_GZIP gzip REQUIRED)
add_custom_command(OUTPUT "${doc_out}/playroom.6.gz" "${doc_out}/changelog.gz"
  COMMAND ${PLAYROOM_GZIP} -9nc "${doc_out}/playroom.6" > "${doc_out}/playroom.6.gz"
  COMMAND ${PLAYROOM_GZIP} -9nc "${PLAYROOM_SHARE_SRC}/changelog" > "${doc_out}/changelog.gz"
  DEPENDS "${doc_out}/playroom.6" "${PLAYROOM_SHARE_SRC}/changelog"
  COMMENT "Manual page and changelog")
# The software centres' screenshots come from the game itself, drawn headless.
set(shots_out "${CMAKE_BINARY_DIR}/share/screenshots")
set(shots "")
foreach(shot "title| |wait 4" "computer|--start Computer|wait 2" "piano|--start Make_Piano|wait 2")
  string(REPLACE "|" ";" parts "${shot}")
  list(GET parts 0 name)
  list(GET parts 1 start)
  list(GET parts 2 wait)
  separate_arguments(start UNIX_COMMAND "${start}")
  file(WRITE "${shots_out}/${name}.script" "${wait}\nscreenshot ${shots_out}/${name}.png\n")
  add_custom_command(OUTPUT "${shots_out}/${name}.png"
    COMMAND $<TARGET_FILE:playroom> --headless --assets "${PLAYROOM_ASSET_OUT}" ${start}
            --script "${shots_out}/${name}.script" > "${shots_out}/${name}.trace"
    DEPENDS playroom "${shots_out}/${name}.script"
    COMMENT "Screenshot of ${name}")
  list(APPEND shots "${shots_out}/${name}.png")
endforeach()
add_custom_target(playroom_package_docs ALL DEPENDS "${doc_out}/playroom.6.gz" "${doc_out}/changelog.gz")
# Published with the web build (make web), where the metadata's links point.
add_custom_target(screenshots ALL DEPENDS ${shots})
if(TARGET assets)
  add_dependencies(screenshots assets)
endif()

install(FILES "${doc_out}/playroom.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES "${PLAYROOM_SHARE_SRC}/copyright" "${doc_out}/changelog.gz" DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/playroom)
install(FILES "${metainfo}" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_PACKAGE_NAME "playroom")
set(CPACK_PACKAGE_VENDOR "Playroom")
set(CPACK_PACKAGE_CONTACT "${PLAYROOM_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "touch game for children aged 2 to 7")
set(CPACK_PACKAGE_DESCRIPTION "Playroom is a touch game for small children: an animated title, an activity
chooser and seven activities - a toy computer with letters, shapes, numbers,
colours and a spelling quiz, a balloon memory game, six instruments, a jigsaw,
a hexagon puzzle, a colouring page and a magic drawing. It plays with a mouse
or a touch screen, shows no advertisements and never goes online.")
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The library dependencies come from the binary itself; the GL drivers that
# SDL loads at run time (GLX on X11, EGL elsewhere) are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libglx-mesa0, libegl-mesa0, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
