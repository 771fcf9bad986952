# Every compile goes through ccache when the machine has it (scripts/setup installs it); -DKESTREL_CCACHE=OFF
# or CCACHE_DISABLE=1 builds without. The cache is the user's own (ccache's default folder). Its settings come
# with each compile rather than from the user's ccache configuration, so a clone in any folder, on any machine,
# uses what another clone of the same sources compiled: paths under the source root are hashed relative to it,
# the build folder is not hashed, and the debug information names the build folder relative to the root. Each
# compile is logged in the build folder's ccache-stats.log (scripts/test reports the build's hit rate from it).
# Precompiled headers need the two sloppinesses that ccache asks for them, and the inode cache keeps ccache from
# hashing a precompiled header (100 MB) again for every file that includes it; the other two let it trust headers
# that the build writes just before the compiles that read them (the keyword table, the precompiled headers).
find_program(KESTREL_CCACHE ccache)
if(KESTREL_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(launcher env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=true
      CCACHE_INODECACHE=true
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_STATSLOG=${CMAKE_BINARY_DIR}/ccache-stats.log
      ${KESTREL_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)
endif()

# mold links the test programs in under half the time and CPU of the default linker (lld sits between them);
# the programs are the same either way. Its segments are page-aligned: with packed segments it can start the
# read-only-after-relocation range inside an unmapped page, and the program then fails to load.
find_program(KESTREL_MOLD mold)
if(KESTREL_MOLD)
  add_link_options(-fuse-ld=mold -Wl,-z,separate-loadable-segments)
endif()
