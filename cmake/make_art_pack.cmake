# Makes the art pack: the built program tours every toy headless with PACK as
# its picture cache, so that every picture and sound a scene paints at its
# first show is kept there, beside the program, for its first start to read.
#   cmake -DPROGRAM=... -DPACK=... -P make_art_pack.cmake
file(REMOVE_RECURSE ${PACK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=FIDGETBOX_DATA_DIR --unset=FIDGETBOX_CACHE_DIR --unset=DISPLAY
          --unset=WAYLAND_DISPLAY FIDGETBOX_ART_PACK= SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
          ${PROGRAM} --headless --tour --cache-dir ${PACK}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
# Without a pack the game paints what it shows at its first start, as it can:
# a build never fails for it.
if(NOT status EQUAL 0)
  file(REMOVE_RECURSE ${PACK})
  message(WARNING "no art pack: the tour that paints it failed (status ${status}); "
                  "the game will paint its pictures at its first start\n${err}")
endif()
file(MAKE_DIRECTORY ${PACK})
file(TOUCH ${PACK}/made)
