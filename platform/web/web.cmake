# The browser build (emcmake cmake, from ./scripts/web): the engine, the game and platform/web
# compiled by Debian's emscripten into pennyfield.js and pennyfield.wasm. No SDL, no threads, no
# emscripten ports: pictures through stb_image, text through the page's canvas, sound through Web
# Audio, the property lists through the engine's own reader. The header-only libraries come from
# the machine's /usr/include, one folder each (never the whole of it: its C library is not ours).
set(PF_WEB_SYSINC ${CMAKE_BINARY_DIR}/sysinc)
file(MAKE_DIRECTORY ${PF_WEB_SYSINC})
foreach(lib nlohmann stb)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "The browser build needs /usr/include/${lib} (./scripts/setup installs it)")
  endif()
  if(NOT EXISTS ${PF_WEB_SYSINC}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${PF_WEB_SYSINC}/${lib} SYMBOLIC)
  endif()
endforeach()

set(PF_WEB_FLAGS -fexceptions)
add_compile_options(${PF_WEB_FLAGS})
add_compile_definitions(PENNYFIELD_IMAGE_STB PENNYFIELD_TEXT_CANVAS PENNYFIELD_NO_THREADS PENNYFIELD_NO_MPG123)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
list(REMOVE_ITEM ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/render/GLContext.cpp ${CMAKE_SOURCE_DIR}/engine/audio/MixerAudioBackend.cpp)
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(engine SYSTEM PUBLIC ${PF_WEB_SYSINC})

file(GLOB_RECURSE HOSTCOMMON_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/common/*.cpp)
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Classes/*.cpp)
add_library(game STATIC ${GAME_SOURCES} ${HOSTCOMMON_SOURCES})
target_include_directories(game PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/Classes)
target_link_libraries(game PUBLIC engine)
# The screens register their rows of the activity table (and the map and menu themselves) from
# static objects that nothing else names: the program takes the whole game library, or a plain
# archive would leave them out and Play would lead nowhere.
set(PF_WEB_GAME_WHOLE -Wl,--whole-archive $<TARGET_FILE:game> -Wl,--no-whole-archive)
set(PENNYFIELD_GA_TRACKING_ID "UA-00000000-1" CACHE STRING "Analytics tracking id handed to the host at launch")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/Classes/GameApp.cpp APPEND PROPERTY COMPILE_DEFINITIONS PENNYFIELD_GA_TRACKING_ID="${PENNYFIELD_GA_TRACKING_ID}")

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
add_executable(pennyfield ${WEB_SOURCES})
target_link_libraries(pennyfield PRIVATE ${PF_WEB_GAME_WHOLE} game)
target_compile_definitions(pennyfield PRIVATE PENNYFIELD_VERSION="${PROJECT_VERSION}")
# The page (platform/web/index.html with pennyfield-page.js) starts main itself once the first
# data, the fonts and the saved settings are in.
target_link_options(pennyfield PRIVATE ${PF_WEB_FLAGS}
  -sENVIRONMENT=web -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,callMain,UTF8ToString,ccall,cwrap
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_pennyfield_log)
