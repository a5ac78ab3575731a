# Installing the desktop game (cmake --install) and its Debian package (cpack):
# the binary, the packaged assets, the about page, a menu entry and an icon.
if(NOT TARGET playroom_sdl)
  return()
endif()
include(GNUInstallDirs)

install(TARGETS playroom RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The binary finds these in ../share/playroom beside itself.
# The game loads assets by plain file name, so only the top level of the asset
# directory is the game's; the asset build keeps its work files below it and
# beside them. The list is taken at install time, after the build made them.
install(CODE "
  file(GLOB playroom_assets LIST_DIRECTORIES false \"${PLAYROOM_ASSET_OUT}/*\")
  list(FILTER playroom_assets INCLUDE REGEX \"\\\\.(png|mp3|TTF|ttf|plist|txt)$\")
  if(NOT playroom_assets)
    message(FATAL_ERROR \"no assets in ${PLAYROOM_ASSET_OUT}: build them first\")
  endif()
  file(INSTALL \${playroom_assets} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/playroom/assets\")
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

set(CPACK_PACKAGE_NAME "playroom")
set(CPACK_PACKAGE_VENDOR "Playroom")
set(CPACK_PACKAGE_CONTACT "Playroom developers <playroom@localhost>")
set(CPACK_PACKAGE_VERSION "1.0.0")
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
