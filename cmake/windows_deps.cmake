# The libraries of the Windows build, all linked statically:
#   ZLIB::ZLIB             Debian's zlib for mingw-w64 (libz-mingw-w64-dev)
#   PNG::PNG               libpng, built here from Debian's libpng1.6 source package
#   GTest::gtest(_main)    GoogleTest, built here from Debian's googletest sources
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/debian_sources.cmake)

# --- zlib --------------------------------------------------------------------------------
find_path(QUILLANE_ZLIB_INCLUDE_DIR zlib.h)
find_library(QUILLANE_ZLIB_LIBRARY NAMES libz.a)
if(NOT QUILLANE_ZLIB_INCLUDE_DIR OR NOT QUILLANE_ZLIB_LIBRARY)
  message(FATAL_ERROR "zlib for mingw-w64 is missing: install libz-mingw-w64-dev")
endif()
_quillane_header_define(${QUILLANE_ZLIB_INCLUDE_DIR}/zlib.h ZLIB_VERSION zlib_version)
_quillane_header_define(${QUILLANE_ZLIB_INCLUDE_DIR}/zlib.h ZLIB_VERNUM zlib_vernum)
if(NOT zlib_version VERSION_EQUAL QUILLANE_ZLIB_VERSION)
  message(FATAL_ERROR "zlib for mingw-w64 is ${zlib_version}, not ${QUILLANE_ZLIB_VERSION}")
endif()
add_library(ZLIB::ZLIB STATIC IMPORTED GLOBAL)
set_target_properties(ZLIB::ZLIB PROPERTIES
  IMPORTED_LOCATION ${QUILLANE_ZLIB_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${QUILLANE_ZLIB_INCLUDE_DIR})
message(STATUS "zlib ${zlib_version}: ${QUILLANE_ZLIB_LIBRARY}")

# --- libpng ------------------------------------------------------------------------------
quillane_debian_source(libpng1.6 ${QUILLANE_LIBPNG_VERSION} png.h PNG_LIBPNG_VER_STRING _png_source)
quillane_add_libpng(${_png_source} ${zlib_vernum})

# --- GoogleTest --------------------------------------------------------------------------
if(QUILLANE_TESTS)
  quillane_add_googletest()
endif()
