# Build step: gathers the menu, accelerator and dialog files into one C++
# source that holds them as a single raw string literal (read on first use).
#   cmake -DOUT=<file.cpp> -DFILES=<a.res|b.res> [-DVAR=<name>] -P GenUiResources.cmake
# VAR names the variable (kBuiltinUiResources, the program's own).
string(REPLACE "|" ";" FILES "${FILES}")
if(NOT VAR)
  set(VAR kBuiltinUiResources)
endif()
set(body "")
foreach(f IN LISTS FILES)
  file(READ "${f}" text)
  string(APPEND body "${text}\n")
endforeach()
file(WRITE "${OUT}.tmp"
  "// Generated from resource files; do not edit.\n"
  "extern const char* const ${VAR};\n"
  "const char* const ${VAR} = R\"pnfres(${body})pnfres\";\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
