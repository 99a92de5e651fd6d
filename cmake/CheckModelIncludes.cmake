# cmake -DROOT=<checkout> -DSOURCES=<file listing sources> [-DMODEL_DIRS=<dir>|<dir>...] [-DSTAMP=<file>]
#       -P CheckModelIncludes.cmake
#
# The include rules of a library of the application's models, whose sources
# SOURCES lists (absolute, or relative to ROOT). It fails when a listed
# source, or a header it reaches through includes written from the
# checkout's root ("KWB/...", "DOD/..."),
# - includes a Qt Widgets header by its module path (<QtWidgets/...>, which
#   the compiler would still find through Qt's include root) or a form
#   compiled by uic (ui_*.h); headers named without the module path
#   (<QWidget>) already fail to compile for a target that does not link Qt
#   Widgets;
# - includes a header of the application layer whose source (the same name
#   ending in .cpp) is not listed, that is a header of the views, dialogs and
#   controllers above the models: includes run from them to the models only;
# - or, a file of one of the MODEL_DIRS (folders relative to ROOT, "KWB/..."),
#   includes a header of KWB/ that lies in none of them: a model folder's
#   file includes no view folder's header.
# Each offence is named with the chain of includes that reached it.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT OR NOT SOURCES)
  message(FATAL_ERROR "CheckModelIncludes: ROOT and SOURCES are required")
endif()
file(STRINGS "${SOURCES}" pending)
set(members "")
foreach(source IN LISTS pending)
  if(IS_ABSOLUTE "${source}")
    list(APPEND members "${source}")
  else()
    list(APPEND members "${ROOT}/${source}")
  endif()
endforeach()
set(visited "")
set(offences "")
# Each queue entry is "file|chain".
set(queue "")
foreach(source IN LISTS pending)
  list(APPEND queue "${source}|${source}")
endforeach()
while(queue)
  list(POP_FRONT queue entry)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} path)
  math(EXPR after "${bar} + 1")
  string(SUBSTRING "${entry}" ${after} -1 chain)
  if(path IN_LIST visited)
    continue()
  endif()
  list(APPEND visited "${path}")
  if(IS_ABSOLUTE "${path}")
    set(full "${path}")
  else()
    set(full "${ROOT}/${path}")
  endif()
  if(NOT EXISTS "${full}")
    continue()
  endif()
  file(STRINGS "${full}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    # One test per branch: a failed MATCHES clears the groups of an earlier one.
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"](QtWidgets/[^>\"]*)[>\"]")
      list(APPEND offences "${chain}: #include ${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]((.*/)?ui_[^/>\"]*\\.h)[>\"]")
      list(APPEND offences "${chain}: #include ${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"((KWB|DOD|converter|textlayer|pdfcreator|platform)/[^\"]*)\"")
      set(included "${CMAKE_MATCH_1}")
      if(included MATCHES "^KWB/.*\\.h$")
        string(REGEX REPLACE "\\.h$" ".cpp" own_source "${ROOT}/${included}")
        if(EXISTS "${own_source}" AND NOT own_source IN_LIST members)
          list(APPEND offences "${chain}: #include ${included}, whose source is not a model's")
          continue()
        endif()
      endif()
      list(APPEND queue "${included}|${chain} > ${included}")
    endif()
  endforeach()
endwhile()
string(REPLACE "|" ";" model_dirs "${MODEL_DIRS}")
set(model_files "")
foreach(dir IN LISTS model_dirs)
  file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.hpp" "${ROOT}/${dir}/*.inl"
       "${ROOT}/${dir}/*.cpp")
  list(APPEND model_files ${found})
endforeach()
list(SORT model_files)
foreach(path IN LISTS model_files)
  file(STRINGS "${ROOT}/${path}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"](KWB/[^>\"]*)[>\"]")
      set(included "${CMAKE_MATCH_1}")
      set(inside FALSE)
      foreach(dir IN LISTS model_dirs)
        string(FIND "${included}" "${dir}/" at)
        if(at EQUAL 0)
          set(inside TRUE)
          break()
        endif()
      endforeach()
      if(NOT inside)
        list(APPEND offences "${path}: #include ${included}, a header outside the model folders")
      endif()
    endif()
  endforeach()
endforeach()
if(offences)
  list(JOIN offences "\n  " text)
  message(FATAL_ERROR "A model reaches Qt Widgets or a header above the models:\n  ${text}")
endif()
if(STAMP)
  file(WRITE "${STAMP}" "")
endif()
