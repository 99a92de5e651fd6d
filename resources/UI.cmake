# The images embedded in the application (resources/UI.qrc): every SVG
# drawing under Icons/ and Images/ is rendered to its PNG form at build time
# by corvanta_svg2png, and rcc compiles both forms into kwb_ui_resources,
# whose object file every program that links kwb takes in whole (a static
# library's resource registration would otherwise be dropped by the linker).
set(CORVANTA_UI_QRC ${CMAKE_CURRENT_SOURCE_DIR}/UI.qrc)
set(CORVANTA_UI_DIR ${CMAKE_CURRENT_BINARY_DIR}/ui)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CORVANTA_UI_QRC})

file(READ ${CORVANTA_UI_QRC} ui_qrc)
string(REGEX MATCHALL "<file>[^<]+</file>" ui_entries "${ui_qrc}")
set(ui_svg_files)
set(ui_png_sources)
set(ui_png_files)
set(ui_qrc_body "")
foreach(entry ${ui_entries})
  string(REGEX REPLACE "<file>([^<]+)</file>" "\\1" name "${entry}")
  if(name MATCHES "\\.svg$")
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name})
      message(FATAL_ERROR "UI.qrc names ${name}, which is not under resources/")
    endif()
    list(APPEND ui_svg_files ${CMAKE_CURRENT_SOURCE_DIR}/${name})
    string(APPEND ui_qrc_body "    <file alias=\"${name}\">${CMAKE_CURRENT_SOURCE_DIR}/${name}</file>\n")
  elseif(name MATCHES "\\.png$")
    string(REGEX REPLACE "\\.png$" ".svg" source "${name}")
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${source})
      message(FATAL_ERROR "UI.qrc names ${name}, whose drawing ${source} is not under resources/")
    endif()
    list(APPEND ui_png_sources ${source})
    list(APPEND ui_png_files ${CORVANTA_UI_DIR}/${name})
    string(APPEND ui_qrc_body "    <file alias=\"${name}\">${CORVANTA_UI_DIR}/${name}</file>\n")
  else()
    message(FATAL_ERROR "UI.qrc names ${name}: only .svg drawings and their .png forms are embedded")
  endif()
endforeach()
list(TRANSFORM ui_png_sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE ui_png_source_files)

# The resource file rcc reads, naming the files where they are; rewritten
# only when its text changes.
set(ui_qrc_generated ${CMAKE_CURRENT_BINARY_DIR}/UI.qrc)
file(CONFIGURE OUTPUT ${ui_qrc_generated}
  CONTENT "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n${ui_qrc_body}</qresource>\n</RCC>\n")

add_executable(corvanta_svg2png svg2png/Svg2Png.cpp)
target_link_libraries(corvanta_svg2png PRIVATE Qt5::Gui Qt5::Svg)
target_compile_options(corvanta_svg2png PRIVATE ${CORVANTA_WARNINGS})
# Qt's offscreen plugin never frees its screen; the leak checker of the
# sanitizer build would fail the build step for it.
add_custom_command(OUTPUT ${ui_png_files}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:corvanta_svg2png> ${CMAKE_CURRENT_SOURCE_DIR} ${CORVANTA_UI_DIR} ${ui_png_sources}
  DEPENDS corvanta_svg2png ${ui_png_source_files}
  COMMENT "Rendering the PNG forms of the interface images")

set(ui_rcc_output ${CMAKE_CURRENT_BINARY_DIR}/qrc_UI.cpp)
add_custom_command(OUTPUT ${ui_rcc_output}
  COMMAND Qt5::rcc --name corvanta_ui --output ${ui_rcc_output} ${ui_qrc_generated}
  DEPENDS ${ui_qrc_generated} ${ui_svg_files} ${ui_png_files}
  COMMENT "Embedding the interface images")
add_library(kwb_ui_resources OBJECT ${ui_rcc_output})
target_link_libraries(kwb_ui_resources PRIVATE Qt5::Core)
target_link_libraries(kwb INTERFACE kwb_ui_resources $<TARGET_OBJECTS:kwb_ui_resources>)
