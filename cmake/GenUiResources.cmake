# Build step: gathers the menu, accelerator and dialog files into one C++
# source that holds them as a single raw string literal (read on first use).
#   cmake -DOUT=<file.cpp> -DFILES=<a.res|b.res> -P GenUiResources.cmake
string(REPLACE "|" ";" FILES "${FILES}")
set(body "")
foreach(f IN LISTS FILES)
  file(READ "${f}" text)
  string(APPEND body "${text}\n")
endforeach()
file(WRITE "${OUT}.tmp"
  "// Generated from resources/ui/*.res; do not edit.\n"
  "extern const char* const kBuiltinUiResources;\n"
  "const char* const kBuiltinUiResources = R\"pnfres(${body})pnfres\";\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
