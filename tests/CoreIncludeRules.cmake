cmake_minimum_required(VERSION 3.18)
# Checks the dependency levels of src/README.md on the sources: a core file
# includes no wxWidgets header and no header of the program folders, and the
# core folders with a level of their own include only the folders below them.
# Among the program folders, only app/ includes app/, and the folders with a
# row below include only the core and the program folders listed there.
# Run as: cmake -DSRC=<path of src> "-DCORE=<core folders>" -P CoreIncludeRules.cmake
# (the core folders are the list src/CMakeLists.txt builds bdsmodel from).

# The folders each core folder may include; a core folder not listed here
# may include any core folder.
set(ALLOWED_model model)
set(ALLOWED_layout layout edit model)
# A core folder listed here includes, of the other core folders, only these
# headers: the window geometry uses the core's value types, not its
# operations.
set(ALLOWED_HEADERS_layout edit/Point.h edit/Shapes.h model/Rect.h model/CellSize.h model/PaletteGrid.h model/Translatable.h)
set(ALLOWED_io model io)
set(ALLOWED_edit model io edit)
set(ALLOWED_render model render)
set(ALLOWED_doc model io edit doc)
set(ALLOWED_tool model io edit layout doc tool)
set(ALLOWED_image model io render image)
set(ALLOWED_recovery model io edit doc recovery)
set(ALLOWED_analysis model edit analysis)

# The program folders each program folder may include besides the core; a
# program folder not listed here may include any program folder but app/.
set(PROGRAM_ALLOWED_ui ui)
set(PROGRAM_ALLOWED_sprites sprites)
set(PROGRAM_ALLOWED_canvas canvas ui sprites)
set(PROGRAM_ALLOWED_palette palette ui sprites)
set(PROGRAM_ALLOWED_dialogs dialogs ui)
set(PROGRAM_ALLOWED_overview overview)
set(PROGRAM_ALLOWED_problems problems)
set(PROGRAM_ALLOWED_cli cli)

# Every other folder of src/ is a program folder.
set(CORE_FOLDERS ${CORE})
file(GLOB FOLDERS LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
set(PROGRAM_FOLDERS app canvas palette dialogs cli)
foreach(folder ${FOLDERS})
  if(IS_DIRECTORY ${SRC}/${folder} AND NOT folder IN_LIST CORE_FOLDERS)
    list(APPEND PROGRAM_FOLDERS ${folder})
  endif()
endforeach()

list(REMOVE_DUPLICATES PROGRAM_FOLDERS)

# Whether ${folder}/ may include a header of ${top}/ (a folder of src/);
# sets ${result} to an empty string when it may, else to the reason.
function(check_folder folder top header result)
  set(reason "")
  if(folder IN_LIST CORE_FOLDERS)
    if(DEFINED ALLOWED_${folder})
      set(allowed ${ALLOWED_${folder}})
    else()
      set(allowed ${CORE_FOLDERS})
    endif()
    if(top IN_LIST PROGRAM_FOLDERS)
      set(reason "includes the program header ${header}")
    elseif(top IN_LIST CORE_FOLDERS AND NOT top IN_LIST allowed AND NOT header IN_LIST ALLOWED_HEADERS_${folder})
      set(reason "${folder}/ may not include ${header}")
    elseif(DEFINED ALLOWED_HEADERS_${folder} AND NOT top STREQUAL folder AND NOT header IN_LIST ALLOWED_HEADERS_${folder})
      set(reason "${folder}/ may not include ${header}")
    endif()
  elseif(NOT folder STREQUAL "app" AND top IN_LIST PROGRAM_FOLDERS)
    if(DEFINED PROGRAM_ALLOWED_${folder})
      if(NOT top IN_LIST PROGRAM_ALLOWED_${folder})
        set(reason "${folder}/ may not include ${header}")
      endif()
    elseif(top STREQUAL "app")
      set(reason "${folder}/ may not include ${header}")
    endif()
  endif()
  set(${result} "${reason}" PARENT_SCOPE)
endfunction()

set(FAILURES "")
foreach(folder ${CORE_FOLDERS} ${PROGRAM_FOLDERS})
  if(NOT IS_DIRECTORY ${SRC}/${folder})
    continue()
  endif()
  file(GLOB_RECURSE sources ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
  foreach(source ${sources})
    file(RELATIVE_PATH where ${SRC} ${source})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
      if(folder IN_LIST CORE_FOLDERS AND (header MATCHES "^wx/" OR header MATCHES "^wx\\.h"))
        list(APPEND FAILURES "${where}: includes the toolkit header ${header}")
        continue()
      endif()
      if(line MATCHES "<")
        continue()  # the standard library and the system
      endif()
      string(REGEX MATCH "^[^/]+/" top "${header}")
      string(REPLACE "/" "" top "${top}")
      if(top STREQUAL "")
        continue()  # a header beside the source
      endif()
      check_folder(${folder} "${top}" "${header}" reason)
      if(reason)
        list(APPEND FAILURES "${where}: ${reason}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(FAILURES)
  string(REPLACE ";" "\n" text "${FAILURES}")
  message(FATAL_ERROR "Include rules broken:\n${text}")
endif()
list(JOIN CORE_FOLDERS ", " core)
message(STATUS "Include rules kept (core folders ${core})")
