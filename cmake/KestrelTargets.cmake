# Targets are made from the folders: a new source file needs no edit here.

# A static library of every .cpp under a folder (EXCLUDE names files relative to it).
function(kestrel_add_library name dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${dir}/${ex})
  endforeach()
  if(NOT sources)
    # An empty folder still gives a target, so others can link to it.
    set(stub ${CMAKE_BINARY_DIR}/generated/${name}_empty.cpp)
    file(WRITE ${stub} "// ${name} has no sources yet.\n")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
endfunction()

# One test program per folder of tests/ that holds *_test.cpp files; the program is named after the
# folder (tests/kestrellib/core -> test_kestrellib_core).
function(kestrel_add_tests root)
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${root}/*_test.cpp)
  set(dirs "")
  foreach(t IN LISTS tests)
    get_filename_component(d ${t} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/testhome)
  foreach(d IN LISTS dirs)
    file(RELATIVE_PATH rel ${root} ${d})
    string(REPLACE "/" "_" suffix ${rel})
    set(exe test_${suffix})
    file(GLOB sources CONFIGURE_DEPENDS ${d}/*.cpp)
    add_executable(${exe} ${sources})
    target_link_libraries(${exe} PRIVATE kestrel_lua kestrelgame kestrel_platform GTest::gtest GTest::gtest_main
                          GTest::gmock PNG::PNG)
    target_include_directories(${exe} PRIVATE ${root})
    target_compile_definitions(${exe} PRIVATE
      KESTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      KESTREL_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
      KESTREL_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
    # Tests never touch the real user folder.
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      PROPERTIES ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/testhome;SDL_AUDIODRIVER=dummy")
  endforeach()
endfunction()

# One benchmark program per .cpp file under bench/ (bench/lexer.cpp -> bench_lexer).
function(kestrel_add_benchmarks root)
  file(GLOB benches CONFIGURE_DEPENDS ${root}/*.cpp)
  foreach(b IN LISTS benches)
    get_filename_component(n ${b} NAME_WE)
    add_executable(bench_${n} ${b})
    target_link_libraries(bench_${n} PRIVATE kestrel_lua kestrelgame kestrel_platform benchmark::benchmark
                          benchmark::benchmark_main)
    target_compile_definitions(bench_${n} PRIVATE
      KESTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KESTREL_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
  endforeach()
endfunction()
