# Runs a kit on a shipped example file in a fresh folder beside the shipped reference data,
# then shows the error report and the run information the kit left there.
#   cmake -DKIT=<program> -DKIT_ID=<id> -DEXAMPLE=<data file> -DREFDATA=<folder> -DWORK=<folder> -P run_example.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB reference_files ${REFDATA}/*)
file(COPY ${reference_files} ${EXAMPLE} DESTINATION ${WORK})
get_filename_component(data_name ${EXAMPLE} NAME)

message("== ${KIT_ID} ${data_name}  (in ${WORK})")
execute_process(COMMAND ${KIT} ${data_name} -x WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status)
file(READ ${WORK}/${KIT_ID}.err report)
file(READ ${WORK}/${KIT_ID}.INF run_info)
message("\n== ${KIT_ID}.err\n${report}")
message("== ${KIT_ID}.INF\n${run_info}")
if(status EQUAL 1)
  message("== exit status 1: no errors found")
elseif(status EQUAL 0)
  message("== exit status 0: errors found (see ${KIT_ID}.err)")
else()
  message(FATAL_ERROR "== exit status ${status}: the run could not complete")
endif()
