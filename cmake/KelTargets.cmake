# Common settings of every target of the project.
#
# Sources are UTF-8; narrow literals compile to Windows-1250 bytes, so a Czech
# literal in system code is the byte string the system works with.

#
# Every function and datum gets a section of its own, so that the linker
# leaves out what nothing reaches; the programs' relative relocations are
# packed (DT_RELR) where the linker and C library know them. Both make the
# programs smaller and their start shorter: the loader reads and applies less.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" KEL_LINKER_PACKS_RELOCATIONS)
set(KEL_LINK_OPTIONS -Wl,-O1 -Wl,--gc-sections)
if(KEL_LINKER_PACKS_RELOCATIONS)
  list(APPEND KEL_LINK_OPTIONS -Wl,-z,pack-relative-relocs)
endif()
# The programs are linked at a fixed address (not position independent): the
# system's libraries are linked into them, and their tables (some 70,000
# pointers of vtables, type information and the Parts' tables) then need no
# relocation at each start, nor a private copy of the pages that hold them.
# What the loader still binds are the programs' references to Qt and the C++
# run time.
check_linker_flag(CXX "-no-pie" KEL_LINKER_FIXED_PROGRAMS)
set(KEL_PROGRAM_LINK_OPTIONS)
if(KEL_LINKER_FIXED_PROGRAMS)
  list(APPEND KEL_PROGRAM_LINK_OPTIONS -no-pie)
endif()

# Line tables only: backtraces and sanitizer reports keep file and line, and
# a build of some 180 statically linked programs stays a few gigabytes
# smaller than with full debug information.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

function(kel_target_settings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
    -finput-charset=UTF-8 -fexec-charset=CP1250
    -ffunction-sections -fdata-sections -fvisibility-inlines-hidden)
  if(KEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind MATCHES "EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY")
    target_link_options(${target} PRIVATE ${KEL_LINK_OPTIONS})
  endif()
  # Qt takes text only through platform/text; a narrow literal never reaches it.
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()

# kel_add_library(name [SHARED|STATIC] SOURCES ... [LINK ...] [PUBLIC_LINK ...])
function(kel_add_library name)
  cmake_parse_arguments(ARG "SHARED;STATIC;MODULE;QT" "" "SOURCES;LINK;PUBLIC_LINK" ${ARGN})
  set(kind STATIC)
  if(ARG_SHARED)
    set(kind SHARED)
  elseif(ARG_MODULE)
    set(kind MODULE)
  endif()
  add_library(${name} ${kind} ${ARG_SOURCES})
  kel_target_settings(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  if(ARG_PUBLIC_LINK)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINK})
  endif()
  if(ARG_LINK)
    target_link_libraries(${name} PRIVATE ${ARG_LINK})
  endif()
endfunction()

# kel_add_executable(name SOURCES ... [LINK ...])
function(kel_add_executable name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kel_target_settings(${name})
  target_link_options(${name} PRIVATE ${KEL_PROGRAM_LINK_OPTIONS})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
endfunction()

# kel_add_test(name SOURCES ... [LINK ...] [GUI|QTCORE] [MAIN lib] [LABELS ...] [ENVIRONMENT ...] [TIMEOUT s])
# GUI tests link the offscreen Qt application main of testing/, QTCORE tests
# the main with a Qt core application and no widgets; others the plain main.
# MAIN names a main of its own, for a program whose start does more.
function(kel_add_test name)
  if(NOT KEL_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "GUI;QT;QTCORE" "TIMEOUT;MAIN" "SOURCES;LINK;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kel_target_settings(${name})
  target_link_options(${name} PRIVATE ${KEL_PROGRAM_LINK_OPTIONS})
  if(ARG_QT OR ARG_GUI)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  if(ARG_MAIN)
    set(main ${ARG_MAIN})
  elseif(ARG_GUI)
    set(main kel_testing_gui_main)
  elseif(ARG_QTCORE)
    set(main kel_testing_core_main)
  else()
    set(main kel_testing_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LINK} kel_testing ${main} GTest::gtest GTest::gmock)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES
      TIMEOUT ${ARG_TIMEOUT})
  # The discovery hands a list property on as its first item only, so the
  # environment and the labels are set on the discovered tests by a script
  # read after theirs.
  set(environment "QT_QPA_PLATFORM=offscreen;KEL_SOURCE_DIR=${CMAKE_SOURCE_DIR};KEL_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  list(APPEND environment ${ARG_ENVIRONMENT})
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(WRITE "${script}"
    "if(DEFINED ${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${environment}]==]\n"
    "    LABELS [==[${ARG_LABELS}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# kel_add_benchmark(name SOURCES ... [LINK ...]): a Google Benchmark program,
# run by the tests only as a short smoke run.
function(kel_add_benchmark name)
  if(NOT KEL_BUILD_TESTS OR NOT benchmark_FOUND)
    return()
  endif()
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LINK;ARGS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kel_target_settings(${name})
  target_link_options(${name} PRIVATE ${KEL_PROGRAM_LINK_OPTIONS})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} kel_testing benchmark::benchmark)
  add_test(NAME ${name}.smoke
    COMMAND ${name} --benchmark_min_time=0.01 ${ARG_ARGS}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(${name}.smoke PROPERTIES
    LABELS bench TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KEL_SOURCE_DIR=${CMAKE_SOURCE_DIR};KEL_BIN_DIR=${CMAKE_BINARY_DIR}/bin;KEL_BENCH_SMOKE=1")
endfunction()

# kel_add_xcb_tests(target FILTER pattern [TIMEOUT s] [SUFFIX s]): the tests of the test
# program target that the GoogleTest filter names run once more, named
# "xcb.<suite>.<test>" and labelled xcb, on Qt's xcb platform under a virtual
# X server that each test program starts for itself (testing/TestDisplay.h:
# no window manager; GuiDriver's keys and clicks go through the server's
# XTest), so that they may run side by side. The program's main calls
# testkit::UseTestDisplay. SUFFIX ends the names (".firebird" for the same
# tests of a program on another engine).
function(kel_add_xcb_tests target)
  if(NOT KEL_BUILD_TESTS OR NOT TARGET ${target})
    return()
  endif()
  cmake_parse_arguments(ARG "" "FILTER;TIMEOUT;SUFFIX" "" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "xcb."
    TEST_SUFFIX "${ARG_SUFFIX}"
    TEST_FILTER "${ARG_FILTER}"
    TEST_LIST ${target}_xcb_TESTS
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES
      TIMEOUT ${ARG_TIMEOUT})
  # One window test on an X server at a time: their waits for the server's
  # answers are bounded, and a machine loaded by many of them misses them.
  set(environment "KEL_TEST_XVFB=1;KEL_SOURCE_DIR=${CMAKE_SOURCE_DIR};KEL_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_xcb_environment.cmake")
  file(WRITE "${script}"
    "if(DEFINED ${target}_xcb_TESTS)\n"
    "  set_tests_properties(\${${target}_xcb_TESTS} PROPERTIES ENVIRONMENT [==[${environment}]==]\n"
    "    LABELS xcb RESOURCE_LOCK xcb)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
