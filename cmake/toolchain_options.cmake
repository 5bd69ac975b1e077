# Flags, the compiler cache and the helpers that every target uses.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

set(CMAKE_CXX_FLAGS_RELEASE "-O2")
set(CMAKE_CXX_FLAGS_DEV "-gline-tables-only -gdwarf-4 -D_GLIBCXX_ASSERTIONS")
set(CMAKE_CXX_FLAGS_SANITIZE
    "-O1 -gline-tables-only -D_GLIBCXX_ASSERTIONS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer")

# The rules depend on float arithmetic that is neither widened nor fused.
add_compile_options(-ffp-contract=off -fno-math-errno -fno-semantic-interposition -fdebug-compilation-dir=.
                    -Wall -Wextra -Wdouble-promotion -Wno-missing-field-initializers -Werror)
# The game registers itself from static initialisers, so programs must keep its library even if they name none of it.
add_link_options(-fuse-ld=mold -Wl,--thread-count=2 -Wl,--no-as-needed)
# Every call between the libraries is bound as the program is loaded: a call bound on its first run reads the symbol
# tables of every library, which are let go of once the game has started (engine/base/code_pages.h).
add_link_options(-Wl,-z,now)

find_program(CCACHE ccache)
if(CCACHE)
    # A checkout in any folder compiles from what another filled (cmake/cached_compile.sh).
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/cached_compile.sh ${CMAKE_SOURCE_DIR} ${CCACHE})
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# Sets `variable` to the source files under the given folders.
function(sources_under variable)
    list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${patterns})
    set(${variable} ${found} PARENT_SCOPE)
endfunction()

# Precompiles one of the headers in this folder for a target.
function(precompile target header)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake)
    target_precompile_headers(${target} PRIVATE <${header}>)
endfunction()

# For code that is too slow to work with unoptimised.
function(optimise_in_dev target)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Dev>:-O1>)
endfunction()
