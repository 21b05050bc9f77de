# SPDX-License-Identifier: GPL-3.0-or-later
# trelivo-batch is built from the core and the formats library alone: none
# of its sources, nor the formats library's, includes a header of the window
# (src/ui), which would tie the tool to the widgets.
# Run as: cmake -DSOURCES="a.cpp;b.h" -P batch_layers.cmake
set(bad "")
foreach(source IN LISTS SOURCES)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]ui/")
  if(includes)
    list(APPEND bad "${source}: ${includes}")
  endif()
endforeach()
if(bad)
  string(REPLACE ";" "\n" bad "${bad}")
  message(FATAL_ERROR "the batch tool reaches the window's headers:\n${bad}")
endif()
