# Run by CPack's External generator in the staging folder's stead: writes
# SHA256SUMS for the staged files and a zip whose bytes depend on nothing but
# them. Entries come in a fixed order, all dated SOURCE_DATE_EPOCH (or else
# the last commit), in UTC, with no owner, group or extended time fields and
# fixed permissions. Beside the zip, dist/SHA256SUMS holds the zip's sum.
set(stage ${CPACK_TEMPORARY_DIRECTORY})

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C ${CPACK_KWIRLAX_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed OR epoch STREQUAL "")
    set(epoch 315532800)  # not a clone
  endif()
endif()
if(epoch LESS 315532800)
  set(epoch 315532800)  # 1980-01-01, the earliest time a zip entry holds
endif()
# A zip keeps times to 2 seconds, and zip would round an odd second up.
math(EXPR epoch "${epoch} - ${epoch} % 2")

set(sums "")
foreach(entry IN LISTS CPACK_KWIRLAX_ENTRIES)
  if(entry STREQUAL "SHA256SUMS")
    continue()
  endif()
  file(SHA256 "${stage}/${entry}" sum)
  string(APPEND sums "${sum}  ${entry}\n")
endforeach()
file(WRITE ${stage}/SHA256SUMS "${sums}")

foreach(entry IN LISTS CPACK_KWIRLAX_ENTRIES)
  file(CHMOD "${stage}/${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND touch -d @${epoch} "${stage}/${entry}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

get_filename_component(zip_dir ${CPACK_KWIRLAX_ZIP} DIRECTORY)
get_filename_component(zip_name ${CPACK_KWIRLAX_ZIP} NAME)
file(MAKE_DIRECTORY ${zip_dir})
file(REMOVE ${CPACK_KWIRLAX_ZIP})  # zip would add to an old one
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -X -D -q -9 ${CPACK_KWIRLAX_ZIP} ${CPACK_KWIRLAX_ENTRIES}
  WORKING_DIRECTORY ${stage}
  COMMAND_ERROR_IS_FATAL ANY)
file(SHA256 ${CPACK_KWIRLAX_ZIP} sum)
file(WRITE ${zip_dir}/SHA256SUMS "${sum}  ${zip_name}\n")
message(STATUS "Release: ${CPACK_KWIRLAX_ZIP}")
