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
    kestrel_link_program(${exe})
    kestrel_program_flags(${exe})
    target_link_libraries(${exe} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock PNG::PNG)
    target_include_directories(${exe} PRIVATE ${root})
    target_compile_definitions(${exe} PRIVATE
      KESTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      KESTREL_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
      KESTREL_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
    # Tests never touch the real user folder. A test that hangs (a program it started waiting for an answer)
    # fails at its bound instead of holding the whole run. The properties reach set_tests_properties as one
    # flat list, where a value that is a list would split: each variable goes in a property of its own.
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      PROPERTIES TIMEOUT ${KESTREL_TEST_TIMEOUT}
                 ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/testhome"
                 ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy")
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
    target_compile_definitions(bench_${n} PRIVATE
      KESTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KESTREL_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
  endforeach()
endfunction()
