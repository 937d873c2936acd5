# Installing, and the packages made from an install: on Linux a Debian package and a tarball of
# the usual tree (bin, man, share/doc); on Windows a ZIP of one folder, with the texts in CR LF
# and the manual as a plain text page.
configure_file(${PROJECT_SOURCE_DIR}/docs/tiding.1.in tiding.1 @ONLY)

set(CPACK_PACKAGE_NAME tiding)
set(CPACK_PACKAGE_VENDOR "The Tiding authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Tiding reads the news file TIDING.TXT and writes a Wildcat! 5 display file (newsltr.bbs) or an ANSI file (tiding.ans), each news item boxed in code page 437 line characters.")

if(WIN32)
  # A text file for Windows: its lines end in CR LF.
  function(tiding_windows_text output input)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -P
              ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
      DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake)
  endfunction()

  # The manual page as plain text, which reads without man.
  find_program(TIDING_GROFF groff REQUIRED)
  set(manual_text ${CMAKE_CURRENT_BINARY_DIR}/tiding-manual.lf.txt)
  add_custom_command(OUTPUT ${manual_text}
    COMMAND ${TIDING_GROFF} -man -Tascii -P-cbou ${CMAKE_CURRENT_BINARY_DIR}/tiding.1 > ${manual_text}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/tiding.1)
  tiding_windows_text(${CMAKE_CURRENT_BINARY_DIR}/MANUAL.TXT ${manual_text})
  tiding_windows_text(${CMAKE_CURRENT_BINARY_DIR}/README.TXT ${PROJECT_SOURCE_DIR}/README.md)
  add_custom_target(windows_texts ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/MANUAL.TXT
                                              ${CMAKE_CURRENT_BINARY_DIR}/README.TXT)

  install(TARGETS tiding RUNTIME DESTINATION .)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.TXT ${CMAKE_CURRENT_BINARY_DIR}/MANUAL.TXT
          DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/examples/TIDING.TXT DESTINATION example)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
else()
  include(GNUInstallDirs)
  install(TARGETS tiding RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tiding.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # The README with what it links to, in the same places.
  install(FILES README.md ARCHITECTURE.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES docs/failures.md docs/example-bulletin.png DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
  install(FILES examples/TIDING.TXT DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

  set(CPACK_GENERATOR "DEB;TGZ")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Tiding authors <tiding@example.org>")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
