# The one place that decides the platform, included once by the top-level CMakeLists.txt.
#
# QUILLANE_SYSTEM: the back end for files, the user's language and the console, which
#   every program links (the core, the exporter, the tests): backends/win32 or
#   backends/posix (on Linux and under emscripten).
# QUILLANE_TOOLKIT: the window back end of the program, or "none": backends/win32 on
#   Windows; backends/web under emscripten; backends/qt on Linux when Qt 6 Widgets is
#   found (QUILLANE_QT=AUTO) or asked for (QUILLANE_QT=ON). Its folder's CMakeLists.txt defines the library
#   quillane_toolkit and the program, whose entry point calls QuillaneMain(). Qt, moc and
#   Windows resources stay inside that folder and never reach the core's build.
#
# The headless back end (backends/headless, quillane_toolkit_headless) is built in every
# build: the program's logic tests run on it.

set(QUILLANE_QT AUTO CACHE STRING "Build the Linux program on Qt 6: AUTO (when found), ON, OFF")
set_property(CACHE QUILLANE_QT PROPERTY STRINGS AUTO ON OFF)

if(WIN32)
  set(QUILLANE_SYSTEM win32)
  set(QUILLANE_TOOLKIT win32)
elseif(EMSCRIPTEN)
  # The POSIX calls work on emscripten's file system in memory.
  set(QUILLANE_SYSTEM posix)
  set(QUILLANE_TOOLKIT web)
  # The programs the build runs (the icon maker) run under node, which must load their
  # .wasm from a file: node's own fetch refuses a file path.
  find_program(QUILLANE_NODE NAMES nodejs node REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUILLANE_NODE} --no-experimental-fetch)
else()
  set(QUILLANE_SYSTEM posix)
  set(QUILLANE_TOOLKIT none)
  if(QUILLANE_QT STREQUAL "ON")
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
    set(QUILLANE_TOOLKIT qt)
  elseif(QUILLANE_QT STREQUAL "AUTO" AND NOT QUILLANE_FUZZ)
    find_package(Qt6 QUIET COMPONENTS Widgets)
    if(Qt6Widgets_FOUND)
      set(QUILLANE_TOOLKIT qt)
    endif()
  endif()
endif()

# Adds the toolkit's folder once the core's libraries and app/ exist; a back end whose
# folder has no CMakeLists.txt yet builds no program.
macro(quillane_add_toolkit)
  if(NOT QUILLANE_TOOLKIT STREQUAL "none"
     AND EXISTS ${PROJECT_SOURCE_DIR}/backends/${QUILLANE_TOOLKIT}/CMakeLists.txt)
    add_subdirectory(backends/${QUILLANE_TOOLKIT})
    message(STATUS "Quillane: the program on the ${QUILLANE_TOOLKIT} back end")
  else()
    message(STATUS "Quillane: no window back end in this build (${QUILLANE_TOOLKIT})")
  endif()
  add_subdirectory(backends/headless)
endmacro()
