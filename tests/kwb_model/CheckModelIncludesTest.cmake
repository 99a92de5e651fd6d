# cmake -DCHECK=<CheckModelIncludes.cmake> -DWORK=<scratch folder> -P CheckModelIncludesTest.cmake
#
# The include check of kwb_model on small source trees of its own: a tree
# without Qt Widgets whose headers are the models' own passes; a widget
# header by its module path, reached directly or through a header of the
# tree, a uic form, and a header whose source is not among the models' fail
# the check, which names the file and the chain of includes; so does a file
# of a model folder that includes a header of another folder of KWB/.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")

# Writes the files given as name/content pairs under WORK/<tree>, lists
# `sources` in WORK/<tree>.txt, runs the check (with the model folders of
# `model_dirs`, "|"-separated, when set) and returns its exit code and output
# in `code` and `output`.
function(run_check tree sources)
  set(root "${WORK}/${tree}")
  set(files ${ARGN})
  while(files)
    list(POP_FRONT files name content)
    file(WRITE "${root}/${name}" "${content}\n")
  endwhile()
  list(JOIN sources "\n" list_text)
  file(WRITE "${WORK}/${tree}.txt" "${list_text}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DSOURCES=${WORK}/${tree}.txt
                          -DMODEL_DIRS=${model_dirs} -DSTAMP=${WORK}/${tree}.stamp -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(code "${result}" PARENT_SCOPE)
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

set(failures "")
macro(expect_pass tree)
  if(NOT code EQUAL 0)
    list(APPEND failures "${tree}: expected to pass, got ${code}: ${output}")
  elseif(NOT EXISTS "${WORK}/${tree}.stamp")
    list(APPEND failures "${tree}: passed without writing its stamp")
  endif()
endmacro()
macro(expect_refusal tree needle)
  if(code EQUAL 0)
    list(APPEND failures "${tree}: an include against the rules passed the check")
  elseif(EXISTS "${WORK}/${tree}.stamp")
    list(APPEND failures "${tree}: refused but wrote its stamp")
  else()
    string(FIND "${output}" "${needle}" at)
    if(at EQUAL -1)
      list(APPEND failures "${tree}: the message does not name \"${needle}\": ${output}")
    endif()
  endif()
endmacro()

# Model code with Core and Gui headers and headers of its own.
run_check(clean "KWB/Model/Shape.cpp"
  "KWB/Model/Shape.cpp" "#include \"KWB/Model/Shape.h\"\n#include <QImage>"
  "KWB/Model/Shape.h" "#pragma once\n#include \"KWB/Model/Colour.h\"\n#include <QtGui/QColor>\n// <QtWidgets/QWidget> in a comment is no include"
  "KWB/Model/Colour.h" "#pragma once\n#include <QString>")
expect_pass(clean)

# A widget header by its module path in the source itself.
run_check(direct "KWB/Model/Shape.cpp"
  "KWB/Model/Shape.cpp" "#include <QImage>\n#include <QtWidgets/QWidget>")
expect_refusal(direct "KWB/Model/Shape.cpp: #include QtWidgets/QWidget")

# The same, two headers down, with quotes and spaces.
run_check(deep "KWB/Model/Shape.cpp"
  "KWB/Model/Shape.cpp" "#include \"KWB/Model/Shape.h\""
  "KWB/Model/Shape.h" "#pragma once\n  #  include \"KWB/Views/View.h\""
  "KWB/Views/View.h" "#pragma once\n#include \"QtWidgets/qgraphicsitem.h\"")
expect_refusal(deep "KWB/Model/Shape.cpp > KWB/Model/Shape.h > KWB/Views/View.h: #include QtWidgets/qgraphicsitem.h")

# A form compiled by uic.
run_check(form "KWB/Model/Dialog.cpp"
  "KWB/Model/Dialog.cpp" "#include \"ui_ShapeDialog.h\"")
expect_refusal(form "KWB/Model/Dialog.cpp: #include ui_ShapeDialog.h")

# Only the first of two sources is clean: the second is still found.
run_check(second "KWB/Model/A.cpp;KWB/Model/B.cpp"
  "KWB/Model/A.cpp" "#include <QString>"
  "KWB/Model/B.cpp" "#include <QtWidgets/QDialog>")
expect_refusal(second "KWB/Model/B.cpp: #include QtWidgets/QDialog")

# A header of the layer above, whose source is not a model's, even without
# a widget in it; listed with its source it is a model's own.
set(above_files
  "KWB/Model/Shape.cpp" "#include \"KWB/Model/Shape.h\""
  "KWB/Model/Shape.h" "#pragma once\n#include \"KWB/Views/Panel.h\""
  "KWB/Views/Panel.h" "#pragma once\n#include <QString>"
  "KWB/Views/Panel.cpp" "#include \"KWB/Views/Panel.h\"")
run_check(above "KWB/Model/Shape.cpp" ${above_files})
expect_refusal(above "KWB/Model/Shape.cpp > KWB/Model/Shape.h: #include KWB/Views/Panel.h, whose source is not a model's")
run_check(listed "KWB/Model/Shape.cpp;KWB/Views/Panel.cpp" ${above_files})
expect_pass(listed)

# Model folders: a header without a source of its own in a view folder,
# included from a model folder's header that no source reaches, is refused;
# the same header kept in the model folder passes.
set(model_dirs "KWB/Area/Model|KWB/Wrappers")
run_check(folder "KWB/Area/Model/Shape.cpp"
  "KWB/Area/Model/Shape.cpp" "#include \"KWB/Area/Model/Shape.h\"\n#include \"KWB/Wrappers/Page.h\""
  "KWB/Area/Model/Shape.h" "#pragma once\n#include <QString>"
  "KWB/Area/Model/Unused.h" "#pragma once\n#include \"KWB/Area/PanelState.h\""
  "KWB/Area/PanelState.h" "#pragma once\nenum class PanelState { Open };"
  "KWB/Wrappers/Page.h" "#pragma once")
expect_refusal(folder "KWB/Area/Model/Unused.h: #include KWB/Area/PanelState.h, a header outside the model folders")
run_check(folder_clean "KWB/Area/Model/Shape.cpp"
  "KWB/Area/Model/Shape.cpp" "#include \"KWB/Area/Model/Shape.h\"\n#include \"KWB/Wrappers/Page.h\""
  "KWB/Area/Model/Shape.h" "#pragma once\n#include \"KWB/Area/Model/PanelState.h\""
  "KWB/Area/Model/PanelState.h" "#pragma once\nenum class PanelState { Open };"
  "KWB/Area/Panel.cpp" "#include \"KWB/Area/Model/Shape.h\""
  "KWB/Wrappers/Page.h" "#pragma once")
expect_pass(folder_clean)
# A folder whose name only begins like a model folder's is not one.
run_check(prefix "KWB/Area/Model/Shape.cpp"
  "KWB/Area/Model/Shape.cpp" "#include \"KWB/Area/ModelView.h\""
  "KWB/Area/ModelView.h" "#pragma once")
expect_refusal(prefix "KWB/Area/Model/Shape.cpp: #include KWB/Area/ModelView.h, a header outside the model folders")
set(model_dirs "")

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "the include check refuses widget includes, headers above the models and includes out of the model folders, and passes the clean trees")
