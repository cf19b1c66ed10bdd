# cmake -DINPUT=... -DOUTPUT=... -P crlf.cmake: a copy of a text file with
# its lines ending in CR LF, as Windows' own tools want text.
file(READ ${INPUT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
