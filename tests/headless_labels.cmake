# Read by ctest after the tests gtest_discover_tests found: those that need
# no display take the label headless beside their own (the discovery itself
# cannot give a test two labels).
if(unit_tests_TESTS)
  set_tests_properties(${unit_tests_TESTS} PROPERTIES LABELS "unit;headless")
endif()
if(memory_tests_TESTS)
  set_tests_properties(${memory_tests_TESTS} PROPERTIES LABELS "unit;headless")
endif()
if(render_tests_TESTS)
  set_tests_properties(${render_tests_TESTS} PROPERTIES LABELS "render;headless")
endif()
