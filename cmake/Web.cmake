# The browser build (emcmake cmake, scripts/web): the libraries are the ones scripts/web-deps
# built with Emscripten from Debian's sources, under the same target names pkg-config gives
# natively, so the modules link them unchanged.
set(ISLAND_WEB_DEPS ${PROJECT_SOURCE_DIR}/build/web-deps/install
    CACHE PATH "Where scripts/web-deps installed the browser build's libraries")
if(NOT EXISTS ${ISLAND_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "${ISLAND_WEB_DEPS} holds no browser build of SDL2: run scripts/web-deps "
                      "(scripts/web does), or set ISLAND_WEB_DEPS")
endif()

# island_web_library(TARGET INCLUDE_DIR LIB... [LINK_OPTIONS flag...]): an imported interface
# target.
function(island_web_library target include)
  cmake_parse_arguments(W "" "" "LINK_OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${W_UNPARSED_ARGUMENTS})
    set(file ${ISLAND_WEB_DEPS}/lib/lib${lib}.a)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${file} is missing: run scripts/web-deps")
    endif()
    list(APPEND libs ${file})
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${include}"
                                             INTERFACE_LINK_LIBRARIES "${libs}")
  if(W_LINK_OPTIONS)
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_OPTIONS "${W_LINK_OPTIONS}")
  endif()
endfunction()

set(web_include ${ISLAND_WEB_DEPS}/include)
island_web_library(PkgConfig::SDL2 ${web_include}/SDL2 SDL2)
# WebGL 2 is OpenGL ES 3.0; the context comes from SDL, so there is no EGL of our own to link.
island_web_library(PkgConfig::GLES ${web_include} LINK_OPTIONS "SHELL:-s USE_WEBGL2=1"
                   "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2")
island_web_library(PkgConfig::EGL ${web_include})
island_web_library(PkgConfig::BULLET ${web_include}/bullet BulletDynamics BulletCollision LinearMath)
island_web_library(PkgConfig::SQLITE ${web_include} sqlite3)
island_web_library(PkgConfig::IMGUI ${web_include}/imgui imgui stb)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_include})
# stb's headers sit beside nlohmann's, as stb/ under the include folder.
set_property(TARGET PkgConfig::IMGUI APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${web_include})

# Dear ImGui's backends, as natively, from the source package's folder (cmake/ImGuiBackends.cmake).
set(IMGUI_BACKEND_SOURCE_DIR ${ISLAND_WEB_DEPS}/share/imgui/backends CACHE PATH "" FORCE)
set(IMGUI_BACKEND_INCLUDE_DIR ${web_include}/imgui/backends CACHE PATH "" FORCE)
set(IMGUI_INCLUDE_DIRS ${web_include}/imgui)

# The game throws and catches (content errors, bad scripts): with the browser's own exceptions.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Emscripten's clang takes the routines only through the coroutine TS (engine/core/Coroutine.h)
# and warns about it in every file that has one.
add_compile_options(-Wno-deprecated-experimental-coroutine)
