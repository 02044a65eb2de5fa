# Helpers that give every module the shape of the build products:
# shared libraries and the program in bin/, plug-ins in bin/plugins/.

# A plug-in module: no "lib" prefix, hidden symbols (only the entry points
# marked VESK_EXPORT are visible), found by the program in bin/plugins/.
function(vesk_add_plugin name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${VESK_PLUGIN_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    BUILD_RPATH "\$ORIGIN/.."
    INSTALL_RPATH "\$ORIGIN/..")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
endfunction()

# A test suite: one executable, one CTest entry. DISPLAY suites need an X
# server (a shared one when DISPLAY is set, else their own xvfb-run).
# Every suite gets its own settings folder.
function(vesk_add_test name)
  cmake_parse_arguments(ARG "DISPLAY" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VESK_PLUGIN_DIR="${VESK_PLUGIN_DIR}"
    VESK_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    VESK_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  if(ARG_DISPLAY)
    add_test(NAME ${name}
             COMMAND ${PROJECT_SOURCE_DIR}/tests/with-display.sh $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_STATE_HOME=${home}/state"
    TIMEOUT 600)
endfunction()

# Adds every folder below `dir` that has a CMakeLists.txt, in name order.
function(vesk_add_subdirectories dir)
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${dir}/*)
  list(SORT entries)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${entry} AND EXISTS ${entry}/CMakeLists.txt)
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()
