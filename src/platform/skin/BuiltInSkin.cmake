# The program's built-in skin: resources/skin packed by vek_skinbuilder (tools/) into one stored skin, then
# compiled into the platform library as the Qt resource ":/skin/builtin.vekskin". Both steps rerun only when a
# skin source or the tool changes.
set(skin_sources_dir "${CMAKE_SOURCE_DIR}/resources/skin")
file(GLOB skin_sources CONFIGURE_DEPENDS "${skin_sources_dir}/*.ini" "${skin_sources_dir}/*.png")

set(skin_stored "${CMAKE_CURRENT_BINARY_DIR}/builtin.vekskin")
add_custom_command(OUTPUT "${skin_stored}"
  COMMAND vek_skinbuilder "${skin_sources_dir}" skin.ini "${skin_stored}"
  DEPENDS vek_skinbuilder ${skin_sources}
  COMMENT "Packing the built-in skin"
  VERBATIM)

set(skin_qrc "${CMAKE_CURRENT_BINARY_DIR}/vek_builtin_skin.qrc")
file(CONFIGURE OUTPUT "${skin_qrc}" CONTENT
  "<RCC><qresource prefix=\"/skin\"><file alias=\"builtin.vekskin\">${skin_stored}</file></qresource></RCC>\n")

set(skin_rcc "${CMAKE_CURRENT_BINARY_DIR}/qrc_vek_builtin_skin.cpp")
add_custom_command(OUTPUT "${skin_rcc}"
  COMMAND Qt6::rcc --name vek_builtin_skin --no-compress --output "${skin_rcc}" "${skin_qrc}"
  DEPENDS "${skin_qrc}" "${skin_stored}"
  COMMENT "Compiling the built-in skin resource"
  VERBATIM)
set_source_files_properties("${skin_rcc}" PROPERTIES SKIP_AUTOGEN ON SKIP_PRECOMPILE_HEADERS ON)
target_sources(platform PRIVATE "${skin_rcc}")
