# Each layer's library has an include root of its own, in the build folder, that
# holds one link: NAME -> src/NAME. A target sees "NAME/file.h" only for the
# layers it links, so an include up the layers fails to compile. A layer's root
# is PUBLIC (its headers are its interface) and reaches its users through
# target_link_libraries, which each layer declares PUBLIC for the layers below.
set(BRELTA_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

# brelta_layer(TARGET NAME): TARGET's own include root, for src/NAME.
function(brelta_layer target name)
  set(root ${BRELTA_INCLUDE_ROOTS}/${name})
  file(MAKE_DIRECTORY ${root})
  if(NOT IS_SYMLINK ${root}/${name})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${name} ${root}/${name} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
