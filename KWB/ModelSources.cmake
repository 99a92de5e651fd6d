# The folders of kwb_model, the application's models (the document wrappers,
# options, utilities, annotation and form-field models, the conversion and
# spreadsheet models, tokens, ...): none of it a widget. An area of KWB/
# that holds models and views keeps its models in its sub-folder Model
# (KWB/Model for the files of KWB/ itself, KWB/<Area>/Model for an area);
# the areas that hold models only are listed whole. Every source in these
# folders belongs to kwb_model, every other source of KWB/ to kwb. Paths are
# relative to KWB/. The build checks that no file of these folders reaches a
# Qt Widgets header or includes a header of another folder of KWB/
# (KWB/CMakeLists.txt): includes run from the views to the models only.
set(KWB_MODEL_AREAS ModeManager Wrappers)
file(GLOB KWB_MODEL_DIRS CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_LIST_DIR}
     ${CMAKE_CURRENT_LIST_DIR}/Model ${CMAKE_CURRENT_LIST_DIR}/*/Model)
list(APPEND KWB_MODEL_DIRS ${KWB_MODEL_AREAS})
list(SORT KWB_MODEL_DIRS)
