# Cross-compiles the core library and vintrel-cli for 32-bit Windows with Debian's
# mingw-w64. Configure with -DVINTREL_BUILD_UI=OFF -DVINTREL_BUILD_TESTS=OFF.
set(VINTREL_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
