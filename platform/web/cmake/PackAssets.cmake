# cmake -DASSETS=DIR -DSTAGE=DIR -DOUT=DIR -DPYTHON=python3 -DPACKAGER=file_packager.py -P PackAssets.cmake
# Packs the game's assets into OUT/playroom.data with its loader OUT/assets.js
# (mounted at /assets), the 2x pictures into OUT/playroom-2x.data with
# OUT/assets-2x.js (at /assets/2x), and puts the font and its licence beside
# the page.
# The font is not packed: the page fetches it once, uses it for its own
# words and hands the same bytes to the game (page.js).
file(GLOB found LIST_DIRECTORIES false "${ASSETS}/*")
list(FILTER found INCLUDE REGEX "\\.(png|mp3|TTF|ttf|plist|txt)$")
set(font_files "")
foreach(f ${found})
  if(f MATCHES "/MyFont_1(\\.TTF|_OFL\\.txt)$")
    list(APPEND font_files "${f}")
  endif()
endforeach()
list(REMOVE_ITEM found ${font_files})
if(NOT found)
  message(FATAL_ERROR "no assets in ${ASSETS}: build them first (make build)")
endif()
list(SORT found)

# Packs `files` into OUT/DATA with its loader OUT/LOADER, mounted at MOUNT.
# The stage holds exactly the packaged files, so a removed asset goes too;
# packed again only when a file changed: the loader and the data stay the
# same bytes otherwise, and so does the offline copy's version.
function(pack_assets stage data loader mount)
  set(files ${ARGN})
  file(MAKE_DIRECTORY "${stage}" "${OUT}")
  file(GLOB staged LIST_DIRECTORIES false "${stage}/*")
  set(keep "")
  foreach(f ${files})
    get_filename_component(name "${f}" NAME)
    list(APPEND keep "${stage}/${name}")
    file(COPY_FILE "${f}" "${stage}/${name}" ONLY_IF_DIFFERENT)
  endforeach()
  foreach(f ${staged})
    list(FIND keep "${f}" i)
    if(i EQUAL -1)
      file(REMOVE "${f}")
    endif()
  endforeach()
  set(stamp_file "${stage}.stamp")
  set(stamp "")
  foreach(f ${keep})
    file(SHA256 "${f}" h)
    get_filename_component(name "${f}" NAME)
    string(APPEND stamp "${name} ${h}\n")
  endforeach()
  set(old "")
  if(EXISTS "${stamp_file}")
    file(READ "${stamp_file}" old)
  endif()
  if(NOT old STREQUAL stamp OR NOT EXISTS "${OUT}/${data}" OR NOT EXISTS "${OUT}/${loader}")
    execute_process(COMMAND "${PYTHON}" "${PACKAGER}" ${data} --preload "${stage}@${mount}" --js-output=${loader}
                    WORKING_DIRECTORY "${OUT}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "file_packager failed (${rc})")
    endif()
    file(WRITE "${stamp_file}" "${stamp}")
    list(LENGTH keep n)
    message(STATUS "web: packed ${n} assets into ${data}")
  endif()
endfunction()

pack_assets("${STAGE}" playroom.data assets.js /assets ${found})
# The 2x pictures in a package of their own: only a screen with the pixels
# for them fetches it (page.js).
file(GLOB found_2x LIST_DIRECTORIES false "${ASSETS}/2x/*.png")
if(NOT found_2x)
  message(FATAL_ERROR "no 2x pictures in ${ASSETS}/2x: build them first (make build)")
endif()
list(SORT found_2x)
pack_assets("${STAGE}-2x" playroom-2x.data assets-2x.js /assets/2x ${found_2x})

foreach(f ${font_files})
  get_filename_component(name "${f}" NAME)
  file(COPY_FILE "${f}" "${OUT}/${name}" ONLY_IF_DIFFERENT)
endforeach()
