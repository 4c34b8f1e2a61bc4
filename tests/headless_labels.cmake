# Read by ctest after the tests gtest_discover_tests found: those that need
# no display take the label headless beside their own (the discovery itself
# cannot give a test two labels).
foreach(suite unit memory render)
  if(${suite}_tests_TESTS)
    set(label ${suite})
    if(suite STREQUAL "memory")
      set(label unit)
    endif()
    set_tests_properties(${${suite}_tests_TESTS} PROPERTIES LABELS "${label};headless")
  endif()
endforeach()
