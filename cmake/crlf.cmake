# cmake -DINPUT=... -DOUTPUT=... -P crlf.cmake: copies a text file, its lines ending in CR LF.
file(READ ${INPUT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
