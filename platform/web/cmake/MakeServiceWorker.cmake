# cmake -DTEMPLATE=sw.js.in -DDIR=build/web -P MakeServiceWorker.cmake
# Lists every file of the page for the service worker; the version is a hash
# of their contents, so any change makes a new offline copy.
file(GLOB files LIST_DIRECTORIES false RELATIVE "${DIR}" "${DIR}/*")
list(FILTER files EXCLUDE REGEX "^(sw\\.js|\\..*)$")
list(SORT files)
set(all "")
set(list "  './',")
foreach(f ${files})
  file(SHA256 "${DIR}/${f}" h)
  string(APPEND all "${f} ${h}\n")
  string(APPEND list "\n  './${f}',")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING "${version}" 0 16 PLAYROOM_WEB_VERSION)
set(PLAYROOM_WEB_FILES "${list}")
configure_file("${TEMPLATE}" "${DIR}/sw.js" @ONLY)
