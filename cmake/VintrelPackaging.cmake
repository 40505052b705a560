# The Debian package, made by `cpack -G DEB` in a build tree (scripts/package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vintrel)
set(CPACK_PACKAGE_VENDOR "The Vintrel developers")
set(CPACK_PACKAGE_CONTACT "The Vintrel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pascal import unit writer for Windows DLLs")
# CPack indents each line of the long description as the control file wants.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Vintrel lists the names a Windows DLL exports and writes a Delphi or Free"
  "Pascal unit that imports them, either with external declarations or as a"
  "unit that loads the DLL at its first call."
  "The package holds the Qt window, vintrel, and the command line program,"
  "vintrel-cli.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# dpkg-shlibdeps works out the libraries the programs need, Qt included.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's SVG icons are drawn by a Qt plugin that no program links to.
set(depends "")
if(VINTREL_BUILD_UI)
  list(APPEND depends libqt6svg6)
endif()
# Parsing headers needs clang's own headers and mingw-w64's Windows headers,
# which libclang reads at run time.
if(VINTREL_BUILD_HEADER)
  list(APPEND depends libclang-common-14-dev mingw-w64-i686-dev)
endif()
list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_STRIP_FILES ON)
include(CPack)
