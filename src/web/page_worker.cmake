# Writes the page's service worker from its template: the version of the page, the SHA-256 of
# the content of every file the worker keeps, and each file's own SHA-256, so that any change to
# any of them makes a new worker, and a new worker takes only the files of its own build.
#   cmake -DPAGE_DIR=FOLDER -DTEMPLATE=service-worker.js -P page_worker.cmake FILE...
# The files are named relative to PAGE_DIR; the worker is written there as service-worker.js.
set(files)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
    if(found_script)
        list(APPEND files "${CMAKE_ARGV${i}}")
    elseif(CMAKE_ARGV${i} MATCHES "page_worker\\.cmake$")
        set(found_script ON)
    endif()
endforeach()
if(NOT files)
    message(FATAL_ERROR "page_worker.cmake: no files to keep")
endif()

set(listing "")
set(entries "")
foreach(file IN LISTS files)
    if(NOT EXISTS "${PAGE_DIR}/${file}")
        message(FATAL_ERROR "page_worker.cmake: ${PAGE_DIR}/${file} is missing")
    endif()
    file(SHA256 "${PAGE_DIR}/${file}" hash)
    string(APPEND listing "${file} ${hash}\n")
    string(APPEND entries "\n  '${file}': '${hash}',")
endforeach()
string(SHA256 PAGE_VERSION "${listing}")
set(PAGE_FILES "{${entries}\n}")
configure_file("${TEMPLATE}" "${PAGE_DIR}/service-worker.js" @ONLY)
