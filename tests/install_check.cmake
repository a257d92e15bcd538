# Installs the build into a fresh prefix and checks it: the game, its data for every level the index names, the
# desktop's files, no path of the source or build tree in any installed file, and the installed game starting
# from another folder. cmake -DBUILD=.. -DSOURCE=.. -DPREFIX=.. -DGAME_BINDIR=games -P install_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(expected ${GAME_BINDIR}/keyhole ${GAME_BINDIR}/levelcheck share/keyhole/levels/index.json share/keyhole/art/kit/panel_small.svg
  share/keyhole/sounds/button.wav share/icons/hicolor/scalable/apps/keyhole.svg share/man/man6/keyhole.6.gz
  share/man/man1/levelcheck.1.gz)
foreach(size 16 22 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/keyhole.png)
endforeach()
file(GLOB desktop RELATIVE ${PREFIX} ${PREFIX}/share/applications/*.desktop)
file(GLOB metainfo RELATIVE ${PREFIX} ${PREFIX}/share/metainfo/*.metainfo.xml)
if(NOT desktop OR NOT metainfo)
  message(FATAL_ERROR "no menu entry or no metainfo installed")
endif()
# Every level the index names, with its hint pages and playthrough.
file(READ ${SOURCE}/levels/index.json index)
string(JSON count LENGTH "${index}" levels)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON folder GET "${index}" levels ${i} folder)
  string(JSON document GET "${index}" levels ${i} document)
  list(APPEND expected share/keyhole/levels/${folder}/${document} share/keyhole/levels/${folder}/playthrough.khs)
  file(GLOB hints RELATIVE ${SOURCE}/levels/${folder} ${SOURCE}/levels/${folder}/hints-*.json)
  foreach(h ${hints})
    list(APPEND expected share/keyhole/levels/${folder}/${h})
  endforeach()
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

foreach(tree ${SOURCE} ${BUILD})
  execute_process(COMMAND grep -rlF ${tree} ${PREFIX} OUTPUT_VARIABLE holders)
  if(holders)
    message(FATAL_ERROR "installed files name ${tree}:\n${holders}")
  endif()
endforeach()

# The installed game plays from a folder outside both trees, with nothing of the build to find.
execute_process(COMMAND sh -c "printf 'wait 3300\\ntap play_btnm\\nwait 100\\ndump\\n' | '${PREFIX}/${GAME_BINDIR}/keyhole' --headless --data '${PREFIX}/../data'"
  WORKING_DIRECTORY ${PREFIX}/.. OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"page\":\"level\"")
  message(FATAL_ERROR "the installed game did not reach the level select page (${rc}):\n${out}\n${err}")
endif()
file(REMOVE_RECURSE ${PREFIX} ${PREFIX}/../data)
