# Small helpers shared by the CMake files of the tree.
include(GoogleTest)

# Adds every immediate subdirectory of the current source folder that has a CMakeLists.txt.
function(ludo_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Headers are reached only through the targets a target links. Each target stages the headers of its own
# folder (links to the sources, so edits show at once) under build/include/<target>/<folder>, and that root
# is its include path: including "client/board/x.h" from a target that does not link the board library
# fails to compile. PRIVATE stages them for the target alone (programs); a library offers them to its users.
function(ludo_stage_headers target)
  cmake_parse_arguments(S "PRIVATE" "" "" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(header ${headers})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${folder}/${header} SYMBOLIC)
  endforeach()
  if(S_PRIVATE)
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# The tests' own helpers: "support/..." from tests/support and "tests/..." paths, without the rest of the tree.
function(ludo_use_test_helpers target scope)
  set(root ${CMAKE_BINARY_DIR}/include/test_helpers)
  if(NOT EXISTS ${root}/tests)
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/tests ${root}/tests SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root} ${PROJECT_SOURCE_DIR}/tests)
endfunction()

# ludo_add_test(NAME name LABEL unit|integration SOURCES ... LIBS ...)
# A GoogleTest executable registered with CTest; "unit" tests also run under the sanitizers.
function(ludo_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  ludo_use_test_helpers(${T_NAME} PRIVATE)
  target_compile_definitions(${T_NAME} PRIVATE LUDO_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
                                               LUDO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${T_NAME} PROPERTIES LABELS ${T_LABEL} DISCOVERY_TIMEOUT 60)
  # `unit_tests` builds just the unit test programs (the sanitizer run needs nothing else).
  if(T_LABEL STREQUAL "unit")
    if(NOT TARGET unit_tests)
      add_custom_target(unit_tests)
    endif()
    add_dependencies(unit_tests ${T_NAME})
  endif()
endfunction()
