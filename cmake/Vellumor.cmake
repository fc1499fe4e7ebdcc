# One static library per source folder: every .cpp/.h/.ui/.qrc of the folder.
# FORMS_WITH_FOLDER, FORMS_PRIVATE, UIC_OPTIONS: see vellumor_forms.
function(vellumor_library name)
  cmake_parse_arguments(ARG "FORMS_WITH_FOLDER;FORMS_PRIVATE" "" "DEPS;UIC_OPTIONS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  vellumor_autogen_follows(${name} "${sources}")
  set(forms ${sources})
  list(FILTER forms INCLUDE REGEX "\\.ui$")
  set(form_options)
  if(ARG_FORMS_WITH_FOLDER)
    list(APPEND form_options WITH_FOLDER)
  endif()
  if(ARG_FORMS_PRIVATE)
    list(APPEND form_options PRIVATE)
  endif()
  vellumor_forms(${name} "${forms}" ${form_options} UIC_OPTIONS ${ARG_UIC_OPTIONS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  vellumor_warnings(${name})
endfunction()

# Each form's ui_*.h is made by a step of its own that reads only that form, so
# a change to a source or to another form leaves the header, and every object
# that includes it, as it is (AUTOUIC rewrites all of a target's form headers
# whenever any of its sources changes). A form's header includes its ui_*.h:
# users of the library see the folder they are made in.
# WITH_FOLDER: they are included with the source folder's name, as
# <folder>/ui_*.h (two folders have forms of the same name).
# PRIVATE: only the form's own source includes its ui_*.h, so users of the
# library do not see the folder, and a form's change recompiles its dialog alone.
function(vellumor_forms target forms)
  cmake_parse_arguments(ARG "WITH_FOLDER;PRIVATE" "" "UIC_OPTIONS" ${ARGN})
  if(NOT forms)
    return()
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/forms)
  if(ARG_PRIVATE)
    target_include_directories(${target} PRIVATE ${dir})
  else()
    target_include_directories(${target} PUBLIC ${dir})
  endif()
  if(ARG_WITH_FOLDER)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    string(APPEND dir /${folder})
  endif()
  file(MAKE_DIRECTORY ${dir})
  # Form headers left by AUTOUIC in a build made before would come first on the
  # include path.
  file(GLOB_RECURSE stale ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/include/ui_*.h)
  if(stale)
    file(REMOVE ${stale})
  endif()
  foreach(form ${forms})
    get_filename_component(form_name ${form} NAME_WE)
    set(header ${dir}/ui_${form_name}.h)
    add_custom_command(OUTPUT ${header}
      COMMAND Qt6::uic ${ARG_UIC_OPTIONS} -o ${header} ${form}
      DEPENDS ${form} Qt6::uic
      COMMENT "Generating ui_${form_name}.h" VERBATIM)
    set_source_files_properties(${header} PROPERTIES SKIP_AUTOGEN ON)
    target_sources(${target} PRIVATE ${header})
  endforeach()
endfunction()

# moc runs again only when a file it reads changed, and the folder's list files
# count among those. The target's file list is kept as one, so a class added to
# the folder is generated in an existing build.
function(vellumor_autogen_follows target files)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_files.cmake)
  if(NOT EXISTS ${list_file})
    # A build made before the list was kept: its generators run once to learn of it.
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
  list(JOIN files "\n# " content)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "# ${content}\n" @ONLY)
  include(${list_file})
endfunction()

function(vellumor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# A program of the program folder.
function(vellumor_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELLUMOR_PROGRAM_DIR})
  # Every user runs it, whatever the umask of the build.
  add_custom_command(TARGET ${name} POST_BUILD COMMAND chmod 0755 $<TARGET_FILE:${name}> VERBATIM)
  vellumor_warnings(${name})
endfunction()

# Binaries that show web-engine pages (editor, previews, reports, help) run one
# at a time: several at once on a crowded machine starve each other until a
# page stops answering. Each folder names its own, after vellumor_tests; the
# other binaries run beside them.
function(vellumor_web_engine_tests)
  set_tests_properties(${ARGN} PROPERTIES RESOURCE_LOCK web_engine)
endfunction()

# Every tst_*.cpp of the calling folder becomes a Qt Test binary registered with CTest.
# The time limit fits the slowest binary on a small loaded machine with room to
# spare; it holds for each test function as well, which Qt Test would else end
# after five minutes.
function(vellumor_tests)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(timeout 1200)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  set(libs ${ARG_LIBS} vellumor_testsupport Qt6::Test)
  # The folder's support/ helpers are built once, as vellumor_<folder>_testsupport,
  # which benchmarks may link as well.
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  if(support)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(support_lib vellumor_${folder}_testsupport)
    add_library(${support_lib} STATIC ${support})
    vellumor_autogen_follows(${support_lib} "${support}")
    target_link_libraries(${support_lib} PUBLIC ${libs})
    target_include_directories(${support_lib} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    vellumor_warnings(${support_lib})
    list(APPEND libs ${support_lib})
  endif()
  foreach(test_source ${tests})
    get_filename_component(test_name ${test_source} NAME_WE)
    add_executable(${test_name} ${test_source})
    target_link_libraries(${test_name} PRIVATE ${libs})
    target_include_directories(${test_name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    vellumor_warnings(${test_name})
    add_test(NAME ${test_name} COMMAND ${test_name})
    # Tests run in parallel: each gets a temp folder and a home of its own, so
    # one test's work files (the editor's page, output runs) and settings never
    # meet another's, nor the user's.
    set(test_home ${CMAKE_BINARY_DIR}/test-home/${test_name})
    file(MAKE_DIRECTORY ${test_home}/tmp)
    math(EXPR function_timeout "${timeout} * 1000")
    set_tests_properties(${test_name} PROPERTIES TIMEOUT ${timeout}
      ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=${function_timeout};QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu;VELLUMOR_PROGRAM_DIR=${VELLUMOR_PROGRAM_DIR};TMPDIR=${test_home}/tmp;HOME=${test_home};XDG_CONFIG_HOME=${test_home}/.config;XDG_DATA_HOME=${test_home}/.local/share")
    add_dependencies(${test_name} vellumor_program_folder)
  endforeach()
endfunction()

# A benchmark: built with the tree, run by hand; prints its figures.
function(vellumor_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  vellumor_warnings(${name})
endfunction()

# Adds every subfolder of the calling folder that has a CMakeLists.txt.
function(vellumor_add_subfolders)
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${entry} AND EXISTS ${entry}/CMakeLists.txt)
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()
