# Writes INPUT to OUTPUT as Windows text: every line ended by CR LF.
#   cmake -DINPUT=... -DOUTPUT=... [-DPAGE=ON] [-DCONFIGURE=ON -DVERSION=... -DFOLDER=...] -P cmake/crlf.cmake
# PAGE: INPUT is a manual page rendered as text; its header and footer lines, with the
# "NAME(1)" of a manual page that means nothing on Windows, are taken out; the mark "<?>" that
# the page writes for a space ending a line (mandoc drops such a space) becomes the space.
# CONFIGURE: @VERSION@ and @FOLDER@ are replaced by the version and the zip's folder name.
file(READ ${INPUT} content)
string(REPLACE "\r\n" "\n" content "${content}")
if(PAGE)
  string(REGEX REPLACE "^[^\n]*\n\n" "" content "${content}")
  string(REGEX REPLACE "\n\n[^\n]*\n$" "\n" content "${content}")
  string(REGEX REPLACE "<\\?>\n" " \n" content "${content}")
endif()
if(CONFIGURE)
  string(CONFIGURE "${content}" content @ONLY)
endif()
string(REPLACE "\n" "\r\n" content "${content}")
file(WRITE ${OUTPUT} "${content}")
