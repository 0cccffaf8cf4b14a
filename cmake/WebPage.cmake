# The browser build's page: build/web/island.html with island.js, island.wasm and island.data
# (the content folder, as the desktop install takes it, and the UI's fonts from Debian's
# fonts-dejavu-core), on our own page (web/shell.html).
set_target_properties(island PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(island PRIVATE engine_web)

set(web_fonts /usr/share/fonts/truetype/dejavu)
foreach(face DejaVuSans DejaVuSans-Bold)
  if(NOT EXISTS ${web_fonts}/${face}.ttf)
    message(FATAL_ERROR "${web_fonts}/${face}.ttf is missing: install fonts-dejavu-core (scripts/setup does)")
  endif()
endforeach()
set(web_shell ${PROJECT_SOURCE_DIR}/web/shell.html)
target_link_options(island PRIVATE
  --shell-file ${web_shell}
  "SHELL:-s MINIFY_HTML=0"  # Debian's HTML minifier fails under another Node
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s EXPORTED_FUNCTIONS=_main,_malloc,_free"
  # SDL's Web Audio callback calls dynCall, which this Emscripten no longer includes by itself
  # (named in a file: a '$' does not survive the build tool's shell).
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library-functions.json"
  -lidbfs.js
  "SHELL:--exclude-file */content/tools"
  "SHELL:--exclude-file */README.md"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${web_fonts}/DejaVuSans.ttf@/content/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${web_fonts}/DejaVuSans-Bold.ttf@/content/fonts/DejaVuSans-Bold.ttf")
# The page is linked again when its shell or any content file changes.
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
set_property(TARGET island APPEND PROPERTY LINK_DEPENDS ${web_shell} ${web_content})
