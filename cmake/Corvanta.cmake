# Shared build helpers.

set(CORVANTA_WARNINGS -Wall -Wextra)

# The content operators are freed with their size (sized deallocation, C++14),
# which clang leaves off unless asked.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fsized-deallocation>)
endif()

if(CORVANTA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The runtime's default options, linked into every program and library.
  add_library(corvanta_sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp)
  link_libraries(corvanta_sanitizer_defaults)
endif()

# ThreadSanitizer cannot be combined with AddressSanitizer.
if(CORVANTA_TSAN)
  if(CORVANTA_SANITIZE)
    message(FATAL_ERROR "CORVANTA_TSAN and CORVANTA_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Relative relocations packed (DT_RELR, glibc 2.36 and binutils 2.38): a
# position-independent program's start reads a few kilobytes of them instead of
# hundreds.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" CORVANTA_LINKER_PACKS_RELATIVE_RELOCS)
if(CORVANTA_LINKER_PACKS_RELATIVE_RELOCS)
  add_link_options(-Wl,-z,pack-relative-relocs)
endif()

function(corvanta_add_subdirectory_if_exists dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# corvanta_library(<target> DIRS <dir>... [LINK <lib>...] [PRIVATE_LINK <lib>...])
# Collects the .cpp/.c files under the given folders (recursively), so adding a
# source file needs no edit of any CMakeLists.txt.
function(corvanta_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;LINK;PRIVATE_LINK" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LINK} PRIVATE ${ARG_PRIVATE_LINK})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LINK})
  endif()
  if(sources)
    target_compile_options(${target} PRIVATE ${CORVANTA_WARNINGS})
  endif()
endfunction()

# corvanta_test(<target> [OWN_MAIN] DIRS <dir>... LINK <lib>...): one GoogleTest
# program; OWN_MAIN when its sources hold main() (the Qt tests make their
# application there).
function(corvanta_test target)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "DIRS;LINK" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  if(ARG_OWN_MAIN)
    target_link_libraries(${target} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${target} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${target} PRIVATE ${CORVANTA_WARNINGS})
  target_compile_definitions(${target} PRIVATE
    CORVANTA_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    CORVANTA_BINARY_DIR="${CMAKE_BINARY_DIR}"
    CORVANTA_DATA_DIR="${CORVANTA_DATA_DIR}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# corvanta_automoc(<target>): switches AUTOMOC (and AUTORCC) on for a target
# whose sources are globbed. With Ninja, the moc step reruns only when a file
# it read last time changes, so a new source file (with its header) found by
# the glob would get no moc output and the link would fail; whenever the
# target's source list differs from the one of the previous configure, the
# step's stamp is removed so that it runs again.
function(corvanta_automoc target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
  get_target_property(sources ${target} SOURCES)
  get_target_property(binary_dir ${target} BINARY_DIR)
  list(JOIN sources "\n" text)
  set(list_file ${binary_dir}/CMakeFiles/${target}_automoc_sources.txt)
  set(previous "")
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
  endif()
  if(NOT previous STREQUAL text)
    file(WRITE ${list_file} "${text}")
    file(REMOVE ${binary_dir}/${target}_autogen/timestamp)
  endif()
endfunction()

# corvanta_forbid_link(<target> <forbidden>): stops the configure when
# <target> links <forbidden>, directly or through the libraries it links.
function(corvanta_forbid_link target forbidden)
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND pending ${aliased})
    endif()
    set(links "")
    get_target_property(type ${current} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(usage ${current} INTERFACE_LINK_LIBRARIES)
    if(usage)
      list(APPEND links ${usage})
    endif()
    foreach(link IN LISTS links)
      # Generator expressions: the targets they name.
      string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" names "${link}")
      foreach(name IN LISTS names)
        if(name STREQUAL forbidden)
          message(FATAL_ERROR "${target} must not link ${forbidden} (reached through ${current})")
        endif()
        if(TARGET ${name})
          list(APPEND pending ${name})
        endif()
      endforeach()
    endforeach()
  endwhile()
endfunction()
