# libFuzzer targets (clang only): -DBRELTA_FUZZ=ON builds one fuzzer per fuzz/*.cpp.
# The program's libraries get coverage instrumentation too, so the fuzzers can find
# their way into them; `make fuzz` configures this in its own build folder.
option(BRELTA_FUZZ "Build the libFuzzer targets in fuzz/" OFF)

if(BRELTA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BRELTA_FUZZ needs clang++ (-DCMAKE_CXX_COMPILER=clang++)")
  endif()

  function(brelta_collect_libraries dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    set(found)
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "STATIC_LIBRARY" AND dir MATCHES "^${PROJECT_SOURCE_DIR}/src/")
        list(APPEND found ${t})
      endif()
    endforeach()
    foreach(d IN LISTS subdirs)
      brelta_collect_libraries(${d} more)
      list(APPEND found ${more})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
  endfunction()

  # The program's own layers (src/*), not the benchmark driver or the tests.
  brelta_collect_libraries(${PROJECT_SOURCE_DIR} libraries)
  foreach(lib IN LISTS libraries)
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                           -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  endforeach()

  add_subdirectory(fuzz)
endif()
