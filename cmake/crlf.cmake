# Writes INPUT to OUTPUT as Windows text: every line ended by CR LF.
#   cmake -DINPUT=... -DOUTPUT=... -P cmake/crlf.cmake
file(READ ${INPUT} content)
string(REPLACE "\r\n" "\n" content "${content}")
string(REPLACE "\n" "\r\n" content "${content}")
file(WRITE ${OUTPUT} "${content}")
