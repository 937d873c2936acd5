# Installing, and the packages made from an install: on Linux a Debian package and a tarball of
# the usual tree (bin, man, share/doc), with the manual pages, the changelog and the copyright as
# Debian keeps them; on Windows a ZIP whose root is the program's folder, with the texts in CR LF,
# the manuals as plain text pages and the licence as LICENSE.TXT. The packages' programs are
# stripped of their debugging sections, which are most of their size; the build keeps the
# unstripped ones.
include(${CMAKE_CURRENT_LIST_DIR}/host_text.cmake)
if(WIN32)
  set(TIDING_TEXT_HOST windows)
else()
  set(TIDING_TEXT_HOST posix)
endif()

# Each program with its manual page.
set(TIDING_PROGRAMS tiding tiding-check tiding-show)
foreach(program IN LISTS TIDING_PROGRAMS)
  tiding_host_text(${PROJECT_SOURCE_DIR}/docs/${program}.1.in
                   ${CMAKE_CURRENT_BINARY_DIR}/${program}.1 ${TIDING_TEXT_HOST})
endforeach()

set(CPACK_PACKAGE_NAME tiding)
set(CPACK_PACKAGE_VENDOR "The Tiding authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# In lines that fit the 80 columns of a Debian package's description.
set(CPACK_PACKAGE_DESCRIPTION "\
Tiding reads the news file TIDING.TXT and writes a Wildcat! 5 display file
(newsltr.bbs) or an ANSI file (tiding.ans), each news item boxed in code page
437 line characters. tiding-check finds a news file's mistakes by line and
mends them; tiding-show shows a bulletin as the board's callers see it, in a
terminal or as a web page.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # A text file for Windows: its lines end in CR LF.
  function(tiding_windows_text output input)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -P
              ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
      DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake)
  endfunction()

  # Each program's version resource and application manifest, for Explorer and for Windows.
  set(TIDING_DESCRIPTION_tiding "Turns a news file into a bulletin for a bulletin-board system")
  set(TIDING_DESCRIPTION_tiding-check "Finds the mistakes of a news file before tiding runs")
  set(TIDING_DESCRIPTION_tiding-show "Shows a bulletin as the board's callers see it")
  # The programs' icon, made of its drawing; left alone when it would not change, so that the
  # programs are not linked again.
  include(${PROJECT_SOURCE_DIR}/cmake/windows/make_icon.cmake)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/cmake/windows/program.icon
               ${PROJECT_SOURCE_DIR}/cmake/windows/make_icon.cmake)
  tiding_make_icon(${PROJECT_SOURCE_DIR}/cmake/windows/program.icon
                   ${CMAKE_CURRENT_BINARY_DIR}/program.ico.new)
  file(COPY_FILE ${CMAKE_CURRENT_BINARY_DIR}/program.ico.new ${CMAKE_CURRENT_BINARY_DIR}/program.ico
       ONLY_IF_DIFFERENT)
  set(TIDING_RESOURCE_ICON ${CMAKE_CURRENT_BINARY_DIR}/program.ico)
  foreach(program IN LISTS TIDING_PROGRAMS)
    set(TIDING_RESOURCE_PROGRAM ${program})
    set(TIDING_RESOURCE_DESCRIPTION "${TIDING_DESCRIPTION_${program}}")
    set(TIDING_RESOURCE_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/windows/program.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.rc.in ${program}.rc @ONLY)
    target_sources(${program} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${program}.rc)
    set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${program}.rc APPEND PROPERTY OBJECT_DEPENDS
                 ${TIDING_RESOURCE_MANIFEST} ${TIDING_RESOURCE_ICON})
  endforeach()

  # README.TXT, for the sysop; LICENSE.TXT; and the manual pages as plain text, which reads
  # without man: MANUAL.TXT for tiding, and one text for each companion.
  tiding_host_text(${PROJECT_SOURCE_DIR}/docs/README.TXT.in ${CMAKE_CURRENT_BINARY_DIR}/README.TXT
                   windows CRLF)
  tiding_windows_text(${CMAKE_CURRENT_BINARY_DIR}/LICENSE.TXT ${PROJECT_SOURCE_DIR}/LICENSE)
  find_program(TIDING_GROFF groff REQUIRED)
  set(windows_texts ${CMAKE_CURRENT_BINARY_DIR}/README.TXT ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.TXT)
  foreach(program IN LISTS TIDING_PROGRAMS)
    string(TOUPPER ${program} text_name)
    string(REPLACE "TIDING-" "" text_name ${text_name})
    if(program STREQUAL tiding)
      set(text_name MANUAL)
    endif()
    set(manual_text ${CMAKE_CURRENT_BINARY_DIR}/${program}-manual.lf.txt)
    add_custom_command(OUTPUT ${manual_text}
      COMMAND ${TIDING_GROFF} -man -Tascii -P-cbou -rHY=0
              ${PROJECT_SOURCE_DIR}/cmake/windows/manual_text.roff
              ${CMAKE_CURRENT_BINARY_DIR}/${program}.1 > ${manual_text}
      DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${program}.1
              ${PROJECT_SOURCE_DIR}/cmake/windows/manual_text.roff)
    tiding_windows_text(${CMAKE_CURRENT_BINARY_DIR}/${text_name}.TXT ${manual_text})
    list(APPEND windows_texts ${CMAKE_CURRENT_BINARY_DIR}/${text_name}.TXT)
  endforeach()
  add_custom_target(windows_texts ALL DEPENDS ${windows_texts})

  install(TARGETS ${TIDING_PROGRAMS} RUNTIME DESTINATION .)
  install(FILES ${windows_texts} DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/examples/TIDING.TXT DESTINATION example)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
  # Unpacked into C:\TIDING, the programs stand in C:\TIDING itself.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  include(GNUInstallDirs)
  install(TARGETS ${TIDING_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # The manual pages and the changelog compressed as Debian wants them: at most, and without the
  # time of the build in the header (-n), so that the same sources make the same package.
  find_program(TIDING_GZIP gzip REQUIRED)
  function(tiding_gzip output input)
    add_custom_command(OUTPUT ${output}
      COMMAND ${TIDING_GZIP} -9n -c ${input} > ${output}
      DEPENDS ${input})
  endfunction()
  set(debian_texts "")
  foreach(program IN LISTS TIDING_PROGRAMS)
    tiding_gzip(${CMAKE_CURRENT_BINARY_DIR}/${program}.1.gz ${CMAKE_CURRENT_BINARY_DIR}/${program}.1)
    list(APPEND debian_texts ${CMAKE_CURRENT_BINARY_DIR}/${program}.1.gz)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${program}.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  # The changelog of a native package, read by Debian's tools: its latest entry is this version.
  set(changelog ${PROJECT_SOURCE_DIR}/cmake/debian/changelog)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
  file(STRINGS ${changelog} latest LIMIT_COUNT 1)
  if(NOT latest MATCHES "^tiding \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "${changelog}: the latest entry is \"${latest}\", "
                        "not one of version ${PROJECT_VERSION}")
  endif()
  tiding_gzip(${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${changelog})
  list(APPEND debian_texts ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
  add_custom_target(debian_texts ALL DEPENDS ${debian_texts})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

  # The licence in Debian's machine-readable form of a copyright file.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
  string(FIND "${licence}" "${TIDING_COPYRIGHT}\n\n" start)
  string(LENGTH "${TIDING_COPYRIGHT}\n\n" length)
  math(EXPR start "${start} + ${length}")
  string(SUBSTRING "${licence}" ${start} -1 terms)
  string(STRIP "${terms}" terms)
  string(REPLACE "\n\n" "\n.\n" terms "${terms}")
  string(REPLACE "\n" "\n " terms "${terms}")
  string(REPLACE "Copyright (c) " "" holder "${TIDING_COPYRIGHT}")
  file(CONFIGURE OUTPUT copyright CONTENT "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Tiding

Files: *
Copyright: ${holder}
License: Expat
 ${terms}
")
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

  # The README with what it links to, in the same places.
  install(FILES README.md ARCHITECTURE.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES docs/failures.md docs/example-bulletin.png docs/example-page.png
          DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
  install(FILES examples/TIDING.TXT DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

  set(CPACK_GENERATOR "DEB;TGZ")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Tiding authors <tiding@example.org>")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
