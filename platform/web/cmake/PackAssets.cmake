# cmake -DASSETS=DIR -DSTAGE=DIR -DOUT=DIR -DPYTHON=python3 -DPACKAGER=file_packager.py -P PackAssets.cmake
# Packs the game's assets into OUT/playroom.data with its loader OUT/assets.js
# (mounted at /assets), and puts the font and its licence beside the page.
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

# The stage holds exactly the packaged files, so a removed asset goes too.
file(MAKE_DIRECTORY "${STAGE}" "${OUT}")
file(GLOB staged LIST_DIRECTORIES false "${STAGE}/*")
set(keep "")
foreach(f ${found})
  get_filename_component(name "${f}" NAME)
  list(APPEND keep "${STAGE}/${name}")
  file(COPY_FILE "${f}" "${STAGE}/${name}" ONLY_IF_DIFFERENT)
endforeach()
foreach(f ${staged})
  list(FIND keep "${f}" i)
  if(i EQUAL -1)
    file(REMOVE "${f}")
  endif()
endforeach()

# Packed again only when a file changed: the loader and the data stay the
# same bytes otherwise, and so does the offline copy's version.
set(stamp_file "${STAGE}.stamp")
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
if(NOT old STREQUAL stamp OR NOT EXISTS "${OUT}/playroom.data" OR NOT EXISTS "${OUT}/assets.js")
  execute_process(COMMAND "${PYTHON}" "${PACKAGER}" playroom.data --preload "${STAGE}@/assets" --js-output=assets.js
                  WORKING_DIRECTORY "${OUT}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "file_packager failed (${rc})")
  endif()
  file(WRITE "${stamp_file}" "${stamp}")
  list(LENGTH keep n)
  message(STATUS "web: packed ${n} assets")
endif()

foreach(f ${font_files})
  get_filename_component(name "${f}" NAME)
  file(COPY_FILE "${f}" "${OUT}/${name}" ONLY_IF_DIFFERENT)
endforeach()
