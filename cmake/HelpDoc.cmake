# Writes a manual page (gzip-compressed) or a bash completion from a program's --help text.
#   cmake -DPROGRAM=... -DHELPDOC=... -DKIND=man -DTEMPLATE=... -DOUT=page.1.gz -P HelpDoc.cmake
#   cmake -DPROGRAM=... -DHELPDOC=... -DKIND=completion -DNAME=... -DOUT=file -P HelpDoc.cmake
# The program runs as it is built; a sanitizer build must not fail on what a leak check finds at exit, and the
# editor needs no display to print its help.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
set(ENV{QT_QPA_PLATFORM} "offscreen")
set(help "${OUT}.help")
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_FILE "${help}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed: ${rc}")
endif()
if(KIND STREQUAL "man")
    get_filename_component(page "${OUT}" NAME_WLE)
    set(page "${OUT}.dir/${page}")
    file(MAKE_DIRECTORY "${OUT}.dir")
    execute_process(COMMAND "${HELPDOC}" man "${help}" "${TEMPLATE}" "${page}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "writing ${page} failed")
    endif()
    # -n: no name or time stamp in the archive, so the same page gives the same bytes.
    execute_process(COMMAND gzip -9 -n -c "${page}" OUTPUT_FILE "${OUT}" RESULT_VARIABLE rc)
else()
    execute_process(COMMAND "${HELPDOC}" completion "${help}" "${NAME}" "${OUT}" RESULT_VARIABLE rc)
endif()
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "writing ${OUT} failed")
endif()
