# Build step: gathers the string table files into one C++ source that holds
# them as a single raw string literal (parsed once at start-up).
#   cmake -DOUT=<file.cpp> -DFILES=<a.str|b.str> -P GenStrings.cmake
string(REPLACE "|" ";" FILES "${FILES}")
set(body "")
foreach(f IN LISTS FILES)
  file(READ "${f}" text)
  string(APPEND body "${text}\n")
endforeach()
file(WRITE "${OUT}.tmp"
  "// Generated from resources/strings/*.str; do not edit.\n"
  "extern const char* const kBuiltinStringTable;\n"
  "const char* const kBuiltinStringTable = R\"pnfstr(${body})pnfstr\";\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
