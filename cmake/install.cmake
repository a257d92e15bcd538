# Installing the game: `cmake --install build --prefix PREFIX` puts keyhole and levelcheck in PREFIX/games, the
# game's data under PREFIX/share/keyhole (where the game looks for it, runtime/data_root.h), and the desktop's
# files where the desktop finds them: the menu entry, icons, AppStream metainfo and man pages. `./dev package`
# makes a .deb of the same (cmake/package.cmake).
include(GNUInstallDirs)

set(KEYHOLE_APP_ID org.keyhole.Keyhole CACHE STRING "Reverse-DNS id of the menu entry and the AppStream component")
set(KEYHOLE_SCREENSHOT_URL "https://keyhole.example.org/screenshots" CACHE STRING
  "Where the screenshots the build makes (share/keyhole/screenshots) are published; AppStream names them there")
# Debian keeps games in games/ (on every user's PATH); the game finds its data from either.
set(KEYHOLE_GAME_BINDIR games CACHE STRING "Where under the prefix keyhole and levelcheck go (games or bin)")
option(KEYHOLE_INSTALL_STRIP "Strip installed binaries of their debug information, which names this machine's paths" ON)
# The levels installed: the folders the level index names (cmake/level_index.cmake).
set(KEYHOLE_INSTALL_LEVEL_FOLDERS ${KEYHOLE_LEVEL_FOLDERS})

set(keyhole_data ${CMAKE_INSTALL_DATADIR}/keyhole)
set(dist ${CMAKE_SOURCE_DIR}/dist)
set(dist_out ${CMAKE_BINARY_DIR}/dist)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The binaries.
if(KEYHOLE_INSTALL_STRIP)
  install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
endif()
install(TARGETS keyhole levelcheck RUNTIME DESTINATION ${KEYHOLE_GAME_BINDIR})

# The data: the art kit, the index and each level's documents, hint pages, art and playthrough, and what the
# build makes (sounds, walkthrough videos).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/art/kit DESTINATION ${keyhole_data}/art FILES_MATCHING PATTERN "*.svg")
install(FILES ${CMAKE_SOURCE_DIR}/levels/index.json DESTINATION ${keyhole_data}/levels)
foreach(folder ${KEYHOLE_INSTALL_LEVEL_FOLDERS})
  get_filename_component(name ${folder} NAME)
  file(GLOB level_files CONFIGURE_DEPENDS ${folder}/level-*.json ${folder}/hints-*.json ${folder}/playthrough.khs)
  install(FILES ${level_files} DESTINATION ${keyhole_data}/levels/${name})
  if(IS_DIRECTORY ${folder}/art)
    install(DIRECTORY ${folder}/art DESTINATION ${keyhole_data}/levels/${name} PATTERN "*.py" EXCLUDE)
  endif()
endforeach()
get_property(keyhole_sound_files GLOBAL PROPERTY KEYHOLE_SOUND_FILES)
install(FILES ${keyhole_sound_files} DESTINATION ${keyhole_data}/sounds)
if(KEYHOLE_VIDEOS)
  # The videos the index names, not whatever an older index left in the build tree.
  set(videos "")
  foreach(button ${KEYHOLE_LEVEL_BUTTONS})
    list(APPEND videos ${CMAKE_BINARY_DIR}/assets/walkthroughs/${KEYHOLE_LEVEL_${button}_WALKTHROUGH})
  endforeach()
  list(REMOVE_DUPLICATES videos)
  install(FILES ${videos} DESTINATION ${keyhole_data}/walkthroughs)
endif()

# Icons: the scalable drawing and PNGs of it at the usual sizes, drawn at build time.
add_executable(keyhole-svgpng ${CMAKE_SOURCE_DIR}/tools/svgpng/svgpng.cpp)
target_link_libraries(keyhole-svgpng PRIVATE PkgConfig::RSVG PkgConfig::CAIRO)
set(icon_pngs "")
foreach(size 16 22 24 32 48 64 128 256 512)
  set(png ${dist_out}/icons/${size}x${size}/keyhole.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dist_out}/icons/${size}x${size}
    COMMAND keyhole-svgpng ${dist}/icons/keyhole.svg ${png} ${size}
    DEPENDS ${dist}/icons/keyhole.svg keyhole-svgpng
    COMMENT "Icon ${size}x${size}"
    VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${dist}/icons/keyhole.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Screenshots for the metainfo, shot headless by the storyboard tool; made again when the levels or the art do.
file(STRINGS ${dist}/screenshots.txt screenshot_lines REGEX "^([a-z_0-9]+:|# caption: )")
set(screenshots "")
set(KEYHOLE_SCREENSHOT_XML "")
set(kind default)
set(caption "")
foreach(line ${screenshot_lines})
  if(line MATCHES "^# caption: (.*)$")
    set(caption "<caption>${CMAKE_MATCH_1}</caption>")
    continue()
  endif()
  string(REGEX MATCH "^[a-z_0-9]+" shot "${line}")
  list(APPEND screenshots ${dist_out}/screenshots/${shot}.png)
  string(APPEND KEYHOLE_SCREENSHOT_XML
    "    <screenshot type=\"${kind}\">${caption}<image>${KEYHOLE_SCREENSHOT_URL}/${shot}.png</image></screenshot>\n")
  set(kind extra)
  set(caption "")
endforeach()
file(GLOB_RECURSE screenshot_inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/art/kit/*.svg ${CMAKE_SOURCE_DIR}/levels/*.json)
foreach(folder ${KEYHOLE_LEVEL_FOLDERS})
  file(GLOB_RECURSE level_inputs CONFIGURE_DEPENDS ${folder}/*.json ${folder}/art/*)
  list(APPEND screenshot_inputs ${level_inputs})
endforeach()
add_custom_command(OUTPUT ${screenshots}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${dist_out}/screenshots
  COMMAND keyhole-storyboard ${dist_out}/screenshots ${dist}/screenshots.txt
  DEPENDS ${dist}/screenshots.txt ${screenshot_inputs}
  COMMENT "Screenshots for the AppStream metainfo"
  VERBATIM)
install(FILES ${screenshots} DESTINATION ${keyhole_data}/screenshots)

# The metainfo names the levels the index holds, each once.
set(titles "")
foreach(button ${KEYHOLE_LEVEL_BUTTONS})
  string(REPLACE "&" "&amp;" title "${KEYHOLE_LEVEL_${button}_TITLE}")
  if(NOT title IN_LIST titles)
    list(APPEND titles "${title}")
  endif()
endforeach()
list(POP_BACK titles last_title)
list(JOIN titles ", " KEYHOLE_LEVEL_TITLES)
if(titles)
  string(APPEND KEYHOLE_LEVEL_TITLES " and ")
endif()
string(APPEND KEYHOLE_LEVEL_TITLES "${last_title}")

# The menu entry, the metainfo and the man pages, with the version from project().
configure_file(${dist}/keyhole.desktop.in ${dist_out}/${KEYHOLE_APP_ID}.desktop @ONLY)
configure_file(${dist}/keyhole.metainfo.xml.in ${dist_out}/${KEYHOLE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${dist_out}/${KEYHOLE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${dist_out}/${KEYHOLE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

find_program(GZIP gzip REQUIRED)
set(man_pages "")
foreach(page keyhole.6 levelcheck.1)
  string(REGEX MATCH "[0-9]$" section ${page})
  if(page STREQUAL "keyhole.6")
    set(make_page ${CMAKE_COMMAND} -DBIN=$<TARGET_FILE:keyhole> -DIN=${dist}/${page}.in -DOUT=${dist_out}/${page}
      -DVERSION=${PROJECT_VERSION} -DDATE=${KEYHOLE_RELEASE_DATE} -P ${dist}/man_page.cmake)
    set(page_deps keyhole ${dist}/man_page.cmake)
  else()
    configure_file(${dist}/${page}.in ${dist_out}/${page}.src @ONLY)
    set(make_page ${CMAKE_COMMAND} -E copy ${dist_out}/${page}.src ${dist_out}/${page})
    set(page_deps ${dist_out}/${page}.src)
  endif()
  add_custom_command(OUTPUT ${dist_out}/${page}.gz
    COMMAND ${make_page}
    COMMAND ${GZIP} -9nf ${dist_out}/${page}
    DEPENDS ${dist}/${page}.in ${page_deps}
    COMMENT "Man page ${page}"
    VERBATIM)
  list(APPEND man_pages ${dist_out}/${page}.gz)
  install(FILES ${dist_out}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

add_custom_target(keyhole_dist ALL DEPENDS ${icon_pngs} ${screenshots} ${man_pages})
