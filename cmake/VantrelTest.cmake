# vantrel_add_test(<name> SOURCES <files...> LIBS <targets...> [ENV <NAME=value...>])
# One QtTest executable registered with CTest. Tests run on the offscreen platform
# and under the C locale, each with its own temporary folders (see tests/common). The scale
# and font settings of the user's desktop session are taken out of their environment, so that
# windows and text have the same size on every machine.
function(vantrel_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test vantrel_testsupport ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set(environment QT_QPA_PLATFORM=offscreen LC_ALL=C LANG=C TZ=UTC "QT_LOGGING_RULES=qt.qpa.*=false" ${T_ENV})
  if(VANTREL_SANITIZE STREQUAL "thread")
    # A data race ends the test (or the server process it runs) at once. Starting a program
    # from a process with threads is fork and exec, which the sanitizer allows with
    # die_after_fork=0.
    list(APPEND environment
      "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan-suppressions.txt")
  endif()
  set(desktop_settings
    QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING
    QT_SCALE_FACTOR_ROUNDING_POLICY QT_USE_PHYSICAL_DPI QT_FONT_DPI QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE)
  list(TRANSFORM desktop_settings APPEND "=unset:")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" ENVIRONMENT_MODIFICATION "${desktop_settings}"
    TIMEOUT 300)
endfunction()

# Adds a subfolder of tests/ or bench/ when it has a CMakeLists.txt of its own.
macro(vantrel_add_area dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endmacro()
