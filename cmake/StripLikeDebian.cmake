# Run by CPack on the staged tree before it is packed: strips the program the way Debian's
# dh_strip does, dropping the symbols and the compiler's .comment and .note sections too.
set(program "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PLATTERUN_PROGRAM}")
execute_process(
    COMMAND "${CPACK_PLATTERUN_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot strip ${program}")
endif()
