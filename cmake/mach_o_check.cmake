# cmake -DPROGRAM=... -DPROCESSOR=aarch64|x86_64 -P mach_o_check.cmake: fails unless PROGRAM is a
# 64-bit Mach-O executable for that processor. A macOS cross-build cannot run here; its program's
# header is what can be checked.
set(cpu_types aarch64 0c000001 x86_64 07000001)
list(FIND cpu_types ${PROCESSOR} index)
if(index LESS 0)
  message(FATAL_ERROR "no Mach-O CPU type known for ${PROCESSOR}")
endif()
math(EXPR index "${index} + 1")
list(GET cpu_types ${index} cpu_type)
# The magic number, the CPU type and the file type (MH_EXECUTE), each 32 bits, little-endian.
file(READ ${PROGRAM} header LIMIT 16 HEX)
string(SUBSTRING "${header}" 0 16 start)
string(SUBSTRING "${header}" 24 8 file_type)
if(NOT start STREQUAL "cffaedfe${cpu_type}" OR NOT file_type STREQUAL "02000000")
  message(FATAL_ERROR "${PROGRAM} is not a Mach-O executable for ${PROCESSOR}: its header is ${header}")
endif()
