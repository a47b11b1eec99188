# Application resources: tallis_add_resources(<target> <description> [NAME=VALUE ...]) compiles
# the resource description (relative to the calling folder) with tallis-rc when the target is
# built, into ${CMAKE_BINARY_DIR}/generated/<target>_resources.cpp, and adds that file to the
# target: its data lands in the executable's "tallis_resources" section, which BAppFileInfo
# reads. Call it from the folder that creates the target.
#
# The description may name ${TALLIS_APP_NAME}, ${TALLIS_APP_SIGNATURE}, ${TALLIS_DOC_MIME_TYPE},
# ${TALLIS_VERSION_MAJOR}, ${TALLIS_VERSION_MIDDLE} and ${TALLIS_VERSION_MINOR} (the project's
# version), and whatever NAME=VALUE pairs the call adds.
set(TALLIS_RESOURCE_DEFINITIONS
    -D TALLIS_APP_NAME=${TALLIS_APP_NAME}
    -D TALLIS_APP_SIGNATURE=${TALLIS_APP_SIGNATURE}
    -D TALLIS_DOC_MIME_TYPE=${TALLIS_DOC_MIME_TYPE}
    -D TALLIS_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
    -D TALLIS_VERSION_MIDDLE=${PROJECT_VERSION_MINOR}
    -D TALLIS_VERSION_MINOR=${PROJECT_VERSION_PATCH})

function(tallis_add_resources target description)
    get_filename_component(source ${description} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set(output ${CMAKE_BINARY_DIR}/generated/${target}_resources.cpp)
    set(definitions ${TALLIS_RESOURCE_DEFINITIONS})
    foreach(pair ${ARGN})
        list(APPEND definitions -D ${pair})
    endforeach()
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
        COMMAND tallis-rc ${definitions} ${source} -o ${output}
        DEPENDS tallis-rc ${source}
        COMMENT "Compiling the resources of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
endfunction()
