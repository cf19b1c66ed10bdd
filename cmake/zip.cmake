# cmake -DOUTPUT=x.zip -DFOLDER=name -DEPOCH=seconds -DFILES="a;b" -P zip.cmake:
# a zip of the files under FOLDER/ that is the same to the byte for the same
# files: sorted, read-only for all but the owner (programs executable), each
# dated EPOCH (in UTC, as zip keeps local times), and without the extra
# fields that hold the Unix owner and exact times.
get_filename_component(output ${OUTPUT} ABSOLUTE)
get_filename_component(stage ${output} DIRECTORY)
set(stage ${stage}/zip-stage)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/${FOLDER})
set(entries)
foreach(file IN LISTS FILES)
  get_filename_component(name ${file} NAME)
  set(permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  if(name MATCHES "\\.exe$")
    list(APPEND permissions OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
  endif()
  file(COPY_FILE ${file} ${stage}/${FOLDER}/${name})
  file(CHMOD ${stage}/${FOLDER}/${name} PERMISSIONS ${permissions})
  list(APPEND entries ${FOLDER}/${name})
endforeach()
list(SORT entries)
execute_process(COMMAND touch --no-dereference --date=@${EPOCH} ${entries}
                WORKING_DIRECTORY ${stage} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${output})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -X -D -q -9 ${output} ${entries}
                WORKING_DIRECTORY ${stage} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${stage})
