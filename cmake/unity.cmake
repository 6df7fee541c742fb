# Sources kept out of unity batches (FB_UNITY_BUILD). A batch is one
# translation unit, so the file-local names of its sources meet: two files of
# one target that both define `pi` or `ink` stop the batch, and two helpers
# under one name with different parameters quietly become overloads, so that a
# call may reach the other file's helper. Give file-local helpers names of
# their own; a file that cannot have them yet is listed here, each with the
# names it shares. Paths are relative to the source root.
set(FB_UNITY_KEEP_OUT
  art/meshes.cpp art/pop_meshes.cpp art/sounds.cpp  # pi, as art/canvas.cpp
  ads/admob.cpp  # reset_inactivity_timer(), as ads/ads_manager.cpp
  ads/test_ads.cpp  # white, ink, card_pad, as ads/ads_objects.cpp
  shell/menu_scene.cpp shell/splash_scene.cpp  # ink, candy(), centre, top_left, top_right, as shell/overlay_build.cpp
  bench/toy_frames/alloc_count.cpp  # replaces operator new: a batch that inlines it beside a caller's free() warns of a mismatch
)

if(FB_UNITY_BUILD AND FB_UNITY_KEEP_OUT)
  # Source properties belong to the folder whose CMakeLists adds the source:
  # set the flag in every folder of the build.
  set(fb_folders ${CMAKE_SOURCE_DIR})
  set(fb_walk ${CMAKE_SOURCE_DIR})
  while(fb_walk)
    list(POP_FRONT fb_walk fb_folder)
    get_property(fb_children DIRECTORY ${fb_folder} PROPERTY SUBDIRECTORIES)
    list(APPEND fb_folders ${fb_children})
    list(APPEND fb_walk ${fb_children})
  endwhile()
  set(fb_keep_out)
  foreach(fb_source IN LISTS FB_UNITY_KEEP_OUT)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${fb_source})
      message(WARNING "cmake/unity.cmake keeps ${fb_source} out of unity batches, but it is gone: drop it from the list")
    endif()
    list(APPEND fb_keep_out ${CMAKE_SOURCE_DIR}/${fb_source})
  endforeach()
  set_source_files_properties(${fb_keep_out} DIRECTORY ${fb_folders} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()
