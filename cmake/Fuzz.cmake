# libFuzzer targets (clang only): -DBRELTA_FUZZ=ON builds one fuzzer per fuzz/*.cpp.
# The program's libraries get coverage instrumentation too, so the fuzzers can find
# their way into them; `make fuzz` configures this in its own build folder.
option(BRELTA_FUZZ "Build the libFuzzer targets in fuzz/" OFF)

if(BRELTA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BRELTA_FUZZ needs clang++ (-DCMAKE_CXX_COMPILER=clang++)")
  endif()

  # Every target of one type below a folder, with the folder it is made in.
  function(brelta_collect_targets dir type out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    set(found)
    foreach(t IN LISTS targets)
      get_target_property(kind ${t} TYPE)
      if(kind STREQUAL type)
        list(APPEND found "${t}@${dir}")
      endif()
    endforeach()
    foreach(d IN LISTS subdirs)
      brelta_collect_targets(${d} ${type} more)
      list(APPEND found ${more})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
  endfunction()

  # The program's own layers (src/*), not the benchmark driver or the tests.
  brelta_collect_targets(${PROJECT_SOURCE_DIR} STATIC_LIBRARY libraries)
  foreach(entry IN LISTS libraries)
    string(REPLACE "@" ";" parts "${entry}")
    list(GET parts 0 lib)
    list(GET parts 1 dir)
    if(dir MATCHES "^${PROJECT_SOURCE_DIR}/src/")
      target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                             -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    endif()
  endforeach()
  # The program, tests and tools link those libraries, so they need the runtimes too.
  brelta_collect_targets(${PROJECT_SOURCE_DIR} EXECUTABLE executables)
  foreach(entry IN LISTS executables)
    string(REPLACE "@" ";" parts "${entry}")
    list(GET parts 0 exe)
    target_link_options(${exe} PRIVATE -fsanitize=address,undefined)
  endforeach()

  add_subdirectory(fuzz)
elseif(BUILD_TESTING)
  # Without libFuzzer the suite replays each target's corpus (fuzz/CMakeLists.txt).
  add_subdirectory(fuzz)
endif()
