# cmake -DCXX=<compiler> -DINCLUDES=<dirs joined by |> -DWORK=<scratch folder> -P IncludePathTest.cmake
#
# Compiles one line against the include path of kwb_model: a Qt Gui header
# compiles (so the path is the real one), a Qt Widgets header named as code
# names it (<QWidget>, <QDialog>) does not.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
string(REPLACE "|" ";" dirs "${INCLUDES}")
set(flags -std=c++17 -fPIC -fsyntax-only)
foreach(dir IN LISTS dirs)
  if(dir)
    list(APPEND flags "-I${dir}")
  endif()
endforeach()

function(compile name text)
  file(WRITE "${WORK}/${name}.cpp" "${text}\n")
  execute_process(COMMAND ${CXX} ${flags} "${WORK}/${name}.cpp" RESULT_VARIABLE result
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(code "${result}" PARENT_SCOPE)
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

set(failures "")
compile(gui "#include <QImage>\n#include <QColor>\n#include <QPrinter>\nint main() { QImage image(1, 1, QImage::Format_ARGB32); return image.isNull() && QPrinter::Portrait == 0; }")
if(NOT code EQUAL 0)
  list(APPEND failures "a Qt Gui header does not compile on the model's path: ${output}")
endif()
foreach(header QWidget QDialog QGraphicsItem QApplication)
  compile(${header} "#include <${header}>")
  if(code EQUAL 0)
    list(APPEND failures "<${header}> compiles on the model's include path")
  elseif(NOT output MATCHES "${header}: No such file or directory")
    list(APPEND failures "<${header}> fails for another reason than its absence: ${output}")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "the model's include path holds Qt Gui and no Qt Widgets header")
