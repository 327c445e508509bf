# SPDX-License-Identifier: MIT
# The browser build (emscripten; scripts/web.sh runs it): the page's program into
# site/ beside the page's own files, and the headless program for node (vantoly-node.js)
# that runs the key-script cases on the host's files.

set(VANTOLY_WEB_DISKETTE "" CACHE PATH "The program diskette folder of a native build")
if(NOT IS_DIRECTORY "${VANTOLY_WEB_DISKETTE}")
  message(FATAL_ERROR "VANTOLY_WEB_DISKETTE must name a native build's diskette folder")
endif()

set(web_site ${CMAKE_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${web_site})

# The umask fix is a file of its own, linked directly: a static library's object that
# nothing calls would be left out.
set(web_umask ${PROJECT_SOURCE_DIR}/src/platform/umask_web.cpp)

# The headless program for node, on the host's own files.
set_target_properties(vantoly PROPERTIES OUTPUT_NAME vantoly-node SUFFIX .js)
target_sources(vantoly PRIVATE ${web_umask})
target_link_options(vantoly PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                    -sEXIT_RUNTIME=1 --pre-js ${PROJECT_SOURCE_DIR}/web/node/environment.js)
set_property(TARGET vantoly APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/node/environment.js)

# The page's program.
add_executable(vantoly_web ${PROJECT_SOURCE_DIR}/src/web_main.cpp ${web_umask})
target_link_libraries(vantoly_web PRIVATE vantoly_core)
set_target_properties(vantoly_web PROPERTIES OUTPUT_NAME vantoly SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${web_site})
target_link_options(vantoly_web PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js -sINVOKE_RUN=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','addRunDependency','removeRunDependency']"
  --preload-file ${VANTOLY_WEB_DISKETTE}@/diskette)
set_property(TARGET vantoly_web APPEND PROPERTY LINK_DEPENDS ${VANTOLY_WEB_DISKETTE}/OVKHELP.HLP)

# The page's own files, copied as they are.
file(GLOB web_page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*.html
     ${PROJECT_SOURCE_DIR}/web/*.js ${PROJECT_SOURCE_DIR}/web/*.css)
set(web_copied)
foreach(source IN LISTS web_page_files)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${web_site}/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} ${web_site}/${name}
                     DEPENDS ${source} VERBATIM)
  list(APPEND web_copied ${web_site}/${name})
endforeach()
add_custom_target(web_page ALL DEPENDS ${web_copied})
