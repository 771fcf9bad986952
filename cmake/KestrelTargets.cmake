# Targets are made from the folders: a new source file needs no edit here.

# A library of every .cpp under a folder (EXCLUDE names files relative to it): static, or shared with
# KESTREL_SHARED_LIBS.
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
  add_library(${name} ${KESTREL_LIBRARY_KIND} ${sources})
  # No <name>_EXPORTS macro: the libraries share one precompiled header, which a macro of their own would void.
  set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
  if(KESTREL_LTO_ACTIVE)
    # Both forms, so only the programs named by kestrel_link_optimised pay for the whole-program link.
    target_compile_options(${name} PRIVATE -flto=auto -ffat-lto-objects)
  endif()
endfunction()

# Links target with link-time optimisation over the libraries' objects when the build makes them for it. Such a
# link runs its optimiser on every core, so they take turns rather than several at once.
set_property(GLOBAL APPEND PROPERTY JOB_POOLS kestrel_optimised_link=1)
function(kestrel_link_optimised target)
  if(KESTREL_LTO_ACTIVE)
    target_link_options(${target} PRIVATE -flto=auto)
    set_target_properties(${target} PROPERTIES JOB_POOL_LINK kestrel_optimised_link)
  endif()
endfunction()

# One layer of the engine: a static library of the folder kestrellib/<folder> that sees its own headers and
# those of the layers it depends on (theirs too), and no others: each folder lies alone under an include root
# of its own, so "core/string.h" is found from anywhere above core while "app/application.h" is not found
# from core. DEPENDS names the layers beneath it, LIBRARIES the outside libraries its headers need,
# PRIVATE_LIBRARIES those only its sources use. A folder that is not there yet gives no library.
function(kestrel_add_layer folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBRARIES;PRIVATE_LIBRARIES" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/kestrellib/${folder})
  set_property(GLOBAL APPEND PROPERTY KESTREL_LAYER_FOLDERS ${folder})
  if(NOT IS_DIRECTORY ${dir})
    return()
  endif()
  set(name kestrellib_${folder})
  kestrel_add_library(${name} kestrellib/${folder})
  kestrel_include_root(${name} ${dir} layers/${folder})
  kestrel_library_pch(${name})
  foreach(below IN LISTS ARG_DEPENDS)
    if(NOT TARGET kestrellib_${below})
      message(FATAL_ERROR "Layer ${folder} depends on ${below}, which is not declared before it")
    endif()
    target_link_libraries(${name} PUBLIC kestrellib_${below})
  endforeach()
  target_link_libraries(${name} PUBLIC ${ARG_LIBRARIES} PRIVATE ${ARG_PRIVATE_LIBRARIES})
  set_property(GLOBAL APPEND PROPERTY KESTREL_LAYERS ${name})
endfunction()

# Gives target the include root <build>/<root>, in which dir alone appears under its own name.
function(kestrel_include_root target dir root)
  get_filename_component(leaf ${dir} NAME)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/${root})
  file(CREATE_LINK ${dir} ${CMAKE_BINARY_DIR}/${root}/${leaf} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/${root})
endfunction()

# Every folder of kestrellib/ must be a declared layer, or its code would be built into nothing.
function(kestrel_check_layers)
  get_property(declared GLOBAL PROPERTY KESTREL_LAYER_FOLDERS)
  file(GLOB entries RELATIVE ${CMAKE_SOURCE_DIR}/kestrellib ${CMAKE_SOURCE_DIR}/kestrellib/*)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/kestrellib/${entry} AND NOT entry IN_LIST declared)
      message(FATAL_ERROR "kestrellib/${entry} is no engine layer: declare it in CMakeLists.txt with kestrel_add_layer")
    endif()
  endforeach()
endfunction()

# The libraries a program of tests or benchmarks links: the game, the platform and the Lua binding unit once
# it holds code.
function(kestrel_link_program target)
  target_link_libraries(${target} PRIVATE kestrelgame kestrel_platform)
  # A static library hands the outside libraries its files use on to the programs, whose tests call some of
  # them directly (ENet, Lua, OpenGL, EGL, SDL); a shared one keeps them to itself.
  if(KESTREL_SHARED_LIBS)
    target_link_libraries(${target} PRIVATE PkgConfig::ENET PkgConfig::LUA PkgConfig::SDL2 OpenGL::GL OpenGL::EGL
                          TBB::tbb ZLIB::ZLIB)
  endif()
  if(TARGET kestrel_lua)
    target_link_libraries(${target} PRIVATE kestrel_lua)
  endif()
endfunction()

# The test script compiles the test and benchmark programs' own files with less optimisation than the code
# they drive: most of a test build's time goes into those files, little of the tests' run time.
function(kestrel_program_flags target)
  if(KESTREL_PROGRAM_FLAGS)
    separate_arguments(flags UNIX_COMMAND "${KESTREL_PROGRAM_FLAGS}")
    target_compile_options(${target} PRIVATE ${flags})
  endif()
endfunction()

# The repository's folders for the test and benchmark programs (KESTREL_SOURCE_DIR, KESTREL_FIXTURES_DIR,
# KESTREL_DATA_DIR). They are linked in from one small object rather than written into every program's compile
# flags, so the programs' objects are the same in every clone and a compiler cache filled by one serves another.
function(kestrel_program_paths target)
  if(NOT TARGET kestrel_programpaths)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/programpaths.cpp @ONLY CONTENT [[
#include "support/programpaths.h"

const char* GetSourceFolder() { return "@CMAKE_SOURCE_DIR@"; }
const char* GetFixturesFolder() { return "@CMAKE_SOURCE_DIR@/tests/fixtures"; }
const char* GetDataFolder() { return "@CMAKE_SOURCE_DIR@/data"; }
]])
    add_library(kestrel_programpaths STATIC ${CMAKE_BINARY_DIR}/generated/programpaths.cpp)
    target_include_directories(kestrel_programpaths PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endif()
  target_link_libraries(${target} PRIVATE kestrel_programpaths)
  # The declarations come first in every file: a precompiled header must be the first thing included, so a
  # program with one has them there (kestrel_test_pch).
  get_target_property(pch ${target} PRECOMPILE_HEADERS)
  get_target_property(reuse ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  if(NOT pch AND NOT reuse)
    target_compile_options(${target} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/support/programpaths.h)
  endif()
  target_compile_definitions(${target} PRIVATE
    "KESTREL_SOURCE_DIR=GetSourceFolder()" "KESTREL_FIXTURES_DIR=GetFixturesFolder()"
    "KESTREL_DATA_DIR=GetDataFolder()")
endfunction()

option(KESTREL_PRECOMPILE "Precompile the headers that most files include" ON)

# Gives target the precompiled header that the targets of one kind share: the first of them builds it from the
# headers named, the others reuse it (their compile flags are the same). Headers named in angle brackets keep
# absolute paths out of the generated header, so its compile is the same in every clone.
function(kestrel_shared_pch target kind)
  if(NOT KESTREL_PRECOMPILE)
    return()
  endif()
  get_property(donor GLOBAL PROPERTY KESTREL_PCH_${kind})
  if(donor)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
    set_property(GLOBAL PROPERTY KESTREL_PCH_${kind} ${target})
  endif()
endfunction()

# The engine's layers and the game: the standard headers that most of their files include. No header of the
# engine or the game, so it opens no way round the layers and no change of ours rebuilds it.
function(kestrel_library_pch target)
  kestrel_shared_pch(${target} LIBRARY <algorithm> <filesystem> <fstream> <functional> <map> <memory> <string>
                     <vector>)
endfunction()

# The test programs: GoogleTest and the standard headers that most test files include, after the declarations
# of the repository's folders (kestrel_program_paths). No header of the engine or the game: a change to one
# would recompile every test file.
function(kestrel_test_pch target)
  kestrel_shared_pch(${target} TEST <support/programpaths.h> <gtest/gtest.h> <algorithm> <filesystem> <fstream>
                     <functional> <map> <memory> <string> <vector>)
endfunction()

# The test run starts each test program a few times, each start running its share of the program's tests
# (GoogleTest's sharding) in a shuffled order with a fixed seed, rather than once per test: a start costs far
# more under the sanitizers than most tests. One shard per KESTREL_TEST_FILES_PER_SHARD test files keeps the
# shards of a growing program short enough for CTest to spread them over every core;
# KESTREL_TEST_SHARDS_<program> sets the count of a program whose few tests each take long, and
# KESTREL_TEST_ALONE_<program> lists tests (Suite.Name) so long that each gets a CTest entry of its own,
# started first, while the program's shards leave them out: no shard then waits on one of them.
set(KESTREL_TEST_FILES_PER_SHARD 3 CACHE STRING "Test files of a program per CTest entry")
set(KESTREL_TEST_SEED 1 CACHE STRING "Seed of the shuffled order of each test program's tests")

# One test program per folder of tests/ that holds *_test.cpp files; the program is named after the
# folder (tests/kestrellib/core -> test_kestrellib_core), its CTest entries after the program and the shard
# (test_kestrellib_core/0, ...). Run one test alone with the program's --gtest_filter.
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
    kestrel_link_program(${exe})
    kestrel_program_flags(${exe})
    target_link_libraries(${exe} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock PNG::PNG)
    target_include_directories(${exe} PRIVATE ${root})
    kestrel_test_pch(${exe})
    kestrel_program_paths(${exe})

    file(GLOB files CONFIGURE_DEPENDS ${d}/*_test.cpp)
    list(LENGTH files count)
    math(EXPR shards "(${count} + ${KESTREL_TEST_FILES_PER_SHARD} - 1) / ${KESTREL_TEST_FILES_PER_SHARD}")
    # A program with a count of its own is a slow one: CTest starts its shards first.
    set(cost 0)
    if(DEFINED KESTREL_TEST_SHARDS_${exe})
      set(shards ${KESTREL_TEST_SHARDS_${exe}})
      set(cost 1000)
    endif()
    # Tests never touch the real user folder. An entry that hangs (a program a test started waiting for an
    # answer) fails at its bound instead of holding the whole run.
    set(environment XDG_DATA_HOME=${CMAKE_BINARY_DIR}/testhome SDL_AUDIODRIVER=dummy)
    set(filter "")
    foreach(alone IN LISTS KESTREL_TEST_ALONE_${exe})
      add_test(NAME ${exe}/${alone} COMMAND ${exe} --gtest_filter=${alone}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
      set_tests_properties(${exe}/${alone} PROPERTIES ENVIRONMENT "${environment}" COST 2000
                           TIMEOUT ${KESTREL_TEST_ALONE_TIMEOUT})
      if(filter STREQUAL "")
        set(filter "--gtest_filter=-${alone}")
      else()
        string(APPEND filter ":${alone}")
      endif()
    endforeach()
    math(EXPR last "${shards} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${exe}/${shard}
        COMMAND ${exe} --gtest_shuffle --gtest_random_seed=${KESTREL_TEST_SEED} ${filter}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
      set_tests_properties(${exe}/${shard} PROPERTIES
                           ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}"
                           COST ${cost} TIMEOUT ${KESTREL_TEST_TIMEOUT})
    endforeach()
  endforeach()
endfunction()

# One benchmark program per .cpp file under bench/ (bench/lexer.cpp -> bench_lexer).
function(kestrel_add_benchmarks root)
  file(GLOB benches CONFIGURE_DEPENDS ${root}/*.cpp)
  foreach(b IN LISTS benches)
    get_filename_component(n ${b} NAME_WE)
    add_executable(bench_${n} ${b})
    kestrel_link_program(bench_${n})
    kestrel_program_flags(bench_${n})
    target_link_libraries(bench_${n} PRIVATE benchmark::benchmark benchmark::benchmark_main)
    # Benchmarks share the tests' helpers (tests/support/).
    target_include_directories(bench_${n} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    kestrel_program_paths(bench_${n})
  endforeach()
endfunction()
