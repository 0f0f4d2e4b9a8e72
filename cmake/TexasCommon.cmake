# Shared build settings and helpers for every folder of the project.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Warnings are errors for our own targets only; GCC 12 has known false positives that stay warnings.
set(TEXAS_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Werror
    -Wno-error=restrict -Wno-error=stringop-overflow -Wno-error=stringop-overread
    -Wno-error=stringop-truncation -Wno-error=array-bounds -Wno-error=maybe-uninitialized
    -Wno-error=dangling-pointer -Wno-error=free-nonheap-object -Wno-error=format-truncation)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(TEXAS_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Werror)
    # The fuzz build is the one clang build of the whole tree: its warnings are for reading, not errors.
    if(TEXAS_FUZZ)
        set(TEXAS_WARNINGS -Wall -Wextra -Wpedantic -Wshadow)
    endif()
endif()

# A fuzz build instruments everything for coverage, so the client's fuzz targets are guided through it.
if(TEXAS_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(TEXAS_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    # Every test program links the whole client statically. Linked position-dependent (so without a
    # table of dynamic relocations) and with compressed debug sections, each is about half the size
    # and a test build tree takes about 5 GB instead of 10; stack traces read the same.
    add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>
        -Wl,--compress-debug-sections=zlib)
endif()

# The folder where generated and shipped resources are gathered for running from the build tree.
set(TEXAS_RES_DIR ${CMAKE_BINARY_DIR}/res CACHE INTERNAL "")

# texas_warnings(target): our warning set on one of our own targets.
function(texas_warnings target)
    target_compile_options(${target} PRIVATE ${TEXAS_WARNINGS})
endfunction()

# texas_library(name DIR): a static library of every .cpp under DIR (recursive).
# A folder with no sources yet becomes an INTERFACE library, so dependants link it all the same.
function(texas_library name dir)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    set(excluded ${ARGN})
    foreach(ex IN LISTS excluded)
        list(FILTER srcs EXCLUDE REGEX "${ex}")
    endforeach()
    if(srcs)
        add_library(${name} STATIC ${srcs})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
        texas_warnings(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    endif()
endfunction()

# texas_link(name [PUBLIC|PRIVATE] libs...): link whether name is a static or an interface library.
function(texas_link name)
    get_target_property(kind ${name} TYPE)
    set(libs ${ARGN})
    list(REMOVE_ITEM libs PUBLIC PRIVATE)
    if(kind STREQUAL "INTERFACE_LIBRARY")
        target_link_libraries(${name} INTERFACE ${libs})
    else()
        target_link_libraries(${name} PUBLIC ${libs})
    endif()
endfunction()

# texas_test(name SOURCES ... LIBS ... [TIMEOUT s] [SHARDS n]): one GoogleTest program registered
# with CTest. Each registration gets its own writable directory (TEXAS_WRITABLE_DIR), never the
# user's data directory. With SHARDS n the program is registered n times as name_0 .. name_<n-1>,
# each running every n-th of its tests (GoogleTest's sharding), so a long program runs in parallel;
# TIMEOUT is then per shard.
function(texas_test name)
    cmake_parse_arguments(T "" "TIMEOUT;SHARDS" "SOURCES;LIBS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    texas_warnings(${name})
    set(env "TEXAS_SOURCE_DIR=${CMAKE_SOURCE_DIR};TEXAS_BUILD_DIR=${CMAKE_BINARY_DIR};SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen")
    if(NOT T_SHARDS OR T_SHARDS LESS 2)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
            ENVIRONMENT "${env};TEXAS_WRITABLE_DIR=${CMAKE_BINARY_DIR}/writable/${name}")
        return()
    endif()
    math(EXPR last "${T_SHARDS} - 1")
    foreach(i RANGE ${last})
        add_test(NAME ${name}_${i} COMMAND ${name})
        set_tests_properties(${name}_${i} PROPERTIES TIMEOUT ${T_TIMEOUT}
            ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${i};TEXAS_WRITABLE_DIR=${CMAKE_BINARY_DIR}/writable/${name}_${i}")
    endforeach()
endfunction()

# texas_generate(tool TARGET target [FOR lib] COMMENT text): runs the build-time generator `tool` (an
# executable of ours, given the output folder) into ${TEXAS_RES_DIR} whenever it is rebuilt, behind
# a stamp file. `target` stands for its output; `lib`, where it exists, is built after it.
function(texas_generate tool)
    cmake_parse_arguments(G "" "TARGET;FOR;COMMENT" "" ${ARGN})
    set(stamp ${TEXAS_RES_DIR}/.${tool}.stamp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${TEXAS_RES_DIR}
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:${tool}> ${TEXAS_RES_DIR}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${tool}
        COMMENT "${G_COMMENT}")
    add_custom_target(${G_TARGET} DEPENDS ${stamp})
    if(G_FOR AND TARGET ${G_FOR})
        add_dependencies(${G_FOR} ${G_TARGET})
    endif()
endfunction()
