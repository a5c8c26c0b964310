# Fails when the rules, or the replays built on them, include anything beyond the standard library
# and each other, or link anything beyond the warnings set and each other. Each file is compiled
# against an include tree that holds only what the standard library's own headers use (found by
# compiling <bits/stdc++.h>) and the folders checked: a platform header, angled or quoted, is
# then simply not there.
# Expects SOURCES (the folders, src/game first), LINKS (what their libraries link), CXX (the
# compiler), INCLUDES (its own include folders, in search order) and WORK (a scratch folder).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Every header the standard library is made of, as the compiler finds it.
file(WRITE "${WORK}/standard.cpp" "#include <bits/stdc++.h>\n")
execute_process(COMMAND "${CXX}" -std=c++20 -M "${WORK}/standard.cpp"
                OUTPUT_VARIABLE depends RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${CXX} cannot list the standard library's headers")
endif()
string(REGEX REPLACE "[ \\\\\n]+" ";" depends "${depends}")

# The same folders in the same order, each holding only those headers.
set(flags -nostdinc -nostdinc++)
set(index 0)
foreach(dir IN LISTS INCLUDES)
    file(REAL_PATH "${dir}" real)
    set(mirror "${WORK}/include/${index}")
    file(MAKE_DIRECTORY "${mirror}")
    list(APPEND flags -isystem "${mirror}")
    list(APPEND mirrors "${real}")
    list(APPEND mirror_roots "${mirror}")
    math(EXPR index "${index} + 1")
endforeach()
foreach(header IN LISTS depends)
    if(NOT header MATCHES "^/" OR NOT EXISTS "${header}" OR IS_DIRECTORY "${header}")
        continue()
    endif()
    # Headers reached through a parent folder's path keep that path, so no symlinks are resolved.
    cmake_path(NORMAL_PATH header)
    foreach(real root IN ZIP_LISTS mirrors mirror_roots)
        cmake_path(IS_PREFIX real "${header}" NORMALIZE inside)
        if(inside)
            cmake_path(RELATIVE_PATH header BASE_DIRECTORY "${real}" OUTPUT_VARIABLE relative)
            cmake_path(GET relative PARENT_PATH parent)
            file(MAKE_DIRECTORY "${root}/${parent}")
            if(NOT EXISTS "${root}/${relative}")
                file(CREATE_LINK "${header}" "${root}/${relative}" SYMBOLIC)
            endif()
            break()
        endif()
    endforeach()
endforeach()

# Each folder sees itself and the folders before it as "game/...", "replay/...", and nothing
# else of the project: the rules see only themselves. Only the rules' library may be linked.
file(MAKE_DIRECTORY "${WORK}/project")
set(sources)
set(allowed platterun_warnings platterun_game)
foreach(folder IN LISTS SOURCES)
    cmake_path(GET folder FILENAME name)
    file(CREATE_LINK "${folder}" "${WORK}/project/${name}" SYMBOLIC)
    file(GLOB found "${folder}/*.cpp" "${folder}/*.hpp")
    list(APPEND sources ${found})
    foreach(source IN LISTS found)
        file(STRINGS "${source}" upward REGEX "^#[ \t]*include[ \t]*\"[^\"]*\\.\\./")
        if(upward)
            message(FATAL_ERROR "${source} includes from outside the rules: ${upward}")
        endif()
        execute_process(COMMAND "${CXX}" -std=c++20 -fsyntax-only ${flags} -I "${WORK}/project"
                                -x c++ "${source}"
                        ERROR_VARIABLE errors RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "${source} needs more than the standard library:\n${errors}")
        endif()
    endforeach()
endforeach()

foreach(link IN LISTS LINKS)
    list(FIND allowed "${link}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the rules or the replays link ${link}")
    endif()
endforeach()
list(LENGTH sources count)
message(STATUS "${count} files of the rules and replays build on the standard library alone; links: ${LINKS}")
