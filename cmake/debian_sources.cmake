# The libraries that a cross build compiles itself from Debian's source packages, with the
# settings Debian's own packages are built with: libpng for the Windows build and the web
# page, zlib for the web page (the Windows build takes Debian's zlib for mingw-w64).
#
#   quillane_debian_source(PACKAGE VERSION HEADER MACRO OUT_DIR)
#       the unpacked source of PACKAGE at upstream VERSION, fetched once into the build
#       folder (or taken from QUILLANE_<NAME>_SOURCE_DIR), its header's version checked
#   quillane_add_zlib(SOURCE)            ZLIB::ZLIB, a static library
#   quillane_add_libpng(SOURCE VERNUM)   PNG::PNG, a static library over ZLIB::ZLIB, told
#                                        the zlib it is built with (ZLIB_VERNUM)
#   quillane_add_googletest([NO_THREADS]) GTest::gtest and GTest::gtest_main from Debian's
#                                        googletest sources; NO_THREADS where the target
#                                        has none (the web page)
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/pinned_versions.cmake)

set(_quillane_third_party ${CMAKE_BINARY_DIR}/third_party)

# Third-party code is built with our flags but without our warnings.
function(_quillane_quiet_third_party target)
  get_target_property(options ${target} COMPILE_OPTIONS)
  if(NOT options)
    set(options)
  endif()
  list(REMOVE_ITEM options -Werror -Wall -Wextra)
  list(APPEND options -w)
  set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS ${options})
  # Their files are written to be compiled one by one (zlib's share names).
  set_property(TARGET ${target} PROPERTY UNITY_BUILD OFF)
endfunction()

# The version a header declares with `#define MACRO "x.y.z"` (or a bare number).
function(_quillane_header_define header macro out)
  file(STRINGS "${header}" line REGEX "^#define[ \t]+${macro}[ \t]")
  string(REGEX REPLACE "^#define[ \t]+${macro}[ \t]+\"?([^\" \t]*)\"?.*$" "\\1" value "${line}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(quillane_debian_source package version header macro out_dir)
  string(REGEX REPLACE "[0-9.]+$" "" name "${package}")
  string(TOUPPER "${name}" name)
  set(QUILLANE_${name}_SOURCE_DIR "" CACHE PATH
    "An unpacked ${package} source tree to build; empty: fetch Debian's source package")
  if(QUILLANE_${name}_SOURCE_DIR)
    set(source ${QUILLANE_${name}_SOURCE_DIR})
  else()
    # Fetched once into the build folder; later runs find it there and fetch nothing.
    set(work ${_quillane_third_party}/${name})
    string(TOLOWER "${work}" work)
    set(source ${work}/source)
    execute_process(
      COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/lib/fetch-debian-source ${package} ${work} ${version}
      RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "Could not fetch ${package}'s source (see the messages above)")
    endif()
  endif()
  if(NOT EXISTS ${source}/${header})
    message(FATAL_ERROR "No ${package} source in ${source}")
  endif()
  _quillane_header_define(${source}/${header} ${macro} found)
  if(NOT found STREQUAL version)
    message(FATAL_ERROR "The ${package} source in ${source} is ${found}, not ${version}")
  endif()
  set(revision "")
  if(EXISTS ${source}/.debian-version)
    file(READ ${source}/.debian-version revision)
    string(STRIP "${revision}" revision)
    set(revision " (Debian ${revision})")
  endif()
  message(STATUS "${package} ${found}${revision}: ${source}")
  set(${out_dir} ${source} PARENT_SCOPE)
endfunction()

# zlib as Debian builds it for amd64: its own configuration, thread-safe, and with the
# unaligned reads of deflate's match search, which pick the same matches.
function(quillane_add_zlib source)
  set(sources adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c
    infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c)
  list(TRANSFORM sources PREPEND ${source}/)
  add_library(quillane_zlib STATIC ${sources})
  target_include_directories(quillane_zlib SYSTEM PUBLIC ${source})
  target_compile_definitions(quillane_zlib PRIVATE _REENTRANT UNALIGNED_OK Z_HAVE_UNISTD_H)
  _quillane_quiet_third_party(quillane_zlib)
  add_library(ZLIB::ZLIB ALIAS quillane_zlib)
endfunction()

function(quillane_add_libpng source zlib_vernum)
  # The public headers, with libpng's default configuration told the zlib it is built
  # with (as a configured libpng build does, so its check of the zlib headers stays on).
  set(include ${_quillane_third_party}/libpng/include)
  file(READ ${source}/scripts/pnglibconf.h.prebuilt config)
  string(REGEX REPLACE "#define PNG_ZLIB_VERNUM 0 /\\* unknown \\*/"
    "#define PNG_ZLIB_VERNUM ${zlib_vernum}" config "${config}")
  file(WRITE ${include}/pnglibconf.h.new "${config}")
  configure_file(${include}/pnglibconf.h.new ${include}/pnglibconf.h COPYONLY)
  configure_file(${source}/png.h ${include}/png.h COPYONLY)
  configure_file(${source}/pngconf.h ${include}/pngconf.h COPYONLY)

  # The portable C of the library; no processor-specific filter code is needed for writing.
  set(sources png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c
    pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c)
  list(TRANSFORM sources PREPEND ${source}/)
  add_library(quillane_libpng STATIC ${sources})
  target_include_directories(quillane_libpng SYSTEM PUBLIC ${include})
  target_include_directories(quillane_libpng PRIVATE ${source})
  target_link_libraries(quillane_libpng PUBLIC ZLIB::ZLIB)
  _quillane_quiet_third_party(quillane_libpng)
  add_library(PNG::PNG ALIAS quillane_libpng)
endfunction()

function(quillane_add_googletest)
  cmake_parse_arguments(ARG "NO_THREADS" "" "" ${ARGN})
  set(QUILLANE_GOOGLETEST_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources")
  if(NOT EXISTS ${QUILLANE_GOOGLETEST_DIR}/googletest/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources are not in ${QUILLANE_GOOGLETEST_DIR}: install googletest")
  endif()
  set(BUILD_SHARED_LIBS OFF)
  set(INSTALL_GTEST OFF)
  if(ARG_NO_THREADS)
    # GoogleTest's own locks are not needed where there are no threads.
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  endif()
  add_subdirectory(${QUILLANE_GOOGLETEST_DIR}/googletest ${_quillane_third_party}/googletest
    EXCLUDE_FROM_ALL)
  foreach(_gtest_target gtest gtest_main)
    _quillane_quiet_third_party(${_gtest_target})
    # GoogleTest names them itself from 1.11 on.
    if(NOT TARGET GTest::${_gtest_target})
      add_library(GTest::${_gtest_target} ALIAS ${_gtest_target})
    endif()
  endforeach()
endfunction()
