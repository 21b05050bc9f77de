# SPDX-License-Identifier: GPL-3.0-or-later
# The kernel files' objects may define no code that other files could link
# to: an out-of-line copy of an inline function, compiled there for a wider
# instruction set, could be the copy the linker keeps for the whole program,
# and the program would then die on a processor without that set. Each
# object exports its Kernels record and nothing else (data is fine).
# Run as: cmake -DNM=nm -DOBJECTS="a.o;b.o" -P kernel_symbols.cmake
set(bad "")
foreach(object IN LISTS OBJECTS)
  execute_process(COMMAND ${NM} -C --defined-only --extern-only ${object}
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${object}")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  foreach(line IN LISTS lines)
    # Code symbols: T (text), W (weak), i (indirect function).
    if(line MATCHES "^[0-9a-fA-F]* [TWi] ")
      string(APPEND bad "\n  ${object}: ${line}")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "kernel objects export code:${bad}")
endif()
list(LENGTH OBJECTS n)
message(STATUS "${n} kernel objects, no code exported")
