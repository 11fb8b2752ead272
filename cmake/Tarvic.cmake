# Helpers that keep every folder's CMakeLists.txt to a few lines.

# tarvic_library(<target> [DEPS <public deps>...] [PRIVATE_DEPS <deps>...])
# Builds every .cpp of the calling folder (not its sub-folders) into one static library.
# Headers are included from the repository root: #include "engine/SceneObject.h".
function(tarvic_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${target} INTERFACE ${headers})
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tarvic_test(<target> [TSAN] SOURCES <files>... DEPS <libs>... [LABELS <labels>...])
# One GoogleTest executable; each test case becomes its own CTest test so `ctest -j`
# spreads them over the cores. TSAN marks thread-heavy binaries that the
# ThreadSanitizer build runs as well.
function(tarvic_test target)
  cmake_parse_arguments(ARG "TSAN" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  set(labels ${ARG_LABELS})
  if(ARG_TSAN)
    list(APPEND labels tsan)
    add_dependencies(tsan_tests ${target})
  endif()
  add_dependencies(all_tests ${target})
  set(properties TIMEOUT 300)
  if(labels)
    list(APPEND properties LABELS "${labels}")
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()

# tarvic_benchmark(<target> SOURCES <files>... DEPS <libs>...)
function(tarvic_benchmark target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  add_dependencies(all_benchmarks ${target})
endfunction()

# tarvic_fuzzer(<target> SOURCES <files>... DEPS <libs>... [SEEDS <folder>])
# A libFuzzer target; scripts/test runs each one for a fixed time. SEEDS is a folder of
# seed inputs, relative to the calling folder.
function(tarvic_fuzzer target)
  cmake_parse_arguments(ARG "" "SEEDS" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  set(seeds "")
  if(ARG_SEEDS)
    set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SEEDS})
  endif()
  # One line per fuzzer, "<binary> <seed folder or nothing>", written to fuzzers.txt
  # at the end of configuring; scripts/test reads that list.
  set_property(GLOBAL APPEND PROPERTY TARVIC_FUZZERS "$<TARGET_FILE:${target}> ${seeds}")
  add_dependencies(fuzzers ${target})
endfunction()

add_custom_target(all_tests)
add_custom_target(tsan_tests)
add_custom_target(all_benchmarks)
add_custom_target(fuzzers)
