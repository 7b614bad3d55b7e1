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

# GoogleTest, for the GUI suite's test page.
if(QUILLANE_TESTS)
  quillane_add_googletest(NO_THREADS)
  # Unoptimised, as the tests' own code: it holds nothing to account, and compiles in a
  # third of the time.
  target_compile_options(gtest PRIVATE -O0)
endif()
