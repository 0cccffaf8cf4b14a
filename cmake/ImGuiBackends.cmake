# Dear ImGui's SDL2 and OpenGL 3 backends ship as sources in Debian's libimgui-dev, not in its
# library: the UI module compiles them from the package's folders, found here at configure time.
set(IMGUI_BACKEND_SOURCE_DIR /usr/share/doc/libimgui-dev/examples/backends
    CACHE PATH "Folder holding Dear ImGui's imgui_impl_sdl.cpp and imgui_impl_opengl3.cpp")
find_path(IMGUI_BACKEND_INCLUDE_DIR imgui_impl_sdl.h
          HINTS ${IMGUI_INCLUDE_DIRS} PATH_SUFFIXES backends imgui/backends)

set(IMGUI_BACKEND_SOURCES)
foreach(name imgui_impl_sdl.cpp imgui_impl_opengl3.cpp)
  set(file ${IMGUI_BACKEND_SOURCE_DIR}/${name})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "Dear ImGui backend source ${file} is missing: install libimgui-dev "
                        "(scripts/setup does), or point IMGUI_BACKEND_SOURCE_DIR at the folder that holds ${name}")
  endif()
  list(APPEND IMGUI_BACKEND_SOURCES ${file})
endforeach()
foreach(name imgui_impl_sdl.h imgui_impl_opengl3.h)
  if(NOT IMGUI_BACKEND_INCLUDE_DIR OR NOT EXISTS ${IMGUI_BACKEND_INCLUDE_DIR}/${name})
    message(FATAL_ERROR "Dear ImGui backend header ${name} is missing (looked in ${IMGUI_INCLUDE_DIRS}/backends): "
                        "install libimgui-dev (scripts/setup does), or set IMGUI_BACKEND_INCLUDE_DIR")
  endif()
endforeach()

# Adds the backends to a target; our renderer is OpenGL ES 3 on every platform ("#version 300 es").
function(island_add_imgui_backends target)
  target_sources(${target} PRIVATE ${IMGUI_BACKEND_SOURCES})
  target_include_directories(${target} SYSTEM PRIVATE ${IMGUI_BACKEND_INCLUDE_DIR})
  target_compile_definitions(${target} PRIVATE IMGUI_IMPL_OPENGL_ES3)
endfunction()
