# cmake -DTEMPLATE=index.html -DPICTURE=tap_to_play.svg -DOUTPUT=... -P MakeIndex.cmake
# The tap-to-play picture goes into the page itself: it shows at once, and in
# the page's own font.
file(READ "${PICTURE}" svg)
string(REGEX REPLACE "^<\\?xml[^>]*>[\r\n]*" "" svg "${svg}")
set(TAP_TO_PLAY_SVG "${svg}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
