# The browser build: the game compiled to WebAssembly against the wasm builds of Bullet, SDL2 and
# FreeType that tools/web/setup makes from Debian's source packages (cached outside the clone), with
# emscripten's own OpenAL and WebGL2. Makes sleighride.js, .wasm, .data (the content and the font,
# preloaded) and the game's page beside them; no tests, benchmarks or tools.
if(DEFINED ENV{SLEIGH_WEB_CACHE} AND NOT "$ENV{SLEIGH_WEB_CACHE}" STREQUAL "")
  set(SLEIGH_WEB_CACHE "$ENV{SLEIGH_WEB_CACHE}")
elseif(EXISTS /var/cache/sleighride-web/wasm/lib/libSDL2.a)
  set(SLEIGH_WEB_CACHE /var/cache/sleighride-web)
else()
  set(SLEIGH_WEB_CACHE "$ENV{HOME}/.cache/sleighride-web")
endif()
set(WASM_PREFIX "${SLEIGH_WEB_CACHE}/wasm")
foreach(lib IN ITEMS libBulletDynamics.a libBulletCollision.a libLinearMath.a libSDL2.a libfreetype.a)
  if(NOT EXISTS "${WASM_PREFIX}/lib/${lib}")
    message(FATAL_ERROR "${WASM_PREFIX}/lib/${lib} is missing: run tools/web/setup first")
  endif()
endforeach()

# The toolchain's sysroot holds no Debian headers: the header-only ones are copied beside the build.
set(WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
file(COPY /usr/include/nlohmann DESTINATION "${WEB_INCLUDE}")
file(COPY /usr/include/stb/stb_image_write.h DESTINATION "${WEB_INCLUDE}/stb")
set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)

add_compile_options(-fexceptions)
add_link_options(-fexceptions)
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include")

set(BULLET_INCLUDE_DIRS "${WASM_PREFIX}/include/bullet")
set(BULLET_LIBRARIES "${WASM_PREFIX}/lib/libBulletDynamics.a" "${WASM_PREFIX}/lib/libBulletCollision.a"
                     "${WASM_PREFIX}/lib/libLinearMath.a")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${WEB_INCLUDE}")
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${WASM_PREFIX}/lib/libSDL2.a"
                                            INTERFACE_INCLUDE_DIRECTORIES "${WASM_PREFIX}/include")
add_library(Freetype::Freetype STATIC IMPORTED)
set_target_properties(Freetype::Freetype PROPERTIES IMPORTED_LOCATION "${WASM_PREFIX}/lib/libfreetype.a"
                                                    INTERFACE_INCLUDE_DIRECTORIES "${WASM_PREFIX}/include/freetype2")
add_library(OpenGL::GL INTERFACE IMPORTED)
target_link_options(OpenGL::GL INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)
set(STB_INCLUDE_DIR "${WEB_INCLUDE}/stb")
# Paths inside the preloaded file system.
set(SLEIGH_CONTENT_DIR /content)
set(SLEIGH_FONT /fonts/DejaVuSans.ttf)

set(WEB_PAGE_FILES index.html sleighride.webmanifest sw.js icon.svg)

# The program as sleighride.js (a link to .html would use the toolchain's page and minifier), the
# content preloaded into sleighride.data, and the page's own files copied beside them.
function(sleigh_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=0
    -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']" -sINVOKE_RUN=0
    "-sEXPORTED_FUNCTIONS=['_main','_sleigh_page_hidden']"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${WEB_FONT}@${SLEIGH_FONT}")
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${content_files})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR} -P "${CMAKE_SOURCE_DIR}/web/WriteSizes.cmake")
  set(copied)
  foreach(file IN LISTS WEB_PAGE_FILES)
    add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/${file}"
      COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/${file}" "${CMAKE_BINARY_DIR}/${file}"
      DEPENDS "${CMAKE_SOURCE_DIR}/web/${file}")
    list(APPEND copied "${CMAKE_BINARY_DIR}/${file}")
  endforeach()
  add_custom_target(web_page ALL DEPENDS ${copied})
endfunction()

# The same program for Node.js, headless only, on the machine's own files: checks that the wasm build
# plays a run (or a native recording) as the native one does, without a browser:
#   node --no-experimental-fetch build-web/sleighride-node.js --headless --content content ...
function(sleigh_node_program target)
  add_executable(${target}-node src/app/main.cpp)
  target_link_libraries(${target}-node PRIVATE sleigh_app)
  set_target_properties(${target}-node PROPERTIES SUFFIX ".js")
  target_link_options(${target}-node PRIVATE -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=node
    -sNODERAWFS=1 -sEXIT_RUNTIME=1)
endfunction()
