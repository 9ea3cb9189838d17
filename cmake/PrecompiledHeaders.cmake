# Precompiled headers: the Qt and OpenCV headers that nearly every unit includes are parsed
# once per build instead of once per unit (AUTOMOC's mocs_compilation units included).
#
# GCC uses a precompiled header only in units compiled with the same Qt module macros
# (QT_GUI_LIB, QT_WIDGETS_LIB, ...), so one header is built for each set of Qt modules that
# targets link (a handful of sets) and every target reuses the one of its set. A header
# holds only what its set provides: a GUI-free target never sees a widget header, so
# -DWITH_GUI=OFF keeps proving that. -DPELMORA_PCH=OFF builds without them.
option(PELMORA_PCH "Build with precompiled Qt and OpenCV headers" ON)

set(pelmora_pch_headers_Core
  <algorithm> <functional> <map> <memory> <optional> <set> <string> <vector>
  <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap>
  <QObject> <QString> <QStringList> <QVariant>)
set(pelmora_pch_headers_Gui <QImage> <QPainter>)
set(pelmora_pch_headers_Sql <QSqlDatabase> <QSqlQuery>)
set(pelmora_pch_headers_Widgets
  <QApplication> <QComboBox> <QHBoxLayout> <QHeaderView> <QLabel> <QLineEdit>
  <QPushButton> <QTableView> <QVBoxLayout> <QWidget>)
set(pelmora_pch_headers_opencv <opencv2/core.hpp> <opencv2/imgproc.hpp>)

# The Qt modules (Core, Gui, ...) and OpenCV that `target` is compiled against, directly or
# through the libraries it links, as one key such as "Core_Gui_Sql_opencv".
function(pelmora_compile_set target out)
  set(seen "")
  set(todo ${target})
  set(modules "")
  while(todo)
    list(POP_FRONT todo current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    # Qt Test defines the test's own build folder (QT_TESTCASE_BUILDDIR), different in each
    # folder: a header built with it would serve one folder only. Test units reuse the header
    # of the same modules without Test, whose headers never look at Qt Test's macros.
    if(current MATCHES "^Qt6::([A-Za-z]+)$" AND NOT current STREQUAL "Qt6::Test")
      list(APPEND modules ${CMAKE_MATCH_1})
    elseif(current MATCHES "^opencv_")
      list(APPEND modules opencv)
    endif()
    # What a target's units are compiled with: its own links, and the public (interface)
    # links of everything below it; a private link of a library ($<LINK_ONLY:...>) adds
    # nothing to its users' compile lines.
    if(current STREQUAL target)
      get_target_property(links ${current} LINK_LIBRARIES)
    else()
      get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    endif()
    if(links)
      list(FILTER links EXCLUDE REGEX "^\\$<LINK_ONLY:")
      list(APPEND todo ${links})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES modules)
  list(SORT modules)
  string(JOIN "_" key ${modules})
  set(${out} "${key}" PARENT_SCOPE)
endfunction()

function(pelmora_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    pelmora_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The target carrying the precompiled header of one compile set, made on first use.
function(pelmora_pch_target key out)
  set(name pch_${key})
  if(NOT TARGET ${name})
    set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
    file(WRITE ${source} "// Carries the precompiled header of ${name}.\n")
    add_library(${name} STATIC ${source})
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(${name} PRIVATE project_options)
    string(REPLACE "_" ";" parts "${key}")
    set(headers "")
    foreach(part ${parts})
      if(part STREQUAL "opencv")
        target_link_libraries(${name} PRIVATE opencv_core opencv_imgproc)
        target_include_directories(${name} SYSTEM PRIVATE ${OpenCV_INCLUDE_DIRS})
      else()
        target_link_libraries(${name} PRIVATE Qt6::${part})
      endif()
      list(APPEND headers ${pelmora_pch_headers_${part}})
    endforeach()
    target_precompile_headers(${name} PRIVATE ${headers})
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# Called once at the end of the top-level CMakeLists, when every target exists.
function(pelmora_use_precompiled_headers)
  if(NOT PELMORA_PCH)
    return()
  endif()
  pelmora_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cxx|cc)$")
    if(NOT sources)
      continue()
    endif()
    pelmora_compile_set(${t} key)
    # Only targets built against Qt Core: its flags (-fPIC) are those of the header.
    if(NOT key MATCHES "(^|_)Core(_|$)")
      continue()
    endif()
    pelmora_pch_target(${key} pch)
    target_precompile_headers(${t} REUSE_FROM ${pch})
  endforeach()
endfunction()
