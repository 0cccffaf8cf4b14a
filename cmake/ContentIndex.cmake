# Writes CONTENT_DIR/content.index: every file a player needs under the content folder, one
# path a line relative to it, sorted. A package that keeps content where folders cannot be
# walked (Android's APK assets) lists its folders from it.
#   cmake -DCONTENT_DIR=path/to/content -P cmake/ContentIndex.cmake
if(NOT CONTENT_DIR OR NOT IS_DIRECTORY "${CONTENT_DIR}")
  message(FATAL_ERROR "ContentIndex: CONTENT_DIR '${CONTENT_DIR}' is not a folder")
endif()
file(GLOB_RECURSE files RELATIVE "${CONTENT_DIR}" "${CONTENT_DIR}/*")
# The same files the desktop install leaves out: the generators and the format notes.
list(FILTER files EXCLUDE REGEX "^tools/|(^|/)README\\.md$|^content\\.index$")
list(SORT files)
list(JOIN files "\n" text)
file(WRITE "${CONTENT_DIR}/content.index" "${text}\n")
