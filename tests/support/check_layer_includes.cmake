# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a file under src/ includes a header of a layer it may not use, or Qt outside the
# layers that may. Run as: cmake -DSOURCE_DIR=<src> -P check_layer_includes.cmake
#
# Each layer may include its own headers and those of the layers listed after its colon (a
# listed name ending in .h is that one header); a file's layer is the longest layer folder it
# lies in. Qt headers (<Q...>, <Qt...>) only where QT is listed. System and other libraries'
# headers in <> are free, but for the operating system's in the data layer (below).
cmake_minimum_required(VERSION 3.25)

set(rules
  "data:data"
  "platform:platform"
  "platform/qt:platform,QT"
  "resources:platform,app/command_ids.h"
  "app:data,platform,resources"
  "screens:app,data,platform,resources"
  "analysis:data"
  "report:analysis,app,data,platform,platform/qt,resources,screens,QT"
  "desktop:analysis,app,data,platform,platform/qt,resources,screens,report,QT")
# In the data layer only the store's file system (data/store/posix_file_system.cpp) calls the
# operating system: no other file there includes its headers.
set(os_headers "^(unistd|fcntl|dirent)\\.h$|^sys/")
set(os_caller "data/store/posix_file_system.cpp")
# Files at the top of src/ (the programs' entry points) may include everything.
set(top_level_allowed "analysis;app;data;desktop;platform;platform/qt;resources;screens;report;QT")

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(layers)
foreach(rule ${rules})
  string(FIND "${rule}" ":" colon)
  string(SUBSTRING "${rule}" 0 ${colon} layer)
  list(APPEND layers ${layer})
endforeach()

# The layer a path below src/ belongs to: the longest layer folder it starts with, or "" for the
# top-level files.
function(layer_of path out)
  set(best "")
  foreach(layer ${layers})
    string(LENGTH "${layer}" length)
    string(LENGTH "${best}" best_length)
    if(path MATCHES "^${layer}/" AND length GREATER best_length)
      set(best ${layer})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

function(allowed_of layer out)
  if(layer STREQUAL "")
    set(${out} "${top_level_allowed}" PARENT_SCOPE)
    return()
  endif()
  foreach(rule ${rules})
    string(FIND "${rule}" ":" colon)
    string(SUBSTRING "${rule}" 0 ${colon} name)
    if(name STREQUAL layer)
      math(EXPR start "${colon} + 1")
      string(SUBSTRING "${rule}" ${start} -1 allowed)
      string(REPLACE "," ";" allowed "${allowed}")
      set(${out} "${allowed}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp"
     "${SOURCE_DIR}/*.inc")
if(NOT files)
  message(FATAL_ERROR "no sources under ${SOURCE_DIR}")
endif()
set(violations 0)
foreach(file ${files})
  layer_of("${file}" layer)
  allowed_of("${layer}" allowed)
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"].*" "\\1\\2" target "${line}")
    string(SUBSTRING "${target}" 0 1 quote)
    string(SUBSTRING "${target}" 1 -1 header)
    set(ok FALSE)
    if(quote STREQUAL "<")
      # System headers are free except Qt's.
      if(layer STREQUAL "data" AND header MATCHES "${os_headers}" AND NOT file STREQUAL os_caller)
        message("src/${file}: only ${os_caller} calls the operating system in the data layer; "
                "<${header}> belongs there")
        math(EXPR violations "${violations} + 1")
        set(ok TRUE)  # reported once, here
      elseif(NOT header MATCHES "^Q[A-Za-z]*(/|$)")
        set(ok TRUE)
      elseif("QT" IN_LIST allowed)
        set(ok TRUE)
      endif()
    else()
      layer_of("${header}" header_layer)
      if(header_layer STREQUAL "" AND NOT header MATCHES "/")
        set(ok TRUE)  # a header beside the file, by its bare name
      elseif(header_layer STREQUAL layer OR header_layer IN_LIST allowed OR header IN_LIST allowed)
        set(ok TRUE)
      endif()
    endif()
    if(NOT ok)
      if(layer STREQUAL "")
        set(layer "top level")
      endif()
      if(quote STREQUAL "<")
        set(target "${target}>")
      else()
        set(target "${target}\"")
      endif()
      message("src/${file}: the ${layer} layer may not include ${target}")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} includes cross the layers (rules: ${CMAKE_CURRENT_LIST_FILE})")
endif()
