# Every dependency comes from Debian packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(BZip2 REQUIRED)
find_package(OpenMP REQUIRED)
find_package(TBB REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(SQLite3 REQUIRED)
find_package(PostgreSQL REQUIRED)
find_package(CURL REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(PHYSFS REQUIRED IMPORTED_TARGET physfs)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
# The crash log's symbols and source lines.
pkg_check_modules(LIBDW REQUIRED IMPORTED_TARGET libdw)
# The lobby server's stored passwords (Argon2id).
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
# luabind on Debian is built against the C build of Lua 5.2: use that one everywhere.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.2)
pkg_check_modules(LUABIND REQUIRED IMPORTED_TARGET luabind)

# The outline fonts' glyphs.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)

# Screenshots, and the golden images of the device tests.
find_package(PNG REQUIRED)
if(KESTREL_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # The tests that use the program as a person does move the pointer and press keys through the X server.
  pkg_check_modules(XTEST REQUIRED IMPORTED_TARGET x11 xtst)
endif()
if(KESTREL_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
