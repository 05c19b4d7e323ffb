# The training run of a profile-guided build: the instrumented kits of the training build check
# generated files of both kits, comma-separated and fixed-length, clean and with faulty records,
# so that the optimised build lays out its code for the paths that such runs take.
#   cmake -DBUILD=<training build folder> -DWORK=<folder> -P train_profile.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB reference_files ${BUILD}/refdata/*)
file(COPY ${reference_files} DESTINATION ${WORK})

# format, share of faulty records, records, layout switch
set(cases "csv,0,100000," "csv,5,100000," "fixed,5,20000,-tf")
foreach(kit 71062 71052)
  foreach(case IN LISTS cases)
    string(REPLACE "," ";" fields "${case}")
    list(GET fields 0 format)
    list(GET fields 1 faulty)
    list(GET fields 2 records)
    list(GET fields 3 layout)
    execute_process(
      COMMAND ${BUILD}/tools/gen_records --kit ${kit} --records ${records} --format ${format}
              --faulty ${faulty} --seed 7 --refdata ${WORK}
      OUTPUT_FILE ${WORK}/data.txt RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "gen_records failed for ${kit} ${case}: ${status}")
    endif()
    # A kit exits with 1 without errors and 0 with them; either is a finished run.
    execute_process(COMMAND ${BUILD}/${kit} data.txt ${layout} -q -e0
                    WORKING_DIRECTORY ${WORK} OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE status)
    if(NOT status MATCHES "^[01]$")
      message(FATAL_ERROR "${kit} ${case} ended with ${status}")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE ${WORK})
