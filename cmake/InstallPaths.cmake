# Run by `cmake --install`: writes the files that name this install's own paths (the menu entry's
# command, the man page's assets folder) for the prefix being installed to, then installs them.
set(exec "${CMAKE_INSTALL_PREFIX}/${REDAZEV_BIN}/redazev")
set(assets "${CMAKE_INSTALL_PREFIX}/${REDAZEV_ASSETS}")
file(MAKE_DIRECTORY "${REDAZEV_STAGE}")

# A desktop entry's Exec is a command line: a path with spaces or quotes is quoted, as desktop
# entries ask.
set(command "${exec}")
if(command MATCHES "[ \t\"'\\\\$`]")
  string(REPLACE "\\" "\\\\" command "${command}")
  string(REPLACE "\"" "\\\"" command "${command}")
  string(REPLACE "`" "\\`" command "${command}")
  string(REPLACE "$" "\\$" command "${command}")
  set(command "\"${command}\"")
endif()
string(REPLACE "%" "%%" command "${command}")
file(READ "${REDAZEV_DESKTOP_IN}" entry)
string(REPLACE "TryExec=@REDAZEV_EXEC@" "TryExec=${exec}" entry "${entry}")
string(REPLACE "@REDAZEV_EXEC@" "${command}" entry "${entry}")
file(WRITE "${REDAZEV_STAGE}/redazev.desktop" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${REDAZEV_DATADIR}/applications" TYPE FILE
     FILES "${REDAZEV_STAGE}/redazev.desktop")

# roff reads a backslash as an escape and a plain "-" as a hyphen.
string(REPLACE "\\" "\\\\" folder "${assets}")
string(REPLACE "-" "\\-" folder "${folder}")
file(READ "${REDAZEV_MAN_IN}" page)
string(REPLACE "@REDAZEV_ASSETS_DIR@" "${folder}" page "${page}")
file(WRITE "${REDAZEV_STAGE}/redazev.6" "${page}")
execute_process(COMMAND gzip -9nf "${REDAZEV_STAGE}/redazev.6" RESULT_VARIABLE gzipped)
if(NOT gzipped EQUAL 0)
  message(FATAL_ERROR "gzip could not compress the man page")
endif()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${REDAZEV_MANDIR}/man6" TYPE FILE
     FILES "${REDAZEV_STAGE}/redazev.6.gz")
