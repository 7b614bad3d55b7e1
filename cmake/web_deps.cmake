# The libraries of the web page, compiled to WebAssembly here from Debian's source
# packages at the releases every build uses (no emscripten port: a port is downloaded):
#   ZLIB::ZLIB   zlib, from Debian's zlib source package
#   PNG::PNG     libpng, from Debian's libpng1.6 source package
#   GTest::gtest GoogleTest, from Debian's googletest sources (QUILLANE_TESTS only)
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/debian_sources.cmake)

quillane_debian_source(zlib ${QUILLANE_ZLIB_VERSION} zlib.h ZLIB_VERSION _zlib_source)
quillane_add_zlib(${_zlib_source})
_quillane_header_define(${_zlib_source}/zlib.h ZLIB_VERNUM _zlib_vernum)

quillane_debian_source(libpng1.6 ${QUILLANE_LIBPNG_VERSION} png.h PNG_LIBPNG_VER_STRING _png_source)
quillane_add_libpng(${_png_source} ${_zlib_vernum})

# GoogleTest, for the GUI suite's test page: compiled here from Debian's googletest sources,
# as the Windows build does.
if(QUILLANE_TESTS)
  set(QUILLANE_GOOGLETEST_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources")
  if(NOT EXISTS ${QUILLANE_GOOGLETEST_DIR}/googletest/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources are not in ${QUILLANE_GOOGLETEST_DIR}: install googletest")
  endif()
  set(BUILD_SHARED_LIBS OFF)
  set(INSTALL_GTEST OFF)
  # No threads in the page: GoogleTest's own locks are not needed.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(${QUILLANE_GOOGLETEST_DIR}/googletest ${_quillane_third_party}/googletest
    EXCLUDE_FROM_ALL)
  _quillane_quiet_third_party(gtest)
  # Unoptimised, as the tests' own code: it holds nothing to account, and compiles in a
  # third of the time.
  target_compile_options(gtest PRIVATE -O0)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
  endif()
endif()
