# The level index (levels/index.json) read at configure time: every build step and test that iterates the levels
# takes its list from here, so adding a level is its folder and one line of the index.
#
# keyhole_read_level_index(INDEX_FILE) sets, in the caller's scope:
#   KEYHOLE_LEVEL_BUTTONS   the buttons, in the index's order
#   KEYHOLE_LEVEL_FOLDERS   the distinct level folders (absolute), in the index's order
#   KEYHOLE_LEVEL_DOCUMENTS the distinct level documents (absolute), in the index's order
#   KEYHOLE_LEVEL_<B>_FOLDER, _DOCUMENT, _TITLE, _MUSIC, _WALKTHROUGH for each button B
# The index is a configure dependency: editing it configures again.
function(keyhole_read_level_index index_file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${index_file})
  file(READ ${index_file} index_text)
  get_filename_component(index_dir ${index_file} DIRECTORY)
  string(JSON count ERROR_VARIABLE err LENGTH "${index_text}" levels)
  if(err)
    message(FATAL_ERROR "${index_file}: no \"levels\" list (${err})")
  endif()
  set(buttons "")
  set(folders "")
  set(documents "")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON button GET "${index_text}" levels ${i} button)
    foreach(field folder document title music walkthrough)
      string(JSON value ERROR_VARIABLE err GET "${index_text}" levels ${i} ${field})
      if(err)
        message(FATAL_ERROR "${index_file}: level ${i} (button ${button}) has no \"${field}\"")
      endif()
      string(TOUPPER ${field} key)
      set(KEYHOLE_LEVEL_${button}_${key} "${value}" PARENT_SCOPE)
      set(${field} "${value}")
    endforeach()
    list(APPEND buttons ${button})
    list(APPEND folders ${index_dir}/${folder})
    list(APPEND documents ${index_dir}/${folder}/${document})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  list(REMOVE_DUPLICATES documents)
  set(KEYHOLE_LEVEL_BUTTONS ${buttons} PARENT_SCOPE)
  set(KEYHOLE_LEVEL_FOLDERS ${folders} PARENT_SCOPE)
  set(KEYHOLE_LEVEL_DOCUMENTS ${documents} PARENT_SCOPE)
endfunction()
